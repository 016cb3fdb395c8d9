// The Podcasting 2.0 namespace's rules for its tags (the 1.0 list): the
// parents each tag stands in, the attributes it requires, the URLs it
// takes, its value sets, and the show's podcast:guid.
#include <initializer_list>
#include <iterator>
#include <utility>
#include <vector>

#include <corvane/model/ExtensionNamespaces.h>
#include <corvane/model/FindingCodes.h>
#include <corvane/model/NamespaceVariants.h>
#include <corvane/model/PodcastGuid.h>
#include <corvane/model/TextForms.h>
#include <corvane/platform/Format.h>
#include <corvane/validator/Checker.h>
#include <corvane/validator/ValidationMessages.h>

namespace corvane::validation {

namespace {

using namespace FindingCode;
namespace Msg = ValidationMsg;
using TNames = std::initializer_list<std::string_view>;

// What the text of a tag must be, as CheckValue reads it. Free is not looked at; each of the
// others, not just Required, must not be blank.
enum class TValue { Free,
                    Required,
                    YesNo,
                    // Integer takes digits alone, Number a decimal point as well.
                    Integer,
                    Number,
                    Medium,
                    Guid };

// Where a tag may stand: the parents its document names. A podcast:liveItem
// takes whatever an item takes.
enum TParent : unsigned {
    // One bit for each parent, so that a tag can name several and a single & tells whether it may
    // stand where it was found. The order is tied to ParentNames: bit 3, the value 8, is
    // ParentNames[3], podcast:valueTimeSplit. A new parent goes at the end of both.
    pChannel = 1,
    pItem = 2,
    pValue = 4,
    pValueTimeSplit = 8,
    pAlternateEnclosure = 16,
    pPodroll = 32,
    pPublisher = 64,
};
// The two parents at the top of the walk. CheckPodcasting2 also uses it as a mask, to tell a place
// directly under the channel or an item from one inside another tag.
constexpr unsigned pShow = pChannel | pItem;

// The parents' names, in the order of their bits.
constexpr std::string_view ParentNames[] = {"channel",
                                            "item",
                                            "podcast:value",
                                            "podcast:valueTimeSplit",
                                            "podcast:alternateEnclosure",
                                            "podcast:podroll",
                                            "podcast:publisher"};

// One row of the table. An attribute under URLs or TrueFalse is judged only when it is there; it
// must be there only if Required names it too. The lists do not own their names: they refer to
// arrays that live as long as the table.
struct TTagRules {
    std::string_view Name;
    unsigned Parents;
    TNames Required;  // attributes the tag's document does not mark optional
    TNames URLs;      // attributes that hold http(s) URLs
    TNames TrueFalse; // attributes that take true or false
    TValue Value;
};

// Each tag has one row, and a tag without a row is not checked at all. The row of person reads: it
// stands in the channel or an item, requires no attribute, takes URLs in img and href if they are
// given, and needs a text.
const TTagRules Tags[] = {
    {"transcript", pItem, {"url", "type"}, {"url"}, {}, TValue::Free},
    {"locked", pChannel, {}, {}, {}, TValue::YesNo},
    {"funding", pShow, {"url"}, {"url"}, {}, TValue::Free},
    {"chapters", pItem, {"url", "type"}, {"url"}, {}, TValue::Free},
    {"soundbite", pItem, {"startTime", "duration"}, {}, {}, TValue::Free},
    {"person", pShow, {}, {"img", "href"}, {}, TValue::Required},
    {"location", pShow, {}, {}, {}, TValue::Required},
    {"season", pItem, {}, {}, {}, TValue::Integer},
    {"episode", pItem, {}, {}, {}, TValue::Number},
    {"trailer", pChannel, {"url", "pubdate"}, {"url"}, {}, TValue::Required},
    {"license", pShow, {}, {"url"}, {}, TValue::Required},
    {"alternateEnclosure", pItem, {"type"}, {}, {"default"}, TValue::Free},
    {"source", pAlternateEnclosure, {"uri"}, {}, {}, TValue::Free},
    {"integrity", pAlternateEnclosure, {"type", "value"}, {}, {}, TValue::Free},
    {"guid", pChannel, {}, {}, {}, TValue::Guid},
    {"value", pShow, {"type", "method"}, {}, {}, TValue::Free},
    {"valueRecipient", pValue | pValueTimeSplit, {"type", "address", "split"}, {}, {"fee"}, TValue::Free},
    {"medium", pChannel, {}, {}, {}, TValue::Medium},
    {"images", pShow, {"srcset"}, {}, {}, TValue::Free},
    {"liveItem", pChannel, {"status", "start"}, {}, {}, TValue::Free},
    {"contentLink", pItem, {"href"}, {"href"}, {}, TValue::Free},
    {"socialInteract", pShow, {"uri", "protocol"}, {"accountUrl"}, {}, TValue::Free},
    {"block", pChannel, {}, {}, {}, TValue::YesNo},
    {"txt", pShow, {}, {}, {}, TValue::Required},
    {"remoteItem", pChannel | pPodroll | pValueTimeSplit | pPublisher, {"feedGuid"}, {"feedUrl"}, {}, TValue::Free},
    {"podroll", pChannel, {}, {}, {}, TValue::Free},
    {"updateFrequency", pChannel, {}, {}, {"complete"}, TValue::Free},
    {"podping", pChannel, {}, {}, {"usesPodping"}, TValue::Free},
    {"valueTimeSplit", pValue, {"startTime", "duration"}, {}, {}, TValue::Free},
    {"chat", pShow, {"server", "protocol"}, {}, {}, TValue::Free},
    {"publisher", pChannel, {}, {}, {}, TValue::Free},
};

// The plain names only. KnownMedium handles the list forms and "mixed", so neither belongs here.
constexpr std::string_view Mediums[] = {"podcast", "music", "video", "film", "audiobook", "newsletter", "blog", "publisher", "course"};

const TTagRules* RulesOf(std::string_view name)
{
    // Names are compared exactly and without a prefix, and null stands for a tag that the table
    // does not know.
    for (const TTagRules& rules : Tags)
        if (rules.Name == name) return &rules;
    return nullptr;
}

bool IsHex(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

// Tells the form 8-4-4-4-12 in hex digits of either case. The version is not judged here.
bool IsUUID(std::string_view text)
{
    // The fixed length comes first: after a true result, callers may read text[14], the version
    // digit.
    if (text.size() != 36) return false;
    // The || binds tighter than the ?, so the four positions together choose between wanting a
    // hyphen and wanting a hex digit.
    for (std::size_t i = 0; i < text.size(); ++i)
        if (i == 8 || i == 13 || i == 18 || i == 23 ? text[i] != '-' : !IsHex(text[i])) return false;
    return true;
}

// With decimals, "1.5", ".5" and "5." pass, while "1.2.3" has two points and "." no digit. A sign
// or an exponent fails either way.
bool IsNumber(std::string_view text, bool decimals)
{
    std::size_t digits = 0, points = 0;
    for (const char c : text) {
        if (c >= '0' && c <= '9') ++digits;
        else if (c == '.' && decimals) ++points;
        else return false;
    }
    return digits > 0 && points <= 1;
}

bool KnownMedium(std::string_view medium)
{
    // Taken before the L is cut, as mixed is not in Mediums: "mixedL" becomes "mixed" below, is
    // not found and fails.
    if (medium == "mixed") return true;
    // Each medium has a list form, its name with an L after it.
    if (!medium.empty() && medium.back() == 'L') medium.remove_suffix(1);
    // "musicL" has become "music" and is found. Only one L is cut, so "musicLL" is not.
    for (std::string_view m : Mediums)
        if (m == medium) return true;
    return false;
}

// The parent that a tag's children stand in.
unsigned AsParent(std::string_view name)
{
    // A liveItem counts as an item, so its children follow the same rules as an episode's.
    constexpr std::pair<std::string_view, unsigned> holders[] = {
        {"liveItem", pItem}, {"value", pValue}, {"valueTimeSplit", pValueTimeSplit}, {"alternateEnclosure", pAlternateEnclosure}, {"podroll", pPodroll}, {"publisher", pPublisher}};
    for (const auto& [holder, parent] : holders)
        if (holder == name) return parent;
    // No bit at all, so a known tag found inside such a tag matches none of its parents and is
    // reported as misplaced.
    return 0;
}

// "channel or item", "channel, podcast:valueTimeSplit or podcast:podroll".
std::string ParentsText(unsigned parents)
{
    std::vector<std::string_view> names;
    // For pShow, which is 3, bits 0 and 1 are set and the names are "channel" and "item".
    for (std::size_t bit = 0; bit < std::size(ParentNames); ++bit)
        if ((parents & (1u << bit)) != 0) names.push_back(ParentNames[bit]);
    std::string text;
    for (std::size_t i = 0; i < names.size(); ++i) {
        // The word goes before the last name and a comma before the others, so a single name
        // stands alone.
        if (i > 0) text += i + 1 == names.size() ? " or " : ", ";
        text += names[i];
    }
    return text;
}

// Judges a tag's text by its kind and adds one finding at most.
void CheckValue(TChecker& checker, const TExtensionElement& e, TValue kind, const std::string& path)
{
    const std::string value = Trimmed(e.Text());
    const int line = e.Line();
    if (kind == TValue::Free) return;
    // Blank is settled first, so an empty text is not also reported as no number or no UUID. For
    // Required this is the whole check.
    if (value.empty()) {
        checker.Error(NotBlank, Format(Msg::P20Blank, path), path, line);
        return;
    }
    // Stays null when the value passes. Guid leaves it null too, as it reports under a code of its
    // own.
    const char* shown = nullptr;
    if (kind == TValue::YesNo && value != "yes" && value != "no") shown = "yes or no";
    else if (kind == TValue::Integer && !IsNumber(value, false)) shown = "a whole number";
    else if (kind == TValue::Number && !IsNumber(value, true)) shown = "a number";
    else if (kind == TValue::Medium && !KnownMedium(value)) shown = "one of the mediums of its list";
    else if (kind == TValue::Guid) {
        // The version digit opens the third group, behind 8 + 1 + 4 + 1 = 14 characters. A text of
        // the wrong form is an error, a UUID of another version only a warning.
        if (!IsUUID(value)) checker.Error(InvalidPodcastGuid, Format(Msg::P20Guid, value), path, line);
        else if (value[14] != '5') checker.Warning(InvalidPodcastGuid, Format(Msg::P20GuidVersion, value, value[14]), path, line);
    }
    if (shown) checker.Error(InvalidPodcastValue, Format(Msg::P20Values, path, shown, value), path, line);
}

// Checks one tag against its row, wherever the tag stands. The steps that judge values pass over
// absent attributes, so an attribute that is missing is reported once, by the first loop.
void CheckTag(TChecker& checker, const TExtensionElement& e, const TTagRules& rules, const std::string& path)
{
    const int line = e.Line();
    // protocol="disabled" alone says that the episode takes no comments.
    const bool disabled = rules.Name == "socialInteract" && e.Attribute("protocol") == "disabled";
    // Asks only whether the attribute is there, not what it holds. The one exception is the uri of
    // a socialInteract with protocol "disabled", which has nothing to point to.
    for (std::string_view attribute : rules.Required)
        if (!e.FindAttribute(attribute) && !(disabled && attribute == "uri"))
            checker.Error(MissingAttribute, Format(Msg::P20Attribute, std::string(attribute), path), path + "/@" + std::string(attribute), line);
    for (std::string_view attribute : rules.URLs) {
        const auto url = e.FindAttribute(attribute);
        if (!url) continue;
        const std::string at = path + "/@" + std::string(attribute);
        // One finding at most for each URL: whether it uses https is asked only of one that is
        // absolute.
        if (!IsAbsoluteURL(*url)) checker.Error(InvalidURLAttribute, Format(Msg::P20URL, at, std::string(*url)), at, line);
        else if (url->substr(0, 7) == "http://") checker.Warning(InsecureURL, Format(Msg::P20Https, at, std::string(*url)), at, line);
    }
    for (std::string_view attribute : rules.TrueFalse)
        if (const auto value = e.FindAttribute(attribute); value && *value != "true" && *value != "false") {
            const std::string at = path + "/@" + std::string(attribute);
            checker.Error(InvalidPodcastValue, Format(Msg::P20Values, at, "true or false", std::string(*value)), at, line);
        }
    // The table has no column for an attribute with a value set of its own, so the status of a
    // liveItem is judged here. If it is absent, Required has reported it.
    if (rules.Name == "liveItem")
        if (const auto status = e.FindAttribute("status"); status && *status != "pending" && *status != "live" && *status != "ended")
            checker.Error(InvalidPodcastValue, Format(Msg::P20Values, path + "/@status", "pending, live or ended", std::string(*status)),
                          path + "/@status", line);
    CheckValue(checker, e, rules.Value, path);
}

} // namespace

void CheckPodcasting2(TChecker& checker, const TExtensionElements& extensions, bool channel, const std::string& path)
{
    // Tags hold tags (value, alternateEnclosure, liveItem, podroll): walked
    // with a list of what is left, as deep as a feed nests them.
    struct TPending {
        // Points into the extensions of the caller, which must stay as they are during the walk.
        const TExtensionElements* List;
        std::string Path;
        unsigned Parent;        // as the table names parents; 0 for a tag that holds no tags
        std::string ParentName; // as read
    };
    // Starts with the one list given. The flag only chooses its parent; everything below is found
    // by way of AsParent.
    std::vector<TPending> pending{{&extensions, path, channel ? pChannel : pItem, channel ? "channel" : "item"}};
    while (!pending.empty()) {
        // Moved out rather than referred to: the push_back below can move the vector's elements,
        // and a reference into it would then dangle.
        const TPending at = std::move(pending.back());
        pending.pop_back();
        TSteps steps(*at.List);
        for (int i = 0; i < at.List->Count(); ++i) {
            const TExtensionElement& e = at.List->Items(i);
            // Taken before anything is skipped, so that steps goes through every element of the
            // list in order.
            const std::string step = steps.Next(i);
            // An element of another module is passed over with all it holds, so podcast tags
            // inside it are not reached. The same goes for a podcast tag without a row.
            if (!Namespaces::InModule(e.NamespaceURI(), Namespaces::Podcast)) continue;
            const TTagRules* rules = RulesOf(e.LocalName());
            if (!rules) continue;
            const std::string elementPath = at.Path + "/" + step;
            // A tag that only stands inside another is, directly under the
            // channel or an item, an element the module does not define there,
            // which every profile reports.
            const bool undefinedThere = (at.Parent & pShow) != 0 && (rules->Parents & pShow) == 0;
            // A transcript directly in the channel has a row for item only and is reported. A
            // valueRecipient there names only parents inside other tags, so undefinedThere is true
            // and nothing is added here.
            if ((rules->Parents & at.Parent) == 0 && !undefinedThere)
                checker.Warning(MisplacedElement, Format(Msg::P20Parent, ShownName(e), ParentsText(rules->Parents), at.ParentName),
                                elementPath, e.Line());
            // A misplaced tag is still checked for its attributes and value, and its children are
            // walked.
            CheckTag(checker, e, *rules, elementPath);
            // The children wait until this list is done, and the list pushed last is taken first.
            // Findings therefore come list by list, not in the order of the document.
            if (e.Children().Count() > 0) pending.push_back({&e.Children(), elementPath, AsParent(e.LocalName()), ShownName(e)});
        }
    }
}

void CheckPodcastGuid(TChecker& checker, const TRSSChannel& channel)
{
    const TExtensionElements& ext = channel.Extensions();
    // Leaves quietly without a guid of the right form and version: CheckPodcasting2, called before
    // this, has already reported a bad one.
    const std::optional<TModuleValue> value = ModuleText(ext, Namespaces::Podcast, "guid");
    // A guid of another version was never made from a URL.
    if (!value || !IsUUID(value->Text) || value->Text[14] != '5') return;
    const std::string* guid = &value->Text;
    // The guid is compared with the first self link only, as the return ends the loop. Without a
    // self link there is no URL to compare with and no finding.
    for (const TExtensionElement* link : FindAllInModule(ext, Namespaces::Atom, "link")) {
        if (link->Attribute("rel") != "self") continue;
        const std::string url = link->Attribute("href");
        const std::string expected = PodcastGuidForFeedURL(url);
        // Hex digits mean the same in either case, so the comparison is made on a copy in lower
        // case and the message shows the guid as it was read. A to F are enough, since IsUUID let
        // no other letters through.
        std::string lower = *guid;
        for (char& c : lower)
            if (c >= 'A' && c <= 'F') c = static_cast<char>(c - 'A' + 'a');
        if (lower != expected)
            checker.Info(PodcastGuidNotFromURL, Format(Msg::P20GuidURL, *guid, url, expected), PathOf("rss/channel", "podcast", "guid"),
                         value->Line);
        return;
    }
}

} // namespace corvane::validation
