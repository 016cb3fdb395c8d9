#include <corvane/fetch/HttpGet.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <memory>
#include <mutex>

#include <curl/curl.h>

#include <corvane/fetch/FetchConst.h>
#include <corvane/fetch/FetchError.h>
#include <corvane/fetch/ResponseHeaders.h>
#include <corvane/fetch/ThreadHandle.h>
#include <corvane/platform/Format.h>

namespace corvane::http {

// libcurl's global state must be set up once, before any handle, and never
// concurrently with anything else of libcurl.
void InitLibcurlOnce(const std::string& url)
{
    static std::once_flag once;
    // A throw from the lambda leaves the flag unset, so the next fetch tries the setup again.
    std::call_once(once, [&url] {
        if (curl_global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) throw EFetchError(url, FetchMsg::NoLibcurl);
    });
}

// Reaches both callbacks as their user pointer. OverCap records that OnBody stopped the transfer
// for size, which libcurl's write error alone would not tell.
struct TTransfer {
    CURL* Handle = nullptr;
    std::size_t MaxBytes = 0;
    TResponseHeaders Headers;
    std::string Body;
    bool OverCap = false;
};

namespace {

constexpr bool IsSuccess(long status) noexcept { return status >= 200 && status < 300; }

std::size_t OnHeader(char* data, std::size_t size, std::size_t count, void* user)
{
    static_cast<TTransfer*>(user)->Headers.Add(std::string_view(data, size * count));
    return size * count;
}

// Returning less than the length given makes libcurl end the transfer with a write error;
// FailureReason then finds the real cause in the status or in OverCap.
std::size_t OnBody(char* data, std::size_t size, std::size_t count, void* user)
{
    auto& t = *static_cast<TTransfer*>(user);
    const std::size_t length = size * count;
    // libcurl skips the bodies of the redirects it follows: anything here but
    // a success is an answer that is never read as a feed.
    if (!IsSuccess(t.Headers.Last().Status)) return 0;
    // Body never grows past MaxBytes, so the subtraction cannot wrap, whereas a sum of the two
    // lengths could. With a limit of 100 and 90 bytes held, 10 more fit and 11 do not.
    if (length > t.MaxBytes - t.Body.size()) {
        t.OverCap = true;
        return 0;
    }
    // Reserves once, before the first piece. The announced length is -1 when unknown and counts
    // the bytes as sent, so a compressed body may still outgrow it; the cap keeps a huge
    // announcement from reserving more than MaxBytes.
    if (t.Body.empty()) {
        curl_off_t announced = -1;
        if (curl_easy_getinfo(t.Handle, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &announced) == CURLE_OK && announced > 0)
            t.Body.reserve(std::min(static_cast<std::size_t>(announced), t.MaxBytes));
    }
    t.Body.append(data, length);
    return length;
}

std::string Seconds(std::chrono::milliseconds duration)
{
    return Format(FetchMsg::Seconds, static_cast<double>(duration.count()) / 1000.0);
}

std::string Size(std::size_t bytes)
{
    constexpr std::size_t KiB = 1024, MiB = KiB * 1024;
    // Zero is divisible by both units, so the lower bounds are what make it "0 bytes". 1.5 MiB is
    // no whole number of MiB and comes out as "1536 KiB".
    if (bytes >= MiB && bytes % MiB == 0) return Format(FetchMsg::MiB, bytes / MiB);
    if (bytes >= KiB && bytes % KiB == 0) return Format(FetchMsg::KiB, bytes / KiB);
    return Format(FetchMsg::Bytes, bytes);
}

// Header values go into the request verbatim: a line break would start a
// header of the caller's text.
void CheckHeaderValue(const std::string& url, const char* name, const std::string& value)
{
    if (HasControlCharacter(value)) throw EFetchError(url, Format(FetchMsg::UnsendableHeader, name));
}

// libcurl takes its limits as longs.
long AsLong(long long value) noexcept { return static_cast<long>(std::min<long long>(value, LONG_MAX)); }

TList RequestHeaders(const std::string& url, const TFetchOptions& options)
{
    TList list;
    const auto add = [&](const char* name, const std::string& value) {
        if (value.empty()) return;
        curl_slist* grown = curl_slist_append(list.get(), (std::string(name) + ": " + value).c_str());
        if (grown == nullptr) throw EFetchError(url, FetchMsg::OutOfMemory);
        (void)list.release();
        list.reset(grown);
    };
    add("Accept", options.Accept);
    add("If-None-Match", options.ETag);
    add("If-Modified-Since", options.LastModified);
    return list;
}

// A value handed back that could not be sent back is no validator: a poller
// would fail on every later fetch that sends it.
void DropUnsendable(std::string& value, const char* name, std::vector<std::string>& warnings)
{
    if (!HasControlCharacter(value)) return;
    value.clear();
    warnings.push_back(Format(FetchMsg::DroppedHeader, name));
}

std::string Scheme(std::string_view location)
{
    const std::size_t colon = location.find(':');
    const std::size_t slash = location.find('/');
    if (colon == std::string_view::npos || (slash != std::string_view::npos && slash < colon)) return {};
    std::string scheme(location.substr(0, colon));
    for (char& c : scheme)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return scheme;
}

// `head` is that of the response to the request that failed: empty when none came.
std::string FailureReason(const TFetchOptions& options, const TTransfer& t, const TResponseHead& head, CURLcode code,
                          const char* curlMessage)
{
    if (code == CURLE_TOO_MANY_REDIRECTS) return Format(FetchMsg::TooManyRedirects, options.MaxRedirects);
    if (code == CURLE_UNSUPPORTED_PROTOCOL && head.Status >= 300 && head.Status < 400) {
        const std::string scheme = Scheme(head.Location);
        if (!scheme.empty()) return Format(FetchMsg::RedirectedToScheme, scheme);
    }
    if (head.Status != 0 && !IsSuccess(head.Status) && head.Status != 304) {
        const std::string_view reason = head.Reason.empty() ? StandardReason(head.Status) : head.Reason;
        if (reason.empty()) return Format(FetchMsg::HttpStatus, head.Status);
        return Format(FetchMsg::HttpStatusReason, head.Status, std::string(reason));
    }
    if (t.OverCap || code == CURLE_FILESIZE_EXCEEDED) return Format(FetchMsg::LargerThan, Size(options.MaxBytes));
    if (code == CURLE_OPERATION_TIMEDOUT) {
        // A connection kept from an earlier transfer took no time to
        // connect; the request went out on it all the same.
        curl_off_t connected = 0, sent = 0;
        curl_easy_getinfo(t.Handle, CURLINFO_CONNECT_TIME_T, &connected);
        curl_easy_getinfo(t.Handle, CURLINFO_PRETRANSFER_TIME_T, &sent);
        // Whichever limit is the nearer one ran out.
        if (connected == 0 && sent == 0 && options.ConnectTimeout < options.Timeout)
            return Format(FetchMsg::NoConnection, Seconds(options.ConnectTimeout));
        return Format(FetchMsg::TimedOut, Seconds(options.Timeout));
    }
    return *curlMessage != '\0' ? curlMessage : curl_easy_strerror(code);
}

[[noreturn]] void ThrowFailure(const std::string& url, const TFetchOptions& options, const TTransfer& t, CURLcode code,
                               const char* curlMessage)
{
    const TResponseHead& head = t.Headers.Last();
    long redirects = 0;
    curl_easy_getinfo(t.Handle, CURLINFO_REDIRECT_COUNT, &redirects);
    // libcurl counts a redirect once it sets out to follow it: a hop after
    // the last response that failed before its answer (no connection, a
    // certificate refused, the time up) is one the heads do not show, and
    // the redirect before it no reason of the failure.
    const bool toOtherScheme = code == CURLE_UNSUPPORTED_PROTOCOL && head.Status >= 300 && head.Status < 400 &&
                               !Scheme(head.Location).empty();
    const bool lastHopUnanswered = redirects > 0 && t.Headers.Count() <= static_cast<std::size_t>(redirects) &&
                                   code != CURLE_TOO_MANY_REDIRECTS && !toOtherScheme;
    if (!lastHopUnanswered) {
        // The body of an error answer, or one past the cap, is refused by
        // OnBody, which libcurl reports as its own write error: that is no
        // cause of the failure.
        const bool refusedBody = code == CURLE_WRITE_ERROR && (t.OverCap || (head.Status != 0 && !IsSuccess(head.Status)));
        const int reported = !refusedBody ? code : t.OverCap ? CURLE_FILESIZE_EXCEEDED
                                                             : CURLE_OK;
        throw EFetchError(url, FailureReason(options, t, head, code, curlMessage), head.Status, reported, head.RetryAfter);
    }
    const char* hop = nullptr;
    curl_easy_getinfo(t.Handle, CURLINFO_EFFECTIVE_URL, &hop);
    const std::string reason = FailureReason(options, t, {}, code, curlMessage);
    throw EFetchError(url, Format(FetchMsg::AfterRedirect, reason, std::string(hop != nullptr ? hop : "")), 0, code);
}

} // namespace

void CheckOptions(const std::string& url, const TFetchOptions& options)
{
    if (options.ConnectTimeout.count() <= 0) throw EFetchError(url, Format(FetchMsg::NotPositive, "ConnectTimeout"));
    if (options.Timeout.count() <= 0) throw EFetchError(url, Format(FetchMsg::NotPositive, "Timeout"));
    if (options.MaxRedirects < 0) throw EFetchError(url, Format(FetchMsg::Negative, "MaxRedirects"));
    if (options.MaxBytes == 0) throw EFetchError(url, Format(FetchMsg::NotPositive, "MaxBytes"));
    CheckHeaderValue(url, "User-Agent", options.UserAgent);
    CheckHeaderValue(url, "Accept", options.Accept);
    CheckHeaderValue(url, "Accept-Encoding", options.AcceptEncoding);
    CheckHeaderValue(url, "If-None-Match", options.ETag);
    CheckHeaderValue(url, "If-Modified-Since", options.LastModified);
    if (options.CAFile.find('\0') != std::string::npos) throw EFetchError(url, Format(FetchMsg::NulInFileName, "CAFile"));
}

THttpTransfer::THttpTransfer() = default;
THttpTransfer::~THttpTransfer() = default;

void THttpTransfer::Prepare(CURL* h, const std::string& url, const TFetchOptions& options)
{
    CheckOptions(url, options);
    InitLibcurlOnce(url);
    URL_ = url;
    Options_ = options;
    Headers_ = RequestHeaders(url, options);
    t_ = std::make_unique<TTransfer>();
    t_->Handle = h;
    t_->MaxBytes = options.MaxBytes;
    std::fill(std::begin(CurlMessage_), std::end(CurlMessage_), '\0');
    const auto Set = [&](CURLoption option, auto value) {
        if (curl_easy_setopt(h, option, value) != CURLE_OK) throw EFetchError(url, FetchMsg::OptionRefused);
    };

    Set(CURLOPT_URL, URL_.c_str());
    Set(CURLOPT_PROTOCOLS_STR, "http,https");
    Set(CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    Set(CURLOPT_FOLLOWLOCATION, 1L);
    Set(CURLOPT_MAXREDIRS, options.MaxRedirects);
    Set(CURLOPT_CONNECTTIMEOUT_MS, AsLong(options.ConnectTimeout.count()));
    Set(CURLOPT_TIMEOUT_MS, AsLong(options.Timeout.count()));
    // Stops at once when the length is announced; OnBody counts the rest.
    Set(CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(std::min<std::uint64_t>(options.MaxBytes, INT64_MAX)));
    Set(CURLOPT_USERAGENT, Options_.UserAgent.c_str());
    // "" offers every coding this libcurl decodes.
    Set(CURLOPT_ACCEPT_ENCODING, Options_.AcceptEncoding.c_str());
    Set(CURLOPT_SSL_VERIFYPEER, 1L);
    Set(CURLOPT_SSL_VERIFYHOST, 2L);
    if (!options.CAFile.empty()) Set(CURLOPT_CAINFO, options.CAFile.c_str());
    // Timeouts by signal would break in threaded programs.
    Set(CURLOPT_NOSIGNAL, 1L);
    // A proxy's "200 Connection established" is no response of the server.
    Set(CURLOPT_SUPPRESS_CONNECT_HEADERS, 1L);
    // A handle kept beyond the call must not keep its connection, unless the
    // caller shares connections among its transfers on purpose.
    Set(CURLOPT_FORBID_REUSE, options.ReuseConnections ? 0L : 1L);
    Set(CURLOPT_HTTPHEADER, Headers_.get());
    Set(CURLOPT_HEADERFUNCTION, &OnHeader);
    Set(CURLOPT_HEADERDATA, t_.get());
    Set(CURLOPT_WRITEFUNCTION, &OnBody);
    Set(CURLOPT_WRITEDATA, t_.get());
    Set(CURLOPT_ERRORBUFFER, CurlMessage_);
}

THttpResponse THttpTransfer::Finish(CURLcode code)
{
    const TTransfer& t = *t_;
    CURL* h = t.Handle;
    const std::string& url = URL_;
    const TFetchOptions& options = Options_;
    const long status = t.Headers.Last().Status;
    if (code != CURLE_OK || (!IsSuccess(status) && status != 304)) ThrowFailure(url, options, t, code, CurlMessage_);
    // Nothing was asked to be compared: "not modified" would leave a caller
    // without the feed and without a cause.
    if (status == 304 && options.ETag.empty() && options.LastModified.empty())
        throw EFetchError(url, FetchMsg::NotModifiedUnasked, status, 0, t.Headers.Last().RetryAfter);

    THttpResponse response;
    TFetchResult& r = response.Result;
    const TResponseHead& head = t.Headers.Last();
    r.Status = status;
    r.NotModified = status == 304;
    const char* effective = nullptr;
    if (curl_easy_getinfo(h, CURLINFO_EFFECTIVE_URL, &effective) == CURLE_OK && effective != nullptr) r.URL = effective;
    curl_easy_getinfo(h, CURLINFO_REDIRECT_COUNT, &r.Redirects);
    r.PermanentRedirect = t.Headers.PermanentRedirects(r.Redirects);
    r.ETag = head.ETag;
    r.LastModified = head.LastModified;
    r.ContentType = head.ContentType;
    DropUnsendable(r.ETag, "ETag", r.Warnings);
    DropUnsendable(r.LastModified, "Last-Modified", r.Warnings);
    DropUnsendable(r.ContentType, "Content-Type", r.Warnings);
    r.MaxAge = head.MaxAge;
    r.RetryAfter = head.RetryAfter;
    r.Expires = head.Expires;
    r.Bytes = t.Body.size();
    response.Body = std::move(t_->Body);
    return response;
}

THttpResponse HttpGet(const std::string& url, const TFetchOptions& options)
{
    CheckOptions(url, options);
    InitLibcurlOnce(url);
    const TLentHandle easy;
    if (!easy) throw EFetchError(url, FetchMsg::NoHandle);
    THttpTransfer transfer;
    transfer.Prepare(easy.get(), url, options);
    return transfer.Finish(curl_easy_perform(easy.get()));
}

} // namespace corvane::http
