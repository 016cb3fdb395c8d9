/*
 * Builds a fetch failure's message and keeps its parts for callers.
 */
#include <corvane/fetch/FetchError.h>

#include <corvane/fetch/FetchConst.h>
#include <corvane/platform/Format.h>

namespace corvane {

// The base is initialised before the members, so Format reads url and reason before they are moved
// from.
EFetchError::EFetchError(std::string url, std::string reason, long status, int curlCode,
                         std::optional<std::chrono::seconds> retryAfter)
    : Exception(Format(FetchMsg::MsgCannotFetch, url, reason)),
      URL_(std::move(url)),
      Reason_(std::move(reason)),
      Status_(status),
      CurlCode_(curlCode),
      RetryAfter_(retryAfter)
{
}

} // namespace corvane
