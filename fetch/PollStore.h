// Where a poller keeps the state of its feeds: TPollStore, with one
// implementation in memory (TMemoryPollStore) and one in a SQLite file
// (TSQLitePollStore, SQLitePollStore.h).
#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <corvane/fetch/FeedState.h>
#include <corvane/fetch/FetchExport.h>
#include <corvane/platform/Exceptions.h>

namespace corvane {

/// A store that cannot be opened, read or written: "Cannot open the poll
/// store `<file>`: `<reason>`", "The poll store `<file>` failed: `<reason>`".
CORVANE_DECLARE_EXCEPTION(EPollStoreError, Exception);

/// The states of a poller's feeds, keyed by TFeedState::URL. Each Save is
/// whole or not at all, so that a process that dies between two saves
/// leaves every feed as one of them stored it.
class CORVANE_FETCH_EXPORT TPollStore {
public:
    virtual ~TPollStore() = default;

    /// The feed added as `url`, if any.
    virtual std::optional<TFeedState> Find(const std::string& url) = 0;
    /// Stores `state` under its URL, replacing what was there.
    virtual void Save(const TFeedState& state) = 0;
    /// Forgets the feed; false when there was none.
    virtual bool Remove(const std::string& url) = 0;
    /// Up to `limit` feeds that are not Gone and due by `cutoff` (NextPoll <=
    /// cutoff) whose URL sorts after `after`, in the order of their URLs: a
    /// round pages through what is due with the last URL of each page.
    virtual std::vector<TFeedState> Due(TPollTime cutoff, const std::string& after, std::size_t limit) = 0;
    /// Every feed, in the order of their URLs.
    virtual void ForEach(const std::function<void(const TFeedState&)>& visit) = 0;
    /// The earliest NextPoll of a feed that is not Gone; none without one.
    virtual std::optional<TPollTime> NextPoll() = 0;
    /// Returns once every Save so far is stored, and raises what a failed one
    /// raised: for a store whose Save returns before it has stored. Nothing
    /// to do for one that stores before Save returns, as by default.
    virtual void Flush() {}
};

/// A TPollStore that lives as long as the object: for a poller without a
/// file, and for tests.
class CORVANE_FETCH_EXPORT TMemoryPollStore : public TPollStore {
public:
    std::optional<TFeedState> Find(const std::string& url) override;
    void Save(const TFeedState& state) override;
    bool Remove(const std::string& url) override;
    std::vector<TFeedState> Due(TPollTime cutoff, const std::string& after, std::size_t limit) override;
    void ForEach(const std::function<void(const TFeedState&)>& visit) override;
    std::optional<TPollTime> NextPoll() override;

private:
    std::map<std::string, TFeedState> Feeds_;
};

} // namespace corvane
