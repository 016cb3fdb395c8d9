/*
 * Gathers what a fetch needs from response headers, fed one line at a time to Add in the order
 * they arrive. A final status line starts a new head, so after a chain of redirects the stored
 * fields are those of the last response, while the list of statuses covers the whole chain.
 * PermanentRedirects reads that list afterwards. The parsing helpers return nothing for values
 * they cannot read, except that an unreadable Expires counts as expired. Two free functions check
 * a value for control characters and name a status.
 */
#include <corvane/fetch/ResponseHeaders.h>

#include <charconv>
#include <ctime>

#include <curl/curl.h>

#include <corvane/fetch/HttpText.h>

namespace corvane::http {

namespace {

// Accepts a string only when it is a plain number from end to end: "120" passes, while "12x", "
// 12", "-0", the empty string and a number too large for long long give nothing.
std::optional<long long> Digits(std::string_view s) noexcept
{
    long long value = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    if (ec != std::errc() || end != s.data() + s.size() || s.empty() || s.front() == '-') return std::nullopt;
    return value;
}

// "max-age=N" among the comma-separated directives.
std::optional<std::chrono::seconds> MaxAgeOf(std::string_view value) noexcept
{
    while (!value.empty()) {
        const std::size_t comma = value.find(',');
        // Without a comma `comma` is npos, and substr then takes all that is left. `public,
        // max-age="600"` gives "public", skipped for want of '=', and then 600 s once the quotes
        // are off.
        const std::string_view directive = Trim(value.substr(0, comma));
        value = comma == std::string_view::npos ? std::string_view{} : value.substr(comma + 1);
        const std::size_t eq = directive.find('=');
        if (eq == std::string_view::npos || !EqualsIgnoringCase(Trim(directive.substr(0, eq)), "max-age"))
            continue;
        std::string_view number = Trim(directive.substr(eq + 1));
        if (number.size() >= 2 && number.front() == '"' && number.back() == '"')
            number = number.substr(1, number.size() - 2);
        // An unreadable number does not end the search: a later max-age may still count. The first
        // readable one wins.
        if (const auto n = Digits(number)) return std::chrono::seconds(*n);
    }
    return std::nullopt;
}

// Delay-seconds or an HTTP date, which counts from now (never below zero).
std::optional<std::chrono::seconds> RetryAfterOf(std::string_view value)
{
    // Plain digits are tried first because curl_getdate also reads eight digits as a calendar
    // date, which would turn a long delay into a point in time.
    if (const auto n = Digits(value)) return std::chrono::seconds(*n);
    const std::time_t when = curl_getdate(std::string(value).c_str(), nullptr);
    if (when == -1) return std::nullopt;
    const std::time_t now = std::time(nullptr);
    return std::chrono::seconds(when > now ? when - now : 0);
}

// RFC 9111: an Expires that is no valid date ("0", "-1") means already
// expired; it counts from the response's own Date, so that a server whose
// clock is off still says what it means.
std::optional<std::chrono::seconds> ExpiresOf(const std::string& expires, const std::string& date)
{
    // An absent Expires says nothing and gives no hint, unlike an unreadable one, which gives
    // zero.
    if (expires.empty()) return std::nullopt;
    const std::time_t when = curl_getdate(expires.c_str(), nullptr);
    if (when == -1) return std::chrono::seconds(0);
    // A missing or unreadable Date falls back to the local clock. With Date 12:00 and Expires
    // 12:30 the result is 1800 s, whatever the local clock shows.
    std::time_t from = date.empty() ? -1 : curl_getdate(date.c_str(), nullptr);
    if (from == -1) from = std::time(nullptr);
    return std::chrono::seconds(when > from ? when - from : 0);
}

} // namespace

// Takes one header line. A status line decides whether the lines after it are kept, so lines must
// come in the order received.
void TResponseHeaders::Add(std::string_view line)
{
    if (line.starts_with("HTTP/")) {
        const std::size_t space = line.find(' ');
        const std::string_view rest = space == std::string_view::npos ? std::string_view{} : line.substr(space + 1);
        // "HTTP/1.1 301 Moved Permanently" leaves "301 Moved Permanently" in `rest`: the status is
        // its first three characters and the reason what follows. "HTTP/2 200" has no reason and
        // leaves it empty.
        const auto status = Digits(rest.substr(0, 3));
        // A 1xx answer, such as 103 Early Hints, precedes the real one. Its fields are skipped
        // until the next status line, and it is not recorded, since it would shift the positions
        // PermanentRedirects counts on.
        Interim_ = status && *status >= 100 && *status < 200;
        if (Interim_) return;
        // Everything of the previous response goes, Expires_ and Date_ included; otherwise a
        // redirect's ETag or Date could be taken for the final answer's.
        Last_ = TResponseHead{};
        Expires_.clear();
        Date_.clear();
        Last_.Status = status ? static_cast<long>(*status) : 0;
        Last_.Reason = std::string(Trim(rest.size() > 3 ? rest.substr(3) : std::string_view{}));
        Statuses_.push_back(Last_.Status);
        return;
    }
    if (Interim_) return;
    const std::size_t colon = line.find(':');
    // The blank line that ends a head has no colon and is dropped here.
    if (colon == std::string_view::npos) return;
    const std::string_view name = Trim(line.substr(0, colon));
    const std::string_view value = Trim(line.substr(colon + 1));
    if (EqualsIgnoringCase(name, "ETag")) Last_.ETag = value;
    else if (EqualsIgnoringCase(name, "Last-Modified")) Last_.LastModified = value;
    else if (EqualsIgnoringCase(name, "Content-Type")) Last_.ContentType = value;
    else if (EqualsIgnoringCase(name, "Location")) Last_.Location = value;
    else if (EqualsIgnoringCase(name, "Retry-After")) Last_.RetryAfter = RetryAfterOf(value);
    else if (EqualsIgnoringCase(name, "Expires") || EqualsIgnoringCase(name, "Date")) {
        (EqualsIgnoringCase(name, "Date") ? Date_ : Expires_) = value;
        // Worked out again on either header, as they may come in any order: if Expires comes first
        // it is measured from the local clock until Date arrives and corrects it.
        Last_.Expires = ExpiresOf(Expires_, Date_);
    } else if (EqualsIgnoringCase(name, "Cache-Control")) {
        // A further Cache-Control line without a readable max-age leaves the earlier value in
        // place.
        if (const auto maxAge = MaxAgeOf(value)) Last_.MaxAge = maxAge;
    }
}

// True only if the last `redirects` answers before the final one were all 301 or 308. Zero
// redirects, or fewer statuses than the count needs, give false.
bool TResponseHeaders::PermanentRedirects(long redirects) const noexcept
{
    const auto count = static_cast<std::size_t>(redirects);
    if (redirects <= 0 || Statuses_.size() <= count) return false;
    // Counts back from the end and stops short of the final status. For 301, 308, 200 and two
    // redirects it checks positions 0 and 1 and returns true; a 302 in either place would make it
    // false.
    for (std::size_t i = Statuses_.size() - 1 - count; i + 1 < Statuses_.size(); ++i)
        if (Statuses_[i] != 301 && Statuses_[i] != 308) return false;
    return true;
}

bool HasControlCharacter(std::string_view value) noexcept
{
    // The cast matters where char is signed: bytes from 0x80 up, as in UTF-8 text, would be
    // negative and pass for control characters. Tab is allowed, while CR, LF and NUL are not.
    for (const char c : value)
        if ((static_cast<unsigned char>(c) < 0x20 && c != '\t') || c == 0x7F) return true;
    return false;
}

// The views point at string literals and stay valid for the whole run. A status not listed, 200
// and 304 among them, gives an empty view, which callers must expect.
std::string_view StandardReason(long status) noexcept
{
    switch (status) {
    case 300: return "Multiple Choices";
    case 301: return "Moved Permanently";
    case 302: return "Found";
    case 303: return "See Other";
    case 305: return "Use Proxy";
    case 307: return "Temporary Redirect";
    case 308: return "Permanent Redirect";
    case 400: return "Bad Request";
    case 401: return "Unauthorized";
    case 402: return "Payment Required";
    case 403: return "Forbidden";
    case 404: return "Not Found";
    case 405: return "Method Not Allowed";
    case 406: return "Not Acceptable";
    case 407: return "Proxy Authentication Required";
    case 408: return "Request Timeout";
    case 409: return "Conflict";
    case 410: return "Gone";
    case 411: return "Length Required";
    case 412: return "Precondition Failed";
    case 413: return "Content Too Large";
    case 414: return "URI Too Long";
    case 415: return "Unsupported Media Type";
    case 416: return "Range Not Satisfiable";
    case 417: return "Expectation Failed";
    case 421: return "Misdirected Request";
    case 422: return "Unprocessable Content";
    case 426: return "Upgrade Required";
    case 429: return "Too Many Requests";
    case 451: return "Unavailable For Legal Reasons";
    case 500: return "Internal Server Error";
    case 501: return "Not Implemented";
    case 502: return "Bad Gateway";
    case 503: return "Service Unavailable";
    case 504: return "Gateway Timeout";
    case 505: return "HTTP Version Not Supported";
    default: return {};
    }
}

} // namespace corvane::http
