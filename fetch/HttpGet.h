// One HTTP(S) GET under TFetchOptions with libcurl: the body bytes and what
// the response said about them. Each thread uses a handle of its own, and
// each call its own connection, so calls from separate threads do not meet.
#pragma once

#include <string>

#include <corvane/fetch/FetchOptions.h>

namespace corvane::http {

struct THttpResponse {
    TFetchResult Result;
    std::string Body; // empty for "not modified"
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
