// The Podcasting 2.0 namespace's rules for its tags (the 1.0 list): the
// attributes each tag requires, the URLs it takes, its value sets, and the
// show's podcast:guid.
#include <initializer_list>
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

enum class TValue { Free,
                    Required,
                    YesNo,
                    Integer,
                    Number,
                    Medium,
                    Guid };

struct TTagRules {
    std::string_view Name;
    TNames Required;  // attributes the tag's document does not mark optional
    TNames URLs;      // attributes that hold http(s) URLs
    TNames TrueFalse; // attributes that take true or false
    TValue Value;
};

const TTagRules Tags[] = {
    {"transcript", {"url", "type"}, {"url"}, {}, TValue::Free},
    {"locked", {}, {}, {}, TValue::YesNo},
    {"funding", {"url"}, {"url"}, {}, TValue::Free},
    {"chapters", {"url", "type"}, {"url"}, {}, TValue::Free},
    {"soundbite", {"startTime", "duration"}, {}, {}, TValue::Free},
    {"person", {}, {"img", "href"}, {}, TValue::Required},
    {"location", {}, {}, {}, TValue::Required},
    {"season", {}, {}, {}, TValue::Integer},
    {"episode", {}, {}, {}, TValue::Number},
    {"trailer", {"url", "pubdate"}, {"url"}, {}, TValue::Required},
    {"license", {}, {"url"}, {}, TValue::Required},
    {"alternateEnclosure", {"type"}, {}, {"default"}, TValue::Free},
    {"source", {"uri"}, {}, {}, TValue::Free},
    {"integrity", {"type", "value"}, {}, {}, TValue::Free},
    {"guid", {}, {}, {}, TValue::Guid},
    {"value", {"type", "method"}, {}, {}, TValue::Free},
    {"valueRecipient", {"type", "address", "split"}, {}, {"fee"}, TValue::Free},
    {"medium", {}, {}, {}, TValue::Medium},
    {"images", {"srcset"}, {}, {}, TValue::Free},
    {"liveItem", {"status", "start"}, {}, {}, TValue::Free},
    {"contentLink", {"href"}, {"href"}, {}, TValue::Free},
    {"socialInteract", {"uri", "protocol"}, {"accountUrl"}, {}, TValue::Free},
    {"block", {}, {}, {}, TValue::YesNo},
    {"txt", {}, {}, {}, TValue::Required},
    {"remoteItem", {"feedGuid"}, {"feedUrl"}, {}, TValue::Free},
    {"podroll", {}, {}, {}, TValue::Free},
    {"updateFrequency", {}, {}, {"complete"}, TValue::Free},
    {"podping", {}, {}, {"usesPodping"}, TValue::Free},
    {"valueTimeSplit", {"startTime", "duration"}, {}, {}, TValue::Free},
    {"chat", {"server", "protocol"}, {}, {}, TValue::Free},
    {"publisher", {}, {}, {}, TValue::Free},
};

constexpr std::string_view Mediums[] = {"podcast", "music", "video", "film", "audiobook", "newsletter", "blog", "publisher", "course"};

const TTagRules* RulesOf(std::string_view name)
{
    for (const TTagRules& rules : Tags)
        if (rules.Name == name) return &rules;
    return nullptr;
}

bool IsHex(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

bool IsUUID(std::string_view text)
{
    if (text.size() != 36) return false;
    for (std::size_t i = 0; i < text.size(); ++i)
        if (i == 8 || i == 13 || i == 18 || i == 23 ? text[i] != '-' : !IsHex(text[i])) return false;
    return true;
}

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
    if (medium == "mixed") return true;
    // Each medium has a list form, its name with an L after it.
    if (!medium.empty() && medium.back() == 'L') medium.remove_suffix(1);
    for (std::string_view m : Mediums)
        if (m == medium) return true;
    return false;
}

void CheckValue(TChecker& checker, const TExtensionElement& e, TValue kind, const std::string& path)
{
    const std::string value = Trimmed(e.Text());
    const int line = e.Line();
    if (kind == TValue::Free) return;
    if (value.empty()) {
        checker.Error(NotBlank, Format(Msg::P20Blank, path), path, line);
        return;
    }
    const char* shown = nullptr;
    if (kind == TValue::YesNo && value != "yes" && value != "no") shown = "yes or no";
    else if (kind == TValue::Integer && !IsNumber(value, false)) shown = "a whole number";
    else if (kind == TValue::Number && !IsNumber(value, true)) shown = "a number";
    else if (kind == TValue::Medium && !KnownMedium(value)) shown = "one of the mediums of its list";
    else if (kind == TValue::Guid) {
        if (!IsUUID(value)) checker.Error(InvalidPodcastGuid, Format(Msg::P20Guid, value), path, line);
        else if (value[14] != '5') checker.Warning(InvalidPodcastGuid, Format(Msg::P20GuidVersion, value, value[14]), path, line);
    }
    if (shown) checker.Error(InvalidPodcastValue, Format(Msg::P20Values, path, shown, value), path, line);
}

void CheckTag(TChecker& checker, const TExtensionElement& e, const TTagRules& rules, const std::string& path)
{
    const int line = e.Line();
    // protocol="disabled" alone says that the episode takes no comments.
    const bool disabled = rules.Name == "socialInteract" && e.Attribute("protocol") == "disabled";
    for (std::string_view attribute : rules.Required)
        if (!e.FindAttribute(attribute) && !(disabled && attribute == "uri"))
            checker.Error(MissingAttribute, Format(Msg::P20Attribute, std::string(attribute), path), path + "/@" + std::string(attribute), line);
    for (std::string_view attribute : rules.URLs) {
        const auto url = e.FindAttribute(attribute);
        if (!url) continue;
        const std::string at = path + "/@" + std::string(attribute);
        if (!IsAbsoluteURL(*url)) checker.Error(InvalidURLAttribute, Format(Msg::P20URL, at, std::string(*url)), at, line);
        else if (url->substr(0, 7) == "http://") checker.Warning(InsecureURL, Format(Msg::P20Https, at, std::string(*url)), at, line);
    }
    for (std::string_view attribute : rules.TrueFalse)
        if (const auto value = e.FindAttribute(attribute); value && *value != "true" && *value != "false") {
            const std::string at = path + "/@" + std::string(attribute);
            checker.Error(InvalidPodcastValue, Format(Msg::P20Values, at, "true or false", std::string(*value)), at, line);
        }
    if (rules.Name == "liveItem")
        if (const auto status = e.FindAttribute("status"); status && *status != "pending" && *status != "live" && *status != "ended")
            checker.Error(InvalidPodcastValue, Format(Msg::P20Values, path + "/@status", "pending, live or ended", std::string(*status)),
                          path + "/@status", line);
    CheckValue(checker, e, rules.Value, path);
}

} // namespace

void CheckPodcasting2(TChecker& checker, const TExtensionElements& extensions, const std::string& path)
{
    // Tags hold tags (value, alternateEnclosure, liveItem, podroll): walked
    // with a list of what is left, as deep as a feed nests them.
    std::vector<std::pair<const TExtensionElements*, std::string>> pending{{&extensions, path}};
    while (!pending.empty()) {
        const auto [list, at] = pending.back();
        pending.pop_back();
        TSteps steps(*list);
        for (int i = 0; i < list->Count(); ++i) {
            const TExtensionElement& e = list->Items(i);
            const std::string step = steps.Next(i);
            if (!Namespaces::InModule(e.NamespaceURI(), Namespaces::Podcast)) continue;
            const TTagRules* rules = RulesOf(e.LocalName());
            if (!rules) continue;
            const std::string elementPath = at + "/" + step;
            CheckTag(checker, e, *rules, elementPath);
            if (e.Children().Count() > 0) pending.emplace_back(&e.Children(), elementPath);
        }
    }
}

void CheckPodcastGuid(TChecker& checker, const TRSSChannel& channel)
{
    const TExtensionElements& ext = channel.Extensions();
    const std::optional<TModuleValue> value = ModuleText(ext, Namespaces::Podcast, "guid");
    // A guid of another version was never made from a URL.
    if (!value || !IsUUID(value->Text) || value->Text[14] != '5') return;
    const std::string* guid = &value->Text;
    for (const TExtensionElement* link : FindAllInModule(ext, Namespaces::Atom, "link")) {
        if (link->Attribute("rel") != "self") continue;
        const std::string url = link->Attribute("href");
        const std::string expected = PodcastGuidForFeedURL(url);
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
