// The head of each response of one transfer, read line by line as libcurl's
// header callback hands the lines over (redirects included).
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace corvane::http {

struct TResponseHead {
    long Status = 0;
    std::string Reason; // of the status line; HTTP/2 sends none
    std::string ETag;
    std::string LastModified;
    std::string ContentType;
    std::string Location;
    std::optional<std::chrono::seconds> MaxAge;
    std::optional<std::chrono::seconds> RetryAfter;
    std::optional<std::chrono::seconds> Expires; // after Date, else after now
};

class TResponseHeaders {
public:
    // One header line with its line end, or a status line, which starts the
    // head of a new response. Interim (1xx) responses are skipped.
    void Add(std::string_view line);

    // The last response's head.
    const TResponseHead& Last() const noexcept { return Last_; }
    // How many responses (not counting interim ones) have begun.
    std::size_t Count() const noexcept { return Statuses_.size(); }
    // True when the `redirects` responses before the last were all 301 or 308.
    bool PermanentRedirects(long redirects) const noexcept;

private:
    TResponseHead Last_;
    std::vector<long> Statuses_;
    bool Interim_ = false;
    std::string Expires_, Date_; // raw until both may have arrived
};

// Whether a header value holds a character that may not be sent in one: a C0
// control other than tab, or DEL. Sent, a line break would start a header of
// its own.
bool HasControlCharacter(std::string_view value) noexcept;

// "Not Found" for 404, and so on for the statuses of RFC 9110; "" for others.
std::string_view StandardReason(long status) noexcept;

} // namespace corvane::http
