#include <corvane/fetch/HttpGet.h>

#include <algorithm>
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
    std::call_once(once, [&url] {
        if (curl_global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) throw EFetchError(url, FetchMsg::NoLibcurl);
    });
}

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

std::size_t OnBody(char* data, std::size_t size, std::size_t count, void* user)
{
    auto& t = *static_cast<TTransfer*>(user);
    const std::size_t length = size * count;
    // libcurl skips the bodies of the redirects it follows: anything here but
    // a success is an answer that is never read as a feed.
    if (!IsSuccess(t.Headers.Last().Status)) return 0;
    if (length > t.MaxBytes - t.Body.size()) {
        t.OverCap = true;
        return 0;
    }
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
    if (bytes >= MiB && bytes % MiB == 0) return Format(FetchMsg::MiB, bytes / MiB);
    if (bytes >= KiB && bytes % KiB == 0) return Format(FetchMsg::KiB, bytes / KiB);
    return Format(FetchMsg::Bytes, bytes);
}

// Header values go into the request verbatim: a line break would start a
// header of the caller's text.
void CheckHeaderValue(const std::string& url, const char* name, const std::string& value)
{
    for (const char c : value)
        if ((static_cast<unsigned char>(c) < 0x20 && c != '\t') || c == 0x7F)
            throw EFetchError(url, Format(FetchMsg::UnsendableHeader, name));
}

TList RequestHeaders(const std::string& url, const TFetchOptions& options)
{
    TList list;
    const auto add = [&](const char* name, const std::string& value) {
        if (value.empty()) return;
        CheckHeaderValue(url, name, value);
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

std::string FailureReason(const TFetchOptions& options, const TTransfer& t, CURLcode code, const char* curlMessage)
{
    const TResponseHead& head = t.Headers.Last();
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
        curl_off_t connected = 0;
        curl_easy_getinfo(t.Handle, CURLINFO_CONNECT_TIME_T, &connected);
        if (connected == 0) return Format(FetchMsg::NoConnection, Seconds(options.ConnectTimeout));
        return Format(FetchMsg::TimedOut, Seconds(options.Timeout));
    }
    return *curlMessage != '\0' ? curlMessage : curl_easy_strerror(code);
}

} // namespace

void THttpTransfer::Prepare(CURL* h, const std::string& url, const TFetchOptions& options)
{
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
    Set(CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(options.ConnectTimeout.count()));
    Set(CURLOPT_TIMEOUT_MS, static_cast<long>(options.Timeout.count()));
    // Stops at once when the length is announced; OnBody counts the rest.
    Set(CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(std::min<std::uint64_t>(options.MaxBytes, INT64_MAX)));
    Set(CURLOPT_USERAGENT, Options_.UserAgent.c_str());
    // "" offers every encoding this libcurl decodes.
    Set(CURLOPT_ACCEPT_ENCODING, Options_.AcceptEncoding.c_str());
    Set(CURLOPT_SSL_VERIFYPEER, 1L);
    Set(CURLOPT_SSL_VERIFYHOST, 2L);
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

THttpTransfer::THttpTransfer() = default;
THttpTransfer::~THttpTransfer() = default;

THttpResponse THttpTransfer::Finish(CURLcode code)
{
    TTransfer& t = *t_;
    CURL* h = t.Handle;
    const long status = t.Headers.Last().Status;
    if (code != CURLE_OK || (!IsSuccess(status) && status != 304))
        throw EFetchError(URL_, FailureReason(Options_, t, code, CurlMessage_), status, code,
                          t.Headers.Last().RetryAfter);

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
    r.MaxAge = head.MaxAge;
    r.RetryAfter = head.RetryAfter;
    r.Expires = head.Expires;
    r.Bytes = t.Body.size();
    response.Body = std::move(t.Body);
    return response;
}

THttpResponse HttpGet(const std::string& url, const TFetchOptions& options)
{
    InitLibcurlOnce(url);
    const TLentHandle easy;
    if (!easy) throw EFetchError(url, FetchMsg::NoHandle);
    THttpTransfer transfer;
    transfer.Prepare(easy.get(), url, options);
    return transfer.Finish(curl_easy_perform(easy.get()));
}

} // namespace corvane::http
