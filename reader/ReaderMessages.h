// The messages of the findings that only a lenient read gives; a fault that
// fails a strict read is recorded with the message of its exception.
#pragma once

namespace corvane::ReaderMsg {

// Holds printf-style templates for the texts of a reader's findings, as constants that every
// source including them shares. The arguments are matched to the conversions by position, so a
// change to the number, order or type of the conversions has to be made at the places that format
// them too. Most templates begin with the place of the fault, followed by the text found there in
// quotes and then by what was made of it.
inline constexpr const char* NotWholeNumber = "%s is not a whole number: '%s'";
inline constexpr const char* DateReadAs = "%s is not an RFC 822 date: '%s'; read as %s";
inline constexpr const char* DateUnset = "%s is not an RFC 822 date: '%s'; left unset";
inline constexpr const char* DateNotRFC822 = "%s is not an RFC 822 date: '%s'";
// Takes three arguments: the element, the whole date text and the zone alone. The zone is quoted a
// second time because the date is still read, with an offset of zero in its place.
inline constexpr const char* DateZoneUnknown = "%s is not an RFC 822 date: '%s'; its zone '%s' is not known and is taken as UTC";
inline constexpr const char* DateProblematical = "%s has a two-digit year or a month name that readers read differently: '%s'";
inline constexpr const char* UnescapedMarkup = "%s holds markup where text belongs; its markup is read as text";
inline constexpr const char* DuplicateElement = "%s appears more than once";
inline constexpr const char* UndefinedElement = "Undefined %s element: %s";
inline constexpr const char* InvalidHour = "skipHours holds '%s', which is not an hour from 0 to 23";
inline constexpr const char* InvalidDay = "skipDays holds '%s', which is not a day name";
inline constexpr const char* DuplicateValue = "%s holds '%s' more than once";
// The limit is written into the text, so a new limit has to be changed here as well. A width of
// 145 gives "image width 145 is more than 144".
inline constexpr const char* InvalidWidth = "image width %d is more than 144";
inline constexpr const char* InvalidHeight = "image height %d is more than 400";
inline constexpr const char* NotPositive = "%s must be more than 0: %d";
inline constexpr const char* PortNotPositive = "cloud port must be from 1 to 65535: %d";
inline constexpr const char* NotBoolean = "%s must be true or false: '%s'";
inline constexpr const char* IncorrectDay = "%s names the wrong day of the week: '%s' is a %s";
// The value is a long long, unlike the %d of the other number templates. An int passed here
// without a cast is undefined behaviour in a printf call.
inline constexpr const char* Negative = "%s must not be negative: %lld";
inline constexpr const char* WPBlankLine = "Blank line before XML declaration";
inline constexpr const char* EncodingMismatch = "The document is declared as UTF-8 but its bytes are not; read as windows-1252";
inline constexpr const char* BareAmpersand = "A bare '&' that starts no reference; read as '&amp;'";
inline constexpr const char* ForbiddenCharacter = "Character %s is not allowed in XML; dropped";
// The ampersand and the semicolon belong to the template, so the first argument is the bare name:
// "nbsp" gives '&nbsp;'.
inline constexpr const char* HTMLEntity = "HTML entity '&%s;' is not declared; read as '%s'";
inline constexpr const char* NetscapeEntity = "Entity '&%s;' of the Netscape RSS 0.91 DTD read as '%s'";
inline constexpr const char* UndefinedEntity = "Entity '&%s;' is not declared; kept as its text";
inline constexpr const char* InternalEntity = "Entity '&%s;' of the document type declaration expanded";
inline constexpr const char* ExternalEntity = "External entity '&%s;' is never read; left out";
inline constexpr const char* UndeclaredPrefix = "Namespace prefix '%s' is not declared; bound to %s";
inline constexpr const char* ChannelAsRoot = "The document element is channel, not rss; read as the feed's channel";
inline constexpr const char* MisplacedItem = "An item directly under rss, outside the channel; read as one of its items";
inline constexpr const char* UserlandNamespace =
    "The feed's elements are in an old namespace of RSS 2.0 (Userland's or Harvard's); read as RSS 2.0";
// The name as the document writes it comes first and the RSS 2.0 name second.
inline constexpr const char* ElementNameCase = "Element <%s> read as <%s>, the RSS 2.0 element in another letter case";

// What a document that is no feed, or a feed of a format the load does not
// accept, is told as.
inline constexpr const char* NotAFeedRoot = "The document is not a feed: its root element is <%s>";
inline constexpr const char* NotAFeedOPML = "The document is not a feed: its root element is <opml>, an OPML outline list";
inline constexpr const char* NotAFeedJSON =
    "The document is not a feed: it is a JSON document without the \"version\" of JSON Feed (https://jsonfeed.org/version/1 or 1.1)";
inline constexpr const char* NotAFeedEmpty = "The document is not a feed: it is empty";
// The argument must bring its own article, as in "an Atom feed", to make a sentence.
inline constexpr const char* FormatNotAccepted =
    "The document is %s, which this load does not accept: SetAcceptedFormats(afAll) reads it";
inline constexpr const char* NotJSON = "The document is not well-formed JSON: %s";

// What the readers of other formats find.
inline constexpr const char* NoCounterpart = "%s has no %s: the %s of RSS 2.0 is its placeholder";
inline constexpr const char* NotRFC3339 = "%s is not an RFC 3339 date: '%s'";
inline constexpr const char* NotRFC3339ReadAs = "%s is not an RFC 3339 date: '%s'; read as %s";
inline constexpr const char* NotRFC3339Unset = "%s is not an RFC 3339 date: '%s'; left unset";
// The second argument is a noun with its article, as in "a string".
inline constexpr const char* WrongJSONType = "%s is not %s";
inline constexpr const char* AtomTextType = "%s has the type '%s'; an Atom text is text, html or xhtml";
inline constexpr const char* AtomId = "%s must be an absolute IRI: '%s'";
inline constexpr const char* AtomNoAuthor = "%s has no author, nor has its feed";
// The arguments are the place, the reference and the base, so the last two stand in the reverse
// order of ResolveURL's parameters. The colon after the place is one of the characters at which
// SourcePathsIn ends a path, which keeps a model path here replaceable.
inline constexpr const char* UnresolvedURL = "%s: '%s' cannot be resolved against '%s'";

} // namespace corvane::ReaderMsg
