// The codes of findings. Where the W3C feed validator reports the same
// problem, the code is its name, since feed authors know those.
#pragma once

/// The codes of findings (TFinding::Code).
namespace corvane::FindingCode {

/// What only a document shows, found while it is read.
///@{
inline constexpr const char* NotWellFormed = "NotWellFormed";
// Like its neighbours this is a const char*, so == between two codes compares addresses. Compare
// through std::string or std::string_view, as TFinding::Code and FindingExplanation do. A new code
// also needs a row in the Explanations table of Findings.cpp: without one it still compiles, but
// FindingExplanation returns an empty view for it and FindingCodes leaves it out.
inline constexpr const char* WPBlankLine = "WPBlankLine";
inline constexpr const char* EncodingMismatch = "EncodingMismatch";
inline constexpr const char* UnescapedMarkup = "UnescapedMarkup";
inline constexpr const char* DuplicateElement = "DuplicateElement";
inline constexpr const char* UndefinedElement = "UndefinedElement";
// Concerns dates that can be read but not in one way only, such as a two-digit year; a date that
// cannot be read is InvalidRFC2822Date.
inline constexpr const char* ProblematicalRFC822Date = "ProblematicalRFC822Date";
inline constexpr const char* DuplicateValue = "DuplicateValue";
inline constexpr const char* LoadFailed = "LoadFailed";
inline constexpr const char* NotAFeed = "NotAFeed";
// Unlike NotAFeed, the document is a feed, but of a format the load was not told to accept.
inline constexpr const char* UnacceptedFormat = "UnacceptedFormat";
///@}

/// What a document of another format than RSS 2.0 shows.
///@{
inline constexpr const char* InvalidRFC3339Date = "InvalidRFC3339Date";
// The source is not at fault here: the converted feed holds a placeholder because RSS 2.0 requires
// an element the source format cannot supply.
inline constexpr const char* NoRSSCounterpart = "NoRSSCounterpart";
inline constexpr const char* InvalidJSONType = "InvalidJSONType";
///@}

/// The markup slips a lenient load mends.
///@{
inline constexpr const char* BareAmpersand = "BareAmpersand";
inline constexpr const char* ForbiddenCharacter = "ForbiddenCharacter";
inline constexpr const char* HTMLEntity = "HTMLEntity";
// Three codes part the entity references: &nbsp; without a declaration is HTMLEntity, a name
// declared in the document type declaration is InternalEntity, and a name that nobody declares is
// this one.
inline constexpr const char* UndefinedEntity = "UndefinedEntity";
inline constexpr const char* InternalEntity = "InternalEntity";
inline constexpr const char* ExternalEntity = "ExternalEntity";
inline constexpr const char* UndeclaredPrefix = "UndeclaredPrefix";
///@}

/// RSS elements where RSS 2.0 does not put them, read by a lenient load.
///@{
inline constexpr const char* ChannelAsRoot = "ChannelAsRoot";
inline constexpr const char* MisplacedItem = "MisplacedItem";
inline constexpr const char* UserlandNamespace = "UserlandNamespace";
// The name is right but for its letter case, for example pubdate for pubDate; a name RSS 2.0 does
// not have at all is UndefinedElement.
inline constexpr const char* ElementNameCase = "ElementNameCase";
///@}

/// What a document and a model can both show.
///@{
inline constexpr const char* MissingTitle = "MissingTitle";
inline constexpr const char* MissingLink = "MissingLink";
inline constexpr const char* MissingDescription = "MissingDescription";
// One of the two is enough, so an item with a description and no title does not earn this code;
// MissingTitle is about the channel.
inline constexpr const char* ItemMustContainTitleOrDescription = "ItemMustContainTitleOrDescription";
inline constexpr const char* MissingElement = "MissingElement";
inline constexpr const char* MissingAttribute = "MissingAttribute";
inline constexpr const char* InvalidInteger = "InvalidInteger";
inline constexpr const char* InvalidIntegerAttribute = "InvalidIntegerAttribute";
inline constexpr const char* InvalidBooleanAttribute = "InvalidBooleanAttribute";
inline constexpr const char* IncorrectDOW = "IncorrectDOW";
inline constexpr const char* InvalidNonNegativeInteger = "InvalidNonNegativeInteger";
// The limit is TRSSImageOpt::MaxWidth, 144. SetWidth(200) stores 144, so after that call Width()
// no longer shows the excess; InvalidHeight has the same relation to MaxHeight, 400.
inline constexpr const char* InvalidWidth = "InvalidWidth";
inline constexpr const char* InvalidHeight = "InvalidHeight";
inline constexpr const char* InvalidRFC2822Date = "InvalidRFC2822Date";
// The range is 0 to 23, so 24 for midnight falls outside it.
inline constexpr const char* InvalidHour = "InvalidHour";
inline constexpr const char* InvalidDay = "InvalidDay";
///@}

/// What a validation of the model finds.
///@{
inline constexpr const char* InvalidLink = "InvalidLink";
inline constexpr const char* InvalidURLAttribute = "InvalidURLAttribute";
inline constexpr const char* InvalidHttpGUID = "InvalidHttpGUID";
inline constexpr const char* DuplicateGuid = "DuplicateGuid";
inline constexpr const char* InvalidLanguage = "InvalidLanguage";
inline constexpr const char* InvalidContact = "InvalidContact";
inline constexpr const char* InvalidCloud = "InvalidCloud";
inline constexpr const char* ContainsHTML = "ContainsHTML";
inline constexpr const char* SecurityRisk = "SecurityRisk";
// Concerns attributes that run script, such as onclick; script and embedded objects as elements
// are SecurityRisk.
inline constexpr const char* SecurityRiskAttr = "SecurityRiskAttr";
// The name states the rule, not the fault: the code is for an element that is empty.
inline constexpr const char* NotBlank = "NotBlank";
inline constexpr const char* DuplicateSemantics = "DuplicateSemantics";
// The item's counterpart of DuplicateSemantics, which is for the channel.
inline constexpr const char* DuplicateItemSemantics = "DuplicateItemSemantics";
inline constexpr const char* InvalidW3CDTFDate = "InvalidW3CDTFDate";
inline constexpr const char* InvalidUpdatePeriod = "InvalidUpdatePeriod";
inline constexpr const char* InvalidLatitude = "InvalidLatitude";
inline constexpr const char* InvalidLongitude = "InvalidLongitude";
inline constexpr const char* NamespaceVariant = "NamespaceVariant";
///@}
/// Atom's own.
///@{
inline constexpr const char* InvalidTextType = "InvalidTextType";
inline constexpr const char* InvalidFullLink = "InvalidFullLink";
inline constexpr const char* MissingAuthor = "MissingAuthor";
///@}
/// The RSS Advisory Board's best practice.
///@{
inline constexpr const char* MissingGuid = "MissingGuid";
inline constexpr const char* MissingRealName = "MissingRealName";
inline constexpr const char* ImageLinkDoesntMatch = "ImageLinkDoesntMatch";
inline constexpr const char* ImageTitleDoesntMatch = "ImageTitleDoesntMatch";
inline constexpr const char* MissingAtomSelfLink = "MissingAtomSelfLink";
///@}
/// What podcast directories require.
///@{
inline constexpr const char* MissingPodcastElement = "MissingPodcastElement";
inline constexpr const char* MissingEnclosure = "MissingEnclosure";
inline constexpr const char* InvalidItunesCategory = "InvalidItunesCategory";
inline constexpr const char* InvalidPodcastValue = "InvalidPodcastValue";
inline constexpr const char* UnsupportedEnclosureType = "UnsupportedEnclosureType";
inline constexpr const char* DuplicateEnclosureURL = "DuplicateEnclosureURL";
inline constexpr const char* NonASCIIURL = "NonASCIIURL";
inline constexpr const char* TooLong = "TooLong";
inline constexpr const char* InsecureURL = "InsecureURL";
inline constexpr const char* InvalidPodcastGuid = "InvalidPodcastGuid";
// The value can be a proper UUID and still earn this code, because it matches no feed URL; a value
// that is no UUID is InvalidPodcastGuid.
inline constexpr const char* PodcastGuidNotFromURL = "PodcastGuidNotFromURL";
inline constexpr const char* MissingDayOfWeek = "MissingDayOfWeek";
// For elements of a namespace placed under the wrong parent; RSS's own items outside the channel
// are MisplacedItem.
inline constexpr const char* MisplacedElement = "MisplacedElement";
///@}

} // namespace corvane::FindingCode
