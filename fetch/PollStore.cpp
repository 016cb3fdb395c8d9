/*
 * Keeps the feed states in a map sorted by URL, which gives Due and ForEach their order and lets a
 * caller resume after the last URL it was given.
 */
#include <corvane/fetch/PollStore.h>

namespace corvane {

std::optional<TFeedState> TMemoryPollStore::Find(const std::string& url)
{
    const auto found = Feeds_.find(url);
    if (found == Feeds_.end()) return std::nullopt;
    return found->second;
}

void TMemoryPollStore::Save(const TFeedState& state)
{
    Feeds_.insert_or_assign(state.URL, state);
}

bool TMemoryPollStore::Remove(const std::string& url)
{
    return Feeds_.erase(url) != 0;
}

std::vector<TFeedState> TMemoryPollStore::Due(TPollTime cutoff, const std::string& after, std::size_t limit)
{
    std::vector<TFeedState> due;
    // upper_bound starts strictly past `after`, so the last URL of one page is not returned again
    // on the next; a limit of 0 gives an empty page.
    for (auto it = Feeds_.upper_bound(after); it != Feeds_.end() && due.size() < limit; ++it)
        if (!it->second.Gone && it->second.NextPoll <= cutoff) due.push_back(it->second);
    return due;
}

void TMemoryPollStore::ForEach(const std::function<void(const TFeedState&)>& visit)
{
    for (const auto& [url, state] : Feeds_) visit(state);
}

std::optional<TPollTime> TMemoryPollStore::NextPoll()
{
    std::optional<TPollTime> first;
    // Gone feeds must not count, or a round would be announced for a feed that Due leaves out.
    for (const auto& [url, state] : Feeds_)
        if (!state.Gone && (!first || state.NextPoll < *first)) first = state.NextPoll;
    return first;
}

} // namespace corvane
