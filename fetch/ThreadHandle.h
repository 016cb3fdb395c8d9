// The libcurl handle of the calling thread, lent to one transfer at a time.
// A new handle sets up its own event loop (a socket pair and its flags) and
// buffers before its first transfer, about a tenth of a small fetch over a
// fast network; a thread that fetches again reuses them. What a kept handle
// carries from one fetch to the next is what libcurl caches per handle: the
// names it resolved (for its usual 60 s) and TLS sessions to resume.
// Connections are not among them: each transfer closes its own. With a
// libcurl older than 8.3.0, which lets a reused handle read a header of the
// transfer before, every transfer gets a new handle.
#pragma once

#include <memory>

#include <curl/curl.h>

namespace corvane::http {

struct TEasyCleanup {
    void operator()(CURL* handle) const noexcept { curl_easy_cleanup(handle); }
};
using TEasy = std::unique_ptr<CURL, TEasyCleanup>;

// Whether an easy handle may serve another transfer after curl_easy_reset.
// libcurl before 8.3.0 carries a pointer to the last header of a transfer
// over to the next one on the same handle (and curl_easy_reset does not
// clear it): an answer whose first header line is folded then makes it read
// freed memory. There a handle serves one transfer only.
bool HandlesMayBeKept() noexcept;

class TLentHandle {
public:
    // Takes the thread's handle, or a new one while it is lent already; null
    // when libcurl cannot make one.
    TLentHandle();
    // Gives the handle back with every option at its default, so that
    // nothing it keeps points into the finished call.
    ~TLentHandle();
    TLentHandle(const TLentHandle&) = delete;
    TLentHandle& operator=(const TLentHandle&) = delete;

    CURL* get() const noexcept { return Handle_.get(); }
    explicit operator bool() const noexcept { return Handle_ != nullptr; }

private:
    TEasy Handle_;
};

} // namespace corvane::http
