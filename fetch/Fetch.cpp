#include <corvane/fetch/Fetch.h>

#include <corvane/fetch/BodyCharset.h>
#include <corvane/fetch/HttpGet.h>

namespace corvane {

void LoadFromHTTPBody(TCorvane& feed, std::string body, std::string_view contentType)
{
    // A JSON Feed is UTF-8 whatever the charset says: the load reads it so.
    feed.LoadFromString(body, http::XmlCharset(contentType));
}

TFetchResult LoadFromURL(TCorvane& feed, const std::string& url, const TFetchOptions& options)
{
    http::THttpResponse response = http::HttpGet(url, options);
    if (response.Result.NotModified) return std::move(response.Result);
    // Relative URLs in the document are relative to where it came from, after the redirects.
    feed.SetBaseURL(response.Result.URL.empty() ? url : response.Result.URL);
    LoadFromHTTPBody(feed, std::move(response.Body), response.Result.ContentType);
    return std::move(response.Result);
}

} // namespace corvane
