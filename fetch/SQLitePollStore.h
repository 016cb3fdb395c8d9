// A TPollStore in one SQLite file.
#pragma once

#include <cstddef>
#include <memory>
#include <string>

#include <corvane/fetch/FetchExport.h>
#include <corvane/fetch/PollStore.h>

namespace corvane {

/// The states of a poller's feeds in one SQLite file, in WAL mode: each Save
/// is one transaction, so that a process killed at any moment leaves every
/// feed as its last completed Save stored it and loses at most the results
/// in flight. Commits are made durable against a crash of the process, not
/// of the system: after a power loss the file is consistent but may have
/// lost the last saves (synchronous=NORMAL), which only makes those feeds
/// due again. Other processes may read the file while a poller writes it
/// (`corvane poll list` beside `corvane poll run`). The schema carries its
/// version (`PRAGMA user_version`); a file of a newer schema is refused, not
/// changed. Not for use from two threads at once.
///
/// Save queues the state for a thread of the store's own, which commits the
/// queue in order, one transaction per save, while the caller goes on: the
/// commits of a round run beside its transfers. At most `queuedSaves` saves
/// wait in the queue (Save waits for room), so that a process killed in a
/// round loses at most that many results it handed over, whose feeds stay
/// due and are handed over again (their new items told as new once more);
/// with the default of one, only the result in flight. A deeper queue lets
/// a round run on while the commits catch up. Every other
/// member waits for the queue to be committed first (Due only when a queued
/// save is of a URL after `after`), so that every call sees every save before
/// it. A save that fails raises its EPollStoreError from the next call, and
/// drops the saves queued behind it (their feeds stay due); the saves still
/// queued when the store is destroyed are committed first.
class CORVANE_FETCH_EXPORT TSQLitePollStore : public TPollStore {
public:
    /// Opens `file`, creating it when missing; EPollStoreError when it cannot
    /// be opened or is no poll store. `queuedSaves`: at most this many saves
    /// wait to be committed (0 counts as 1).
    explicit TSQLitePollStore(const std::string& file, std::size_t queuedSaves = 1);
    ~TSQLitePollStore() override;
    TSQLitePollStore(const TSQLitePollStore&) = delete;
    TSQLitePollStore& operator=(const TSQLitePollStore&) = delete;

    std::optional<TFeedState> Find(const std::string& url) override;
    void Save(const TFeedState& state) override;
    bool Remove(const std::string& url) override;
    std::vector<TFeedState> Due(TPollTime cutoff, const std::string& after, std::size_t limit) override;
    void ForEach(const std::function<void(const TFeedState&)>& visit) override;
    std::optional<TPollTime> NextPoll() override;
    /// Waits for the save handed over last to be committed.
    void Flush() override;

    /// The version of the schema this build writes.
    static constexpr int SchemaVersion = 1;

private:
    struct TImpl;
    std::unique_ptr<TImpl> Impl_;
};

} // namespace corvane
