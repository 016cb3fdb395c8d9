#include "fetch/FetchError.h"

namespace corvane {

EFetchError::EFetchError(std::string url, std::string reason, long status, int curlCode,
                         std::optional<std::chrono::seconds> retryAfter)
    : Exception("Cannot fetch " + url + ": " + reason),
      URL_(std::move(url)),
      Reason_(std::move(reason)),
      Status_(status),
      CurlCode_(curlCode),
      RetryAfter_(retryAfter)
{
}

} // namespace corvane
