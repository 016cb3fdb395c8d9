#include <corvane/fetch/PollLoader.h>

namespace corvane::poll {

TLoader::TLoader(std::size_t threads, std::function<void()> loaded) : Loaded_(std::move(loaded))
{
    for (std::size_t i = 0; i < std::max<std::size_t>(threads, 1); ++i) Threads_.emplace_back([this] { Work(); });
}

TLoader::~TLoader()
{
    {
        const std::lock_guard lock(Mutex_);
        Stopping_ = true;
        Queue_.clear();
        Spare_.clear();
    }
    Wake_.notify_all();
    for (std::thread& t : Threads_) t.join();
}

void TLoader::Push(std::size_t ticket, std::unique_ptr<TBodyLoad> load)
{
    bool wake = false;
    {
        const std::lock_guard lock(Mutex_);
        Queue_.emplace_back(ticket, std::move(load));
        // A thread that is busy takes the next load on its own; waking one
        // is a system call per body.
        wake = Idle_ > 0;
    }
    ++Pending_;
    if (wake) Wake_.notify_one();
}

void TLoader::Recycle(std::unique_ptr<TCorvane> feed)
{
    const std::lock_guard lock(Mutex_);
    Spare_.push_back(std::move(feed));
}

std::vector<TLoader::TJob> TLoader::TakeDone()
{
    std::vector<TJob> done;
    {
        const std::lock_guard lock(Mutex_);
        done.swap(Done_);
    }
    Pending_ -= done.size();
    return done;
}

void TLoader::Work()
{
    std::unique_lock lock(Mutex_);
    for (;;) {
        ++Idle_;
        Wake_.wait(lock, [this] { return Stopping_ || !Queue_.empty(); });
        --Idle_;
        if (Stopping_) return;
        TJob job = std::move(Queue_.front());
        Queue_.pop_front();
        if (!Spare_.empty()) {
            job.second->Reuse = std::move(Spare_.back());
            Spare_.pop_back();
        }
        lock.unlock();
        job.second->Run();
        lock.lock();
        Done_.push_back(std::move(job));
        // The round takes every load done at once: it needs waking only for
        // the first since it last looked.
        if (Done_.size() == 1) Loaded_();
    }
}

} // namespace corvane::poll
