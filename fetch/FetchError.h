// EFetchError: a feed that could not be fetched.
#pragma once

#include <chrono>
#include <optional>
#include <string>

#include <corvane/fetch/FetchExport.h>
#include <corvane/platform/Exceptions.h>

namespace corvane {

/// Raised by LoadFromURL when the transfer fails or the server answers with
/// anything but a success or "not modified". Message() reads "Cannot fetch
/// `<url>`: `<reason>`"; Reason() is the reason alone: "HTTP 404 Not Found",
/// "timed out after 30 s", "larger than 16 MiB", "more than 5 redirects",
/// "redirected to a file: URL", or libcurl's own description of the failure.
class CORVANE_FETCH_EXPORT EFetchError : public Exception {
public:
    /// The failure of a fetch of url; status and curlCode are 0 when there is
    /// none, retryAfter the delay the answer asked for.
    EFetchError(std::string url, std::string reason, long status = 0, int curlCode = 0,
                std::optional<std::chrono::seconds> retryAfter = std::nullopt);

    const char* ClassName() const noexcept override { return "EFetchError"; }

    /// The URL as requested.
    const std::string& URL() const noexcept { return URL_; }
    /// The reason alone, as in the message.
    const std::string& Reason() const noexcept { return Reason_; }
    /// The HTTP status of the last response, 0 when none arrived.
    long Status() const noexcept { return Status_; }
    /// The CURLcode of the transfer, 0 when it completed (an HTTP error).
    int CurlCode() const noexcept { return CurlCode_; }
    /// The delay the server asked for with Retry-After (usually on 429 or 503).
    const std::optional<std::chrono::seconds>& RetryAfter() const noexcept { return RetryAfter_; }

private:
    std::string URL_;
    std::string Reason_;
    long Status_;
    int CurlCode_;
    std::optional<std::chrono::seconds> RetryAfter_;
};

} // namespace corvane
