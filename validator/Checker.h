// What the checks of a validation share: the profile they serve and where
// their findings go.
#pragma once

#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>

#include <corvane/model/Channel.h>
#include <corvane/model/Extension.h>
#include <corvane/model/Findings.h>
#include <corvane/model/Item.h>
#include <corvane/validator/FeedValidator.h>

namespace corvane::validation {

class TChecker {
public:
    TChecker(TValidationProfile profile, TFindings& findings) noexcept : Profile_(profile),
                                                                         Findings_(findings) {}

    TValidationProfile Profile() const noexcept { return Profile_; }
    // The profile is `profile`, or the union that holds it (podcast holds
    // apple, psp1 and podcasting2).
    bool Holds(TValidationProfile profile) const noexcept
    {
        return Profile_ == profile || (Profile_ == vpPodcast && (profile == vpApple || profile == vpPSP1 || profile == vpPodcasting2));
    }

    void Add(TFindingSeverity severity, const char* code, std::string message, const std::string& path, int line = 0);
    void Error(const char* code, std::string message, const std::string& path, int line = 0)
    {
        Add(TFindingSeverity::Error, code, std::move(message), path, line);
    }
    void Warning(const char* code, std::string message, const std::string& path, int line = 0)
    {
        Add(TFindingSeverity::Warning, code, std::move(message), path, line);
    }
    void Info(const char* code, std::string message, const std::string& path, int line = 0)
    {
        Add(TFindingSeverity::Info, code, std::move(message), path, line);
    }

    // True the first time `key` (a namespace spelled otherwise than
    // published) is met.
    bool FirstMeeting(std::string_view key) { return Variants_.emplace(key).second; }
    // The path that first gave `value` of that kind (an enclosure URL):
    // `path` itself when it is the first.
    std::string FirstWith(std::string_view kind, std::string_view value, const std::string& path)
    {
        return Values_.emplace(std::string(kind) + '\n' + std::string(value), path).first->second;
    }

private:
    TValidationProfile Profile_;
    TFindings& Findings_;
    std::set<std::string, std::less<>> Variants_;
    std::unordered_map<std::string, std::size_t> Told_;   // path and code -> the finding, under the podcast profiles
    std::unordered_map<std::string, std::string> Values_; // kind and value -> the path that gave it first
};

// "prefix:local" as the element was read, or the module's usual prefix.
std::string ShownName(const TExtensionElement& element);

// The steps of the elements of a list, asked in order: "prefix:name", with
// the position among the same-named ones ("[2]") when there are more than one.
class TSteps {
public:
    explicit TSteps(const TExtensionElements& list);
    // The step of the element at `index`; each index once, in increasing order.
    std::string Next(int index);

private:
    static std::pair<std::string_view, std::string_view> Key(const TExtensionElement& e) { return {e.NamespaceURI(), e.LocalName()}; }
    struct THash {
        std::size_t operator()(const std::pair<std::string_view, std::string_view>& k) const noexcept
        {
            return std::hash<std::string_view>()(k.first) * 31 + std::hash<std::string_view>()(k.second);
        }
    };
    const TExtensionElements& List_;
    std::unordered_map<std::pair<std::string_view, std::string_view>, std::pair<int, int>, THash> Counts_; // count, position so far
};

// The checks of the known modules' elements among a channel's or an item's
// extensions (`parent` "channel" or "item", at `path`): elements a module
// does not define, elements given twice that may appear once, the values
// modules define, markup that runs script, namespaces spelled otherwise.
void CheckModules(TChecker& checker, const TExtensionElements& extensions, std::string_view parent, const std::string& path);

// What Apple Podcasts, PSP-1 and the Podcasting 2.0 namespace ask of a show
// and of each episode, as far as the profile holds them.
void CheckPodcastChannel(TChecker& checker, const TRSSChannel& channel, const TRSSItems& items);
void CheckPodcastItem(TChecker& checker, const TRSSItem& item, const std::string& path);

// Each source's rules, which those two call.
void CheckAppleChannel(TChecker& checker, const TRSSChannel& channel, const TRSSItems& items);
void CheckAppleItem(TChecker& checker, const TRSSItem& item, const std::string& path);
// The itunes and content prefixes a lenient load bound without their
// declarations, as its findings tell.
void CheckAppleDeclarations(TChecker& checker, const TFindings& load);
void CheckPSP1Channel(TChecker& checker, const TRSSChannel& channel);
void CheckPSP1Item(TChecker& checker, const TRSSItem& item, const std::string& path);
// The podcast: elements among the channel's (`channel`) or an item's
// `extensions`, and those inside them: their attributes, values and parents.
void CheckPodcasting2(TChecker& checker, const TExtensionElements& extensions, bool channel, const std::string& path);
// The show's podcast:guid against the UUID its feed URL gives.
void CheckPodcastGuid(TChecker& checker, const TRSSChannel& channel);

// The text without the white space around it.
std::string Trimmed(std::string_view text);
// The trimmed text of the module's first element of that name, with the
// element's line; nothing when there is none.
struct TModuleValue {
    std::string Text;
    int Line = 0;
};
std::optional<TModuleValue> ModuleText(const TExtensionElements& extensions, std::string_view module, std::string_view name);
// "prefix:name" under `path`, as the checks name a module element that is missing.
std::string PathOf(const std::string& path, std::string_view prefix, std::string_view name);

} // namespace corvane::validation
