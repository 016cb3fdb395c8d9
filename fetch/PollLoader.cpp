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
    }
    Wake_.notify_all();
    for (std::thread& t : Threads_) t.join();
}

void TLoader::Push(std::size_t ticket, std::unique_ptr<TBodyLoad> load)
{
    {
        const std::lock_guard lock(Mutex_);
        Queue_.emplace_back(ticket, std::move(load));
    }
    ++Pending_;
    Wake_.notify_one();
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
        Wake_.wait(lock, [this] { return Stopping_ || !Queue_.empty(); });
        if (Stopping_) return;
        TJob job = std::move(Queue_.front());
        Queue_.pop_front();
        lock.unlock();
        job.second->Run();
        lock.lock();
        Done_.push_back(std::move(job));
        Loaded_();
    }
}

} // namespace corvane::poll
