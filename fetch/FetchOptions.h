// What LoadFromURL is asked to do (TFetchOptions) and what it found out
// (TFetchResult).
#pragma once

#include <chrono>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include <corvane/component/CorvaneVersion.h>
#include <corvane/fetch/FetchExport.h>

namespace corvane {

/// Limits and validators of one fetch. The defaults are safe for feeds from
/// anywhere; only http and https are ever spoken, also after a redirect, and
/// TLS peers are always verified. A proxy comes from the environment
/// (http_proxy, https_proxy, no_proxy) as libcurl reads it.
struct CORVANE_FETCH_EXPORT TFetchOptions {
    ///@{
    /// Until the connection stands, and for the whole transfer with redirects.
    /// Each must be positive: every fetch is bounded in time.
    std::chrono::milliseconds ConnectTimeout{std::chrono::seconds(10)};
    std::chrono::milliseconds Timeout{std::chrono::seconds(30)};
    ///@}
    /// More fail with "more than 5 redirects"; 0 follows none, a negative
    /// count is refused.
    long MaxRedirects = 5;
    /// Of the body after content decoding, so that a small compressed answer
    /// cannot grow without bound; at least 1.
    std::size_t MaxBytes = std::size_t{16} << 20;
    /// Sent as User-Agent; like the validators, it may hold no control
    /// character.
    std::string UserAgent = "corvane/" CORVANE_VERSION_STRING;
    /// A file of CA certificates (PEM) that TLS peers are verified against in
    /// place of the system's, for a private or self-signed CA; empty: the
    /// system's. Peers are verified either way.
    std::string CAFile;
    /// Sent as Accept when not empty (TPoller names the feed media types).
    std::string Accept;
    /// The content codings offered (Accept-Encoding) and decoded; "" offers
    /// every one this libcurl decodes (Debian's: deflate, gzip, br, zstd).
    std::string AcceptEncoding = "gzip, deflate";
    /// Keeps the connection open for the next fetch to the same server; off,
    /// every fetch opens and closes a connection of its own.
    bool ReuseConnections = false;
    ///@{
    /// The validators of the last fetch (TFetchResult::ETag, LastModified), sent
    /// as If-None-Match and If-Modified-Since when not empty.
    std::string ETag;
    std::string LastModified;
    ///@}
};

/// The answer of a successful fetch: a feed that was loaded, or "not modified".
struct CORVANE_FETCH_EXPORT TFetchResult {
    long Status = 0; ///< the HTTP status of the final response
    /// The server answered 304: the model was not touched.
    bool NotModified = false;
    /// After redirects.
    std::string URL;
    long Redirects = 0; ///< how many were followed
    /// Every redirect was 301 or 308: a poller should keep URL from now on.
    bool PermanentRedirect = false;
    ///@{
    /// Of the final response, as sent; empty when not sent, or when it holds
    /// a control character (see Warnings).
    std::string ETag;
    std::string LastModified;
    std::string ContentType;
    ///@}
    ///@{
    /// Cache-Control max-age, and Retry-After as a delay (an HTTP date is
    /// counted from now).
    std::optional<std::chrono::seconds> MaxAge;
    std::optional<std::chrono::seconds> RetryAfter;
    ///@}
    /// How long after the response's Date (or after now, without one) its
    /// Expires lies; zero for a date in the past or one that is no date.
    std::optional<std::chrono::seconds> Expires;
    /// Of the body after content decoding.
    std::size_t Bytes = 0;
    /// What the fetch read past: a header value received with a control
    /// character in it, which could not be sent back (an ETag or a
    /// Last-Modified) and is left empty above.
    std::vector<std::string> Warnings;
};

} // namespace corvane
