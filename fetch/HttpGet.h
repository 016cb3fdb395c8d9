// One HTTP(S) GET under TFetchOptions with libcurl: the body bytes and what
// the response said about them. Each thread uses a handle of its own, and
// each call its own connection, so calls from separate threads do not meet.
#pragma once

#include <memory>
#include <string>

#include <curl/curl.h>

#include <corvane/fetch/FetchOptions.h>

namespace corvane::http {

struct THttpResponse {
    TFetchResult Result;
    std::string Body; // empty for "not modified"
};

struct TListCleanup {
    void operator()(curl_slist* list) const noexcept { curl_slist_free_all(list); }
};
using TList = std::unique_ptr<curl_slist, TListCleanup>;

// Sets up libcurl's global state on the first call; raises EFetchError (for
// `url`) when it cannot.
void InitLibcurlOnce(const std::string& url);

struct TTransfer;

// One GET on a handle the caller drives, with curl_easy_perform or a multi
// handle: Prepare sets every option of the handle (the headers, the limits,
// the callbacks into this object, which must stay in place until Finish);
// Finish judges the transfer once libcurl reports its CURLcode.
class THttpTransfer {
public:
    THttpTransfer();
    ~THttpTransfer();
    THttpTransfer(const THttpTransfer&) = delete;
    THttpTransfer& operator=(const THttpTransfer&) = delete;

    // Raises EFetchError for validators that cannot be sent and options
    // libcurl refuses.
    void Prepare(CURL* handle, const std::string& url, const TFetchOptions& options);
    // As HttpGet returns or raises.
    THttpResponse Finish(CURLcode code);

private:
    std::string URL_;
    TFetchOptions Options_;
    TList Headers_;
    std::unique_ptr<TTransfer> t_;
    char CurlMessage_[CURL_ERROR_SIZE] = {};
};

// Returns a 2xx answer with its body, or a 304 (Result.NotModified). Raises
// EFetchError for everything else: an error status (whose body is not even
// read), a transfer that fails, times out or exceeds MaxBytes, too many
// redirects, a redirect to a scheme other than http or https, a 304 to a
// request that sent no validators, options that CheckOptions refuses.
THttpResponse HttpGet(const std::string& url, const TFetchOptions& options);

// Raises EFetchError, naming the option, for options that no fetch of `url`
// may run with: a time limit that is not positive (libcurl takes zero as
// none), a negative redirect limit (libcurl's "any number"), a cap of zero
// bytes, a header value to send that holds a control character. HttpGet
// checks them first.
void CheckOptions(const std::string& url, const TFetchOptions& options);

} // namespace corvane::http
