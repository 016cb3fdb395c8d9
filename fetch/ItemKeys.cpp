#include <corvane/fetch/ItemKeys.h>

#include <algorithm>
#include <string>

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

namespace {

// The hash of a kind and its parts, each part after a line feed: the bytes of
// "g\n<guid>" and so on, built in a buffer the thread keeps.
std::uint64_t KeyOf(char kind, std::string_view first, const std::string_view* second = nullptr)
{
    thread_local std::string bytes;
    bytes.clear();
    bytes += kind;
    bytes += '\n';
    bytes += first;
    if (second != nullptr) {
        bytes += '\n';
        bytes += *second;
    }
    return Hash64(bytes);
}

bool Holds(const std::vector<std::uint64_t>& sorted, std::uint64_t key)
{
    return std::binary_search(sorted.begin(), sorted.end(), key);
}

} // namespace

std::uint64_t ItemKey(const TRSSItem& item)
{
    // The kind leads, so that a guid can never equal a link of another item.
    if (!item.GUID().GUID().empty()) return KeyOf('g', item.GUID().GUID());
    if (!item.Link().empty()) return KeyOf('l', item.Link());
    const std::string date = item.PubDate().Modified() ? item.PubDate().RFC822Text() : std::string();
    const std::string_view dateView = date;
    return KeyOf('t', item.Title(), &dateView);
}

std::vector<std::size_t> MarkNewItems(const TRSSItems& items, std::vector<std::uint64_t>& seen)
{
    // Sorted copies to search: a few allocations per feed where sets of
    // nodes took one per key.
    std::vector<std::uint64_t> before = seen;
    std::sort(before.begin(), before.end());
    std::vector<std::uint64_t> keys;
    keys.reserve(static_cast<std::size_t>(items.Count()));
    for (int i = 0; i < items.Count(); ++i) keys.push_back(ItemKey(items.Items(i)));
    std::vector<std::uint64_t> now = keys;
    std::sort(now.begin(), now.end());
    now.erase(std::unique(now.begin(), now.end()), now.end());

    std::vector<bool> taken(now.size(), false);
    std::vector<std::uint64_t> kept;
    std::vector<std::size_t> fresh;
    for (std::size_t i = 0; i < keys.size(); ++i) {
        const std::size_t at = static_cast<std::size_t>(std::lower_bound(now.begin(), now.end(), keys[i]) - now.begin());
        if (taken[at]) continue;
        taken[at] = true;
        kept.push_back(keys[i]);
        if (!Holds(before, keys[i])) fresh.push_back(i);
    }
    // Feeds that rotate a window of items may bring an old one back; as many
    // again as the feed holds, and some, are remembered past it.
    const std::size_t limit = 2 * kept.size() + 64;
    for (const std::uint64_t key : seen) {
        if (kept.size() >= limit) break;
        if (!Holds(now, key)) kept.push_back(key);
    }
    seen = std::move(kept);
    return fresh;
}

} // namespace corvane::poll
