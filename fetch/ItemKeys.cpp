#include <corvane/fetch/ItemKeys.h>

#include <string>
#include <unordered_set>

// Compiled in here alone: no library to link, none to depend on.
#define XXH_INLINE_ALL
#include <xxhash.h>

namespace corvane::poll {

std::uint64_t Hash64(std::string_view bytes) noexcept
{
    const std::uint64_t hash = XXH3_64bits(bytes.data(), bytes.size());
    // 0 stands for "none" in the stored state.
    return hash == 0 ? 1 : hash;
}

std::uint64_t ItemKey(const TRSSItem& item)
{
    // The kind leads, so that a guid can never equal a link of another item.
    if (!item.GUID().GUID().empty()) return Hash64("g\n" + item.GUID().GUID());
    if (!item.Link().empty()) return Hash64("l\n" + item.Link());
    const std::string date = item.PubDate().Modified() ? item.PubDate().RFC822Text() : std::string();
    return Hash64("t\n" + item.Title() + "\n" + date);
}

std::vector<std::size_t> MarkNewItems(const TRSSItems& items, std::vector<std::uint64_t>& seen)
{
    const std::unordered_set<std::uint64_t> before(seen.begin(), seen.end());
    std::unordered_set<std::uint64_t> now;
    std::vector<std::uint64_t> kept;
    std::vector<std::size_t> fresh;
    for (int i = 0; i < items.Count(); ++i) {
        const std::uint64_t key = ItemKey(items.Items(i));
        if (!now.insert(key).second) continue;
        kept.push_back(key);
        if (!before.contains(key)) fresh.push_back(static_cast<std::size_t>(i));
    }
    // Feeds that rotate a window of items may bring an old one back; as many
    // again as the feed holds, and some, are remembered past it.
    const std::size_t limit = 2 * kept.size() + 64;
    for (const std::uint64_t key : seen) {
        if (kept.size() >= limit) break;
        if (!now.contains(key)) kept.push_back(key);
    }
    seen = std::move(kept);
    return fresh;
}

} // namespace corvane::poll
