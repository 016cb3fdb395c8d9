// The known modules' elements in a channel or an item: the names each module
// defines and which of them may appear once, and the values whose form the
// module sets.
#include <array>
#include <charconv>
#include <cstdlib>
#include <initializer_list>

#include <corvane/model/ExtensionNamespaces.h>
#include <corvane/model/FindingCodes.h>
#include <corvane/model/NamespaceVariants.h>
#include <corvane/model/TextForms.h>
#include <corvane/model/W3CDateTime.h>
#include <corvane/platform/Format.h>
#include <corvane/validator/Checker.h>
#include <corvane/validator/ValidationMessages.h>

namespace corvane::validation {

namespace {

using namespace FindingCode;
namespace Msg = ValidationMsg;
using TNames = std::initializer_list<std::string_view>;

// TNames does not own its names: it points at arrays that live as long as the object they
// initialise. That holds for rows written directly in the static table below; a list copied out of
// a temporary would dangle.
struct TModuleRules {
    // Compared with what ModuleOf returns, so a row needs the module's main URI, not one of its
    // variants.
    std::string_view Namespace;
    // For display only: ShownName falls back on it when an element has no prefix. Elements are
    // matched by namespace, never by this.
    std::string_view Prefix;
    TNames Defined; // empty: the module's names are not checked
    TNames Once;    // of those, the ones that may appear once in a channel or an item
};

// Modules whose element lists are short and settled; Atom and Media RSS are
// checked for their values only.
const TModuleRules Modules[] = {
    {Namespaces::DublinCore, "dc", {"title", "creator", "subject", "description", "publisher", "contributor", "date", "type", "format", "identifier", "source", "language", "relation", "coverage", "rights"}, {"date"}},
    {Namespaces::Content, "content", {"encoded", "items"}, {}},
    {Namespaces::Syndication, "sy", {"updatePeriod", "updateFrequency", "updateBase"}, {"updatePeriod", "updateFrequency", "updateBase"}},
    {Namespaces::Admin, "admin", {"generatorAgent", "errorReportsTo"}, {"generatorAgent", "errorReportsTo"}},
    {Namespaces::BlogChannel, "blogChannel", {"blogRoll", "mySubscriptions", "blink", "changes"}, {"blogRoll", "mySubscriptions", "blink", "changes"}},
    {Namespaces::CreativeCommons, "creativeCommons", {"license"}, {}},
    {Namespaces::Geo, "geo", {"lat", "long", "alt", "Point", "lat_long", "location", "SpatialThing"}, {"lat", "long", "alt"}},
    {Namespaces::ITunes, "itunes", {"author", "block", "category", "complete", "duration", "email", "explicit", "image", "keywords", "name", "new-feed-url", "owner", "subtitle", "summary", "title", "type", "episode", "season", "episodeType", "order", "isClosedCaptioned", "applepodcastsverify"}, {"author", "block", "complete", "duration", "explicit", "image", "keywords", "new-feed-url", "owner", "subtitle", "summary", "title", "type", "episode", "season", "episodeType", "order", "isClosedCaptioned"}},
    {Namespaces::Podcast, "podcast", {"transcript", "locked", "funding", "chapters", "soundbite", "person", "location", "season", "episode", "trailer", "license", "alternateEnclosure", "guid", "value", "medium", "images", "liveItem", "contentLink", "socialInteract", "block", "txt", "remoteItem", "podroll", "updateFrequency", "podping", "valueTimeSplit", "chat", "publisher"}, {"locked", "chapters", "season", "episode", "license", "guid", "medium", "images", "podroll", "updateFrequency", "podping", "publisher"}},
    {Namespaces::Atom, "atom", {}, {}},
    {Namespaces::MediaRSS, "media", {}, {}},
};

bool Among(TNames names, std::string_view name)
{
    for (std::string_view n : names)
        if (n == name) return true;
    return false;
}

// Null for a namespace without a row, which callers have to test; otherwise a pointer into the
// static table.
const TModuleRules* RulesOf(std::string_view module)
{
    for (const TModuleRules& rules : Modules)
        if (rules.Namespace == module) return &rules;
    return nullptr;
}

// The whole text has to be the number. "12" passes; "", "+5", "5x" and "0" fail, and so does a
// value too large for long long, which from_chars reports as an error.
bool IsPositiveInteger(std::string_view text)
{
    long long value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size() && value > 0;
}

bool InRange(std::string_view text, double limit)
{
    // Without this an empty text would pass: strtod reads nothing, returns 0 and leaves `end` at
    // the start, which is also the end.
    if (text.empty()) return false;
    // strtod needs a terminated string, which a view does not promise.
    const std::string copy(text);
    char* end = nullptr;
    const double value = std::strtod(copy.c_str(), &end);
    // Trailing characters fail, the limits themselves pass: with limit 90, "90" is in range,
    // "90.5" and "45N" are not. "nan" parses but fails both comparisons.
    return end == copy.c_str() + copy.size() && value >= -limit && value <= limit;
}

// Scripts, embedded objects and event attributes anywhere below an XHTML body.
void CheckXhtml(TChecker& checker, const TExtensionElement& body, const std::string& path)
{
    static constexpr std::array<std::string_view, 8> Dangerous = {"script", "iframe", "object", "embed", "applet", "form", "meta", "link"};
    // An explicit stack, so nesting depth does not use up the call stack. The body itself goes in
    // first and is tested like its descendants. Findings carry the body's path and differ by line.
    std::vector<const TExtensionElement*> pending{&body};
    while (!pending.empty()) {
        const TExtensionElement& e = *pending.back();
        pending.pop_back();
        for (std::string_view tag : Dangerous)
            if (e.LocalName() == tag) checker.Warning(SecurityRisk, Format(Msg::DangerousElement, path, std::string(tag)), path, e.Line());
        for (int i = 0; i < e.AttributeCount(); ++i) {
            const std::string_view name = e.Attributes(i).LocalName;
            // A prefix test in place of a list of event names: "onclick" and "OnLoad" match, and
            // so does any other name of three or more letters beginning with "on".
            if (name.size() > 2 && (name[0] == 'o' || name[0] == 'O') && (name[1] == 'n' || name[1] == 'N'))
                checker.Warning(SecurityRiskAttr, Format(Msg::DangerousAttribute, path, std::string(name)), path, e.Line());
        }
        // Pushed last to first, so that the first child is popped first and findings come in
        // document order.
        for (int i = e.Children().Count() - 1; i >= 0; --i) pending.push_back(&e.Children().Items(i));
    }
}

// The form of the value of a known element.
void CheckValue(TChecker& checker, std::string_view module, const TExtensionElement& e, const std::string& path)
{
    const std::string_view name = e.LocalName();
    const int line = e.Line();
    // Trimmed, so that line breaks and indentation around a value do not make it fail.
    const std::string text = Trimmed(e.Text());
    if (module == Namespaces::DublinCore || module == Namespaces::Syndication) {
        // Returning here keeps a blank dc:date to one NotBlank, without an InvalidW3CDTFDate on
        // top. An element with children but no text is not blank: Dublin Core values may be given
        // as nested elements.
        if (text.empty() && e.Children().Count() == 0) {
            checker.Warning(NotBlank, Format(Msg::Blank, path), path, line);
            return;
        }
    }
    // At most one branch applies. An element that fits none, such as geo:alt or an itunes element,
    // has no value checked here.
    if ((module == Namespaces::DublinCore && name == "date") || (module == Namespaces::Syndication && name == "updateBase")) {
        if (!ParseW3CDateTime(text)) checker.Error(InvalidW3CDTFDate, Format(Msg::NotW3CDTF, path, text), path, line);
    } else if (module == Namespaces::Syndication && name == "updatePeriod") {
        if (!Among({"hourly", "daily", "weekly", "monthly", "yearly"}, text))
            checker.Error(InvalidUpdatePeriod, Format(Msg::UpdatePeriod, text), path, line);
    } else if (module == Namespaces::Syndication && name == "updateFrequency") {
        if (!IsPositiveInteger(text)) checker.Error(InvalidInteger, Format(Msg::NotPositiveInteger, path, text), path, line);
    } else if (module == Namespaces::Geo && (name == "lat" || name == "long")) {
        // Chooses limit, code and message together: "91" is an error as a latitude and fine as a
        // longitude. An empty value fails for both, as InRange refuses it.
        const bool lat = name == "lat";
        if (!InRange(text, lat ? 90 : 180))
            checker.Error(lat ? InvalidLatitude : InvalidLongitude, Format(lat ? Msg::Latitude : Msg::Longitude, text), path, line);
    } else if (module == Namespaces::BlogChannel || module == Namespaces::CreativeCommons) {
        if (!IsAbsoluteURL(text)) checker.Error(InvalidLink, Format(Msg::NotAbsoluteURL, path, text), path, line);
    } else if (module == Namespaces::Admin) {
        // These elements carry their address in an attribute of the RDF namespace, not in their
        // text. It is looked up by that namespace, so the document may use any prefix; the path
        // shows rdf.
        const std::string resource = e.Attribute("resource", "http://www.w3.org/1999/02/22-rdf-syntax-ns#");
        if (!IsAbsoluteURL(resource))
            checker.Error(InvalidURLAttribute, Format(Msg::NotAbsoluteURL, path + "/@rdf:resource", resource), path + "/@rdf:resource", line);
    } else if (module == Namespaces::Content && name == "encoded") {
        // Kept in a named string because the helpers return views, which may point into it.
        const std::string html = e.Text();
        if (const std::string_view tag = DangerousTag(html); !tag.empty())
            checker.Warning(SecurityRisk, Format(Msg::DangerousElement, path, std::string(tag)), path, line);
        if (const std::string_view attribute = EventAttribute(html); !attribute.empty())
            checker.Warning(SecurityRiskAttr, Format(Msg::DangerousAttribute, path, std::string(attribute)), path, line);
    }
}

} // namespace

// The element's own prefix wins, then the module's usual one, then the bare name: a Dublin Core
// date without prefix shows as dc:date, one written x:date stays x:date.
std::string ShownName(const TExtensionElement& element)
{
    std::string_view prefix = element.Prefix();
    if (prefix.empty())
        if (const TModuleRules* rules = RulesOf(Namespaces::ModuleOf(element.NamespaceURI()))) prefix = rules->Prefix;
    std::string shown;
    if (!prefix.empty()) shown.append(prefix).append(":");
    return shown.append(element.LocalName());
}

// Counts the elements of each key beforehand, so that Next knows at the first of them whether a
// position is needed.
TSteps::TSteps(const TExtensionElements& list) : List_(list)
{
    for (int i = 0; i < list.Count(); ++i) ++Counts_[Key(list.Items(i))].first;
}

// Meant to be called once for each index, in ascending order, since a call for a repeated element
// moves its position on. Three alike give [1], [2] and [3]; a single one gets no brackets.
std::string TSteps::Next(int index)
{
    const TExtensionElement& e = List_.Items(index);
    // Bound by reference: with a copy the raised position would be lost and repeated elements
    // would all read [1].
    auto& [count, position] = Counts_[Key(e)];
    std::string step = ShownName(e);
    if (count > 1) step.append("[").append(std::to_string(++position)).append("]");
    return step;
}

void CheckModules(TChecker& checker, const TExtensionElements& extensions, std::string_view parent, const std::string& path)
{
    // Keyed by module, not by URI, so that an element and its twin under a variant namespace count
    // as two of the same. Local to the call, so the limit is per channel or item.
    std::set<std::pair<std::string_view, std::string_view>> seen;
    for (int i = 0; i < extensions.Count(); ++i) {
        const TExtensionElement& e = extensions.Items(i);
        const std::string_view uri = e.NamespaceURI();
        const std::string elementPath = path + "/" + ShownName(e);
        // Has to come before the lookup below: XHTML has no row in Modules, so the loop would move
        // on without searching the body.
        if (uri == Namespaces::Xhtml && e.LocalName() == "body") CheckXhtml(checker, e, elementPath);
        const std::string_view module = Namespaces::ModuleOf(uri);
        const TModuleRules* rules = RulesOf(module);
        if (!rules) continue;
        // The first test keeps FirstMeeting from being asked about main URIs, and the element that
        // brings a variant up first gives the place of the info.
        if (module != uri && checker.FirstMeeting(uri))
            checker.Info(NamespaceVariant, Format(Msg::Variant, std::string(uri), std::string(module)), elementPath, e.Line());
        const std::string_view name = e.LocalName();
        // An undefined name ends the element's checks, since no rule about repetition or value is
        // known for it.
        if (rules->Defined.size() > 0 && !Among(rules->Defined, name)) {
            checker.Error(UndefinedElement, Format(Msg::UndefinedElement, std::string(parent), ShownName(e)), elementPath, e.Line());
            continue;
        }
        // Only names in Once are entered in `seen`. The first passes, later ones are errors, and
        // the value of a repeated element is still checked below.
        if (Among(rules->Once, name) && !seen.emplace(module, name).second)
            checker.Error(DuplicateElement, Format(Msg::Twice, elementPath), elementPath, e.Line());
        CheckValue(checker, module, e, elementPath);
    }
}

void TChecker::Add(TFindingSeverity severity, const char* code, std::string message, const std::string& path, int line)
{
    // Under the podcast profiles a fault two checks see (two sources, a
    // general rule and a source's own) is told once, at the highest severity;
    // the other profiles have no two checks of one code at one place.
    if (Holds(vpApple) || Holds(vpPSP1) || Holds(vpPodcasting2)) {
        // size() is the index the finding will get from the push_back below. The stored indexes
        // stay right only while findings are appended, never removed or reordered. The line break
        // keeps path and code apart in the key.
        const auto [at, added] = Told_.emplace(path + '\n' + code, Findings_.size());
        if (!added) {
            // The stricter source's words go with its severity.
            TFinding& told = Findings_[at->second];
            // A smaller value is the more severe. A warning followed by an error becomes the
            // error, with its message, but keeps its place and line; at equal severity the first
            // one stands.
            if (severity < told.Severity) {
                told.Severity = severity;
                told.Message = std::move(message);
            }
            return;
        }
    }
    Findings_.push_back({severity, code, std::move(message), path, line});
}

} // namespace corvane::validation
