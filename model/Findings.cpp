/*
 * Supplies what findings share whatever document they came from: the word for a severity, the
 * sentence telling why a code matters, the list of codes and an ordering by line. One constant
 * table pairs codes with sentences; both the lookup and the list read it, so a code without a row
 * is unknown to both. The functions keep no state between calls and can be called in any order.
 * The views they hand out point into string literals and stay valid for the whole run. Only
 * SortByLine changes its argument, reordering the caller's findings in place.
 */
#include <corvane/model/Findings.h>

#include <algorithm>
#include <climits>
#include <utility>

#include <corvane/model/FindingCodes.h>

namespace corvane {

namespace {

using namespace FindingCode;

// The single source for FindingExplanation and FindingCodes. The keys are the constants of
// FindingCodes.h, so a misspelled one does not compile, but a forgotten row goes unnoticed by the
// compiler. Keep one row per code: of two rows with the same key the lookup would use the first,
// and the list would name the code twice. The rows need not be in order, and are not quite:
// InvalidHttpGUID stands before IncorrectDOW. Being constexpr, the table exists before any dynamic
// initialization runs, so static constructors elsewhere can use it.
constexpr std::pair<std::string_view, std::string_view> Explanations[] = {
    {BareAmpersand, "A bare \"&\" makes the document not well-formed: XML readers refuse the whole feed."},
    {ChannelAsRoot, "An RSS document's root is rss, holding the channel; readers that look for rss refuse the feed."},
    {ContainsHTML, "Readers show plain-text elements as text: the markup appears as tags, or a reader that renders it runs what it holds."},
    {DuplicateElement, "The element may appear once; readers disagree on which of the copies counts."},
    {DuplicateEnclosureURL, "Podcast apps know an episode by its enclosure URL too: one already used is taken for that episode, and the new one is not shown."},
    {DuplicateGuid, "Readers tell items apart by their guid: items sharing one are shown as one, or lost."},
    {DuplicateItemSemantics, "The item says one thing twice, in RSS 2.0 and in a module: readers pick either, and the two drift apart."},
    {DuplicateSemantics, "The channel says one thing twice, in RSS 2.0 and in a module: readers pick either, and the two drift apart."},
    {DuplicateValue, "A value given twice is a slip, and some readers refuse the list."},
    {ElementNameCase, "XML names are case-sensitive: readers do not find an element written in another letter case."},
    {EncodingMismatch, "The bytes are not in the encoding the document declares: strict readers refuse the feed, others show wrong characters."},
    {ExternalEntity, "An external entity is a file or URL the reader is told to fetch; careful readers never do, so its text is missing."},
    {ForbiddenCharacter, "XML 1.0 forbids control characters: XML readers refuse the whole feed."},
    {HTMLEntity, "HTML's named entities are not XML's: without their declaration XML readers refuse the feed; write the character itself or a numeric reference."},
    {ImageLinkDoesntMatch, "The image should link to the channel's own page, which readers show it with."},
    {ImageTitleDoesntMatch, "The image's title is its alternative text and should equal the channel's title."},
    {InternalEntity, "Entities of the document type declaration are expanded by few feed readers; the others show the reference or refuse the feed."},
    {InvalidCloud, "A cloud that names an unknown protocol or no path cannot be subscribed to."},
    {InvalidContact, "Readers offer the contact as an e-mail address: a text that is not one cannot be written to."},
    {InvalidDay, "skipDays takes English day names; readers ignore other values or refuse the feed."},
    {InvalidFullLink, "An Atom id is an absolute IRI that names the feed or entry for good; readers that cannot use it as one tell entries apart by guesswork."},
    {InvalidHeight, "RSS 2.0 allows image heights up to 400 pixels; readers may refuse or distort larger ones."},
    {InvalidHour, "skipHours takes hours 0 to 23; readers ignore other values or refuse the feed."},
    {InvalidHttpGUID, "A guid marked as permalink is opened as a web address and must be an absolute URL."},
    {IncorrectDOW, "The day of the week does not match the date: readers trust one or the other, and some refuse the date."},
    {InvalidBooleanAttribute, "The attribute takes true or false; readers take anything else for one of them, not always the same."},
    {InvalidInteger, "The value must be a whole number; readers drop or refuse one that is not."},
    {InvalidIntegerAttribute, "The attribute must be a whole number in its range; readers drop or refuse one that is not."},
    {InvalidItunesCategory, "Apple Podcasts lists a show only under the categories of its own list, spelled exactly as there."},
    {InvalidLanguage, "Readers pick fonts, hyphenation and speech by the language code, which must be a language tag such as en-us."},
    {InvalidLink, "Readers open links without a base to resolve against: a link must be an absolute URL with a scheme."},
    {InvalidLatitude, "A latitude is a number of degrees from -90 to 90; maps put any other value nowhere."},
    {InvalidLongitude, "A longitude is a number of degrees from -180 to 180; maps put any other value nowhere."},
    {InvalidNonNegativeInteger, "The value must be a whole number of 0 or more."},
    {InvalidPodcastGuid, "podcast:guid is a UUID that follows the show from host to host; apps that cannot read it identify the show by its URL."},
    {InvalidPodcastValue, "The tag takes one of a few values; podcast apps and directories ignore or refuse others."},
    {InvalidJSONType, "JSON Feed gives each member one type; readers skip or refuse a member of another."},
    {InvalidRFC3339Date, "Atom and JSON Feed dates are RFC 3339 dates; readers that cannot read a date sort the entry wrongly or drop it."},
    {InvalidRFC2822Date, "RSS 2.0 dates are RFC 822 dates; readers that cannot read a date sort the item wrongly or drop it."},
    {InvalidTextType, "An Atom text is text, html or xhtml; readers show another type as text, or not at all."},
    {InvalidUpdatePeriod, "Aggregators schedule their polls by sy:updatePeriod, which takes hourly, daily, weekly, monthly or yearly."},
    {InvalidURLAttribute, "The address is fetched without a base to resolve against: it must be an absolute URL with a scheme."},
    {InvalidW3CDTFDate, "Dublin Core and syndication dates are W3C-DTF dates (2003-04-07T19:46:03Z); readers drop others."},
    {InvalidWidth, "RSS 2.0 allows image widths up to 144 pixels; readers may refuse or distort wider ones."},
    {InsecureURL, "Podcast apps fetch without https only where the platform lets them; plain http fails in many."},
    {ItemMustContainTitleOrDescription, "An item with neither a title nor a description has nothing a reader could show."},
    {LoadFailed, "The document could not be read as a feed."},
    {MisplacedElement, "The namespace defines the element for another parent; apps look for it there and miss it here."},
    {MisplacedItem, "Items belong inside the channel; readers that look for them there miss the others."},
    {MissingAtomSelfLink, "An atom:link with rel=\"self\" tells readers the feed's own address, so that a copied feed still finds its origin."},
    {MissingEnclosure, "A podcast episode without an enclosure has no media to play; directories drop it."},
    {MissingPodcastElement, "Podcast directories refuse a show without what they require, and show less of one without what they recommend."},
    {MissingAuthor, "Atom requires an author for every entry, given by the entry or its feed; readers show none, or the wrong one."},
    {MissingAttribute, "The attribute is required; without it readers cannot use the element."},
    {MissingDayOfWeek, "Apple Podcasts takes dates as RFC 2822 writes them with the day of the week first, and may refuse or misdate others."},
    {MissingDescription, "Every channel needs a description; strict readers refuse a feed without one."},
    {MissingElement, "The element is required; strict readers refuse a feed without it."},
    {MissingGuid, "Without a guid readers guess which items are new, and show old ones again after an edit."},
    {MissingLink, "Every channel needs a link to its web site; strict readers refuse a feed without one."},
    {MissingRealName, "Readers show the contact's name; an address alone says little about who it is."},
    {MissingTitle, "Every channel needs a title, which readers list the feed by; strict readers refuse a feed without one."},
    {NamespaceVariant, "The namespace is written otherwise than its module publishes it; most readers take it for the module, strict ones see an unknown namespace."},
    {NonASCIIURL, "Directories fetch URLs as written: characters outside ASCII must be percent-encoded."},
    {NotBlank, "An empty element says nothing; readers show it as blank or drop it."},
    {NoRSSCounterpart, "RSS 2.0 requires the element, but the source format has nothing it could be made of: it holds a placeholder."},
    {NotAFeed, "The document is no feed of any format: readers cannot subscribe to it."},
    {NotWellFormed, "A document that is not well-formed XML cannot be read by any XML reader."},
    {PodcastGuidNotFromURL, "A show's podcast:guid is made from its feed URL once and kept when the show moves; one that matches no URL may be a slip."},
    {ProblematicalRFC822Date, "Two-digit years and lower-case month names are read differently by different readers."},
    {SecurityRisk, "Readers remove scripts and embedded objects, or run them: either way the content does not show as meant."},
    {SecurityRiskAttr, "Event attributes run script when shown; readers remove them, or run them."},
    {TooLong, "Directories cut or refuse values longer than they take."},
    {UnacceptedFormat, "The load accepts RSS alone; a feed of another format is read once every format is accepted."},
    {UndeclaredPrefix, "A prefix without its namespace declaration makes the document not namespace-well-formed: readers refuse the feed or drop the element."},
    {UndefinedElement, "RSS 2.0 does not define the element, and it is in no namespace: readers ignore it."},
    {UndefinedEntity, "A reference to an entity nobody declared makes the document not well-formed: XML readers refuse the whole feed."},
    {UnescapedMarkup, "Markup in a text element must be escaped or in CDATA; as elements, strict readers refuse it and others drop it."},
    {UnsupportedEnclosureType, "Apple Podcasts plays only the media types it lists; episodes of other types are not shown."},
    {UserlandNamespace, "RSS 2.0's elements are in no namespace; readers that ignore elements in a namespace find none of the feed."},
    {WPBlankLine, "Nothing may come before the XML declaration; XML readers refuse such a document."},
};

} // namespace

// Maps the enumerator to lower-case text held in a literal, so the view needs no owner and nothing
// is allocated.
std::string_view SeverityName(TFindingSeverity severity) noexcept
{
    // There is no default label, which lets compilers that check switches over enums warn when a
    // new enumerator has no case here.
    switch (severity) {
    case TFindingSeverity::Error: return "error";
    case TFindingSeverity::Warning: return "warning";
    case TFindingSeverity::Info: return "info";
    }
    // Reached only by a value that is none of the enumerators, for instance one cast from an
    // integer. It then counts as the gravest severity, and the function still returns a value on
    // every path.
    return "error";
}

// Searches the table from the top and compares whole strings byte for byte: "MissingTitle" finds
// its sentence, while "missingtitle" and "Missing" find nothing. It neither allocates nor throws,
// which noexcept relies on.
std::string_view FindingExplanation(std::string_view code) noexcept
{
    // A linear scan is enough for a table of this size, and it leaves the rows free to stand in
    // any order; a binary search would need them strictly sorted.
    for (const auto& [name, why] : Explanations)
        if (name == code) return why;
    // An unknown or empty code ends here. The view has length 0 and a null data(), so test it with
    // empty() and do not pass data() to a function that expects a C string.
    return {};
}

// Builds a new vector on each call, so the caller may change it freely; a caller that needs the
// list often should keep it. The elements are views of the literals, not copies of the text.
std::vector<std::string_view> FindingCodes()
{
    std::vector<std::string_view> codes;
    // Takes only the key of each row. Duplicates are not removed, so the list is free of them only
    // as long as the table is.
    for (const auto& entry : Explanations) codes.push_back(entry.first);
    // Needed because the table's rows are only roughly alphabetical. The order is by character
    // code, with capitals before small letters: InvalidURLAttribute comes before
    // InvalidUpdatePeriod, since "R" is less than "p".
    std::sort(codes.begin(), codes.end());
    return codes;
}

// Works in place, so the order in which the findings were found is lost across lines; copy the
// list first if that order is still needed. An empty list is left as it is.
void SortByLine(TFindings& findings)
{
    // The sort must be stable to keep findings of one line in the order they were found; std::sort
    // could swap them. Columns play no part in the comparison.
    std::stable_sort(findings.begin(), findings.end(), [](const TFinding& a, const TFinding& b) {
        const auto key = [](const TFinding& f) { return f.Line > 0 ? f.Line : INT_MAX; };
        // Must stay a strict less-than: with <= equal keys would each precede the other, which
        // breaks the ordering std::stable_sort requires.
        return key(a) < key(b);
    });
}

} // namespace corvane
