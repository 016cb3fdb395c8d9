// The podcast profiles over a show and its episodes: the rules of each source
// the profile holds, in the order Apple Podcasts, PSP-1, Podcasting 2.0.
#include <corvane/model/NamespaceVariants.h>
#include <corvane/validator/Checker.h>

namespace corvane::validation {

std::string Trimmed(std::string_view text)
{
    // Only these four characters are trimmed, the white space of XML; a no-break space stays part
    // of the value.
    const std::size_t from = text.find_first_not_of(" \t\r\n");
    if (from == std::string_view::npos) return {};
    // A character to keep was found, so the search from the end finds one too. For " ab " from is
    // 1 and the last is 2, which gives a length of 2.
    return std::string(text.substr(from, text.find_last_not_of(" \t\r\n") - from + 1));
}

std::optional<TModuleValue> ModuleText(const TExtensionElements& extensions, std::string_view module, std::string_view name)
{
    // No value means that the tag is absent, an empty Text that it is there but blank. The checks
    // rely on that difference.
    const TExtensionElement* e = FindInModule(extensions, module, name);
    if (!e) return std::nullopt;
    return TModuleValue{Trimmed(e->Text()), e->Line()};
}

std::string PathOf(const std::string& path, std::string_view prefix, std::string_view name)
{
    return path + "/" + std::string(prefix) + ":" + std::string(name);
}

void CheckPodcastChannel(TChecker& checker, const TRSSChannel& channel, const TRSSItems& items)
{
    // Each source is asked for by itself, so a profile that holds several gets the findings of all
    // of them.
    if (checker.Holds(vpApple)) CheckAppleChannel(checker, channel, items);
    if (checker.Holds(vpPSP1)) CheckPSP1Channel(checker, channel);
    if (checker.Holds(vpPodcasting2)) {
        // The flag says that the list stands in a channel; for an item it is false.
        CheckPodcasting2(checker, channel.Extensions(), true, "rss/channel");
        CheckPodcastGuid(checker, channel);
    }
}

void CheckPodcastItem(TChecker& checker, const TRSSItem& item, const std::string& path)
{
    if (checker.Holds(vpApple)) CheckAppleItem(checker, item, path);
    if (checker.Holds(vpPSP1)) CheckPSP1Item(checker, item, path);
    if (checker.Holds(vpPodcasting2)) CheckPodcasting2(checker, item.Extensions(), false, path);
}

} // namespace corvane::validation
