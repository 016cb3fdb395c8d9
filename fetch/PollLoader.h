// Threads that load the bodies of a round while its transfers go on: the
// load of a small feed costs about what its whole transfer does, so that a
// round loading on its own thread would wait on it.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include <corvane/fetch/PollAnswer.h>

namespace corvane::poll {

class TLoader {
public:
    using TJob = std::pair<std::size_t, std::unique_ptr<TBodyLoad>>; // a ticket and its load

    // `threads` threads (at least 1); `loaded` is called on one of them after
    // each load, to wake the round.
    TLoader(std::size_t threads, std::function<void()> loaded);
    // Drops the loads not begun and waits for those under way.
    ~TLoader();
    TLoader(const TLoader&) = delete;
    TLoader& operator=(const TLoader&) = delete;

    void Push(std::size_t ticket, std::unique_ptr<TBodyLoad> load);
    // A component whose result was handed over, for a later load to load
    // into: glibc frees memory fastest on the thread that took it.
    void Recycle(std::unique_ptr<TCorvane> feed);
    // The loads done since the last call.
    std::vector<TJob> TakeDone();
    // Pushed and not yet taken.
    std::size_t Pending() const noexcept { return Pending_; }

private:
    void Work();

    std::function<void()> Loaded_;
    std::mutex Mutex_;
    std::condition_variable Wake_;
    std::deque<TJob> Queue_;
    std::vector<TJob> Done_;
    std::vector<std::unique_ptr<TCorvane>> Spare_;
    bool Stopping_ = false;
    std::size_t Idle_ = 0;    // threads waiting for a load
    std::size_t Pending_ = 0; // of the round's thread alone
    std::vector<std::thread> Threads_;
};

} // namespace corvane::poll
