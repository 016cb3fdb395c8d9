// A server on 127.0.0.1 that answers one connection with the bytes given,
// whatever it is asked, then closes it: answers no well-behaved server
// library sends.
#pragma once

#include <stdexcept>
#include <string>
#include <thread>
#include <utility>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace corvane::test {

// The constructor binds and listens before it returns, so a client may connect to URL() at once.
// One thread then serves the single connection, and the destructor joins that thread, so the
// client must have closed its end by then or the join waits.
class TRawAnswer {
public:
    explicit TRawAnswer(std::string answer) : Answer_(std::move(answer))
    {
        Fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        // The port stays 0 from the braces, so the kernel picks a free one; getsockname reads it
        // back for Port_.
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (Fd_ < 0 || ::bind(Fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(Fd_, 1) != 0 ||
            ::getsockname(Fd_, reinterpret_cast<sockaddr*>(&address), &length) != 0)
            throw std::runtime_error("the raw server cannot listen");
        Port_ = ntohs(address.sin_port);
        Thread_ = std::thread([this] {
            const int client = ::accept4(Fd_, nullptr, nullptr, SOCK_CLOEXEC);
            if (client < 0) return;
            char request[4096];
            (void)::recv(client, request, sizeof request, 0);
            (void)::send(client, Answer_.data(), Answer_.size(), MSG_NOSIGNAL);
            ::shutdown(client, SHUT_WR);
            // Reads on until the client closes: closing a socket with unread input can reset the
            // connection and lose the end of the answer.
            while (::recv(client, request, sizeof request, 0) > 0) {
            }
            ::close(client);
        });
    }
    // The thread holds this, so the object must stay where it was built.
    TRawAnswer(const TRawAnswer&) = delete;
    TRawAnswer& operator=(const TRawAnswer&) = delete;
    ~TRawAnswer()
    {
        ::shutdown(Fd_, SHUT_RDWR);
        // The shutdown above wakes a thread still waiting in accept4, so a server nobody called
        // ends too.
        Thread_.join();
        ::close(Fd_);
    }
    std::string URL() const { return "http://127.0.0.1:" + std::to_string(Port_) + "/feed"; }

private:
    std::string Answer_;
    int Fd_ = -1;
    int Port_ = 0;
    std::thread Thread_;
};

} // namespace corvane::test
