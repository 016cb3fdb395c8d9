// An HTTP server on 127.0.0.1 inside the test process (cpp-httplib), on a
// port the system picks. Handlers that stall wait in Stall() until the server
// is stopped, so that no test waits on a fixed sleep.
#pragma once

#include <condition_variable>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>

#include <httplib.h>

namespace corvane::test {

class TLocalHttpServer {
public:
    TLocalHttpServer() = default;
    TLocalHttpServer(const TLocalHttpServer&) = delete;
    TLocalHttpServer& operator=(const TLocalHttpServer&) = delete;
    ~TLocalHttpServer() { Stop(); }

    httplib::Server& Routes() noexcept { return Server_; }

    // Binds and starts serving; returns once the server accepts connections.
    void Start()
    {
        Port_ = Server_.bind_to_any_port("127.0.0.1");
        if (Port_ <= 0) throw std::runtime_error("the local HTTP server cannot bind a port");
        Thread_ = std::thread([this] { Server_.listen_after_bind(); });
        // The socket already listens, so connections queue from here on; this
        // waits for the accept loop itself.
        while (!Server_.is_running()) std::this_thread::yield();
    }

    void Stop()
    {
        {
            const std::lock_guard lock(Mutex_);
            Stopping_ = true;
        }
        Released_.notify_all();
        if (Thread_.joinable()) {
            Server_.stop();
            Thread_.join();
        }
    }

    // Blocks a handler until the server stops.
    void Stall()
    {
        std::unique_lock lock(Mutex_);
        Released_.wait(lock, [this] { return Stopping_; });
    }

    int Port() const noexcept { return Port_; }
    std::string URL(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(Port_) + path; }

private:
    httplib::Server Server_;
    std::thread Thread_;
    int Port_ = 0;
    std::mutex Mutex_;
    std::condition_variable Released_;
    bool Stopping_ = false;
};

} // namespace corvane::test
