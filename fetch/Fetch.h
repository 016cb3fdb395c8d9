// Loading a feed from its http or https URL with libcurl.
//
//   corvane::TCorvane feed;
//   corvane::TFetchOptions options;
//   options.ETag = savedETag;                 // from the last fetch, if any
//   options.LastModified = savedLastModified;
//   const corvane::TFetchResult result = corvane::LoadFromURL(feed, url, options);
//   if (result.NotModified) ...               // the feed is as it was
//   if (result.PermanentRedirect) url = result.URL;
//   savedETag = result.ETag;
//   savedLastModified = result.LastModified;
#pragma once

#include <string>
#include <string_view>

#include <corvane/component/Corvane.h>
#include <corvane/fetch/FetchError.h>
#include <corvane/fetch/FetchExport.h>
#include <corvane/fetch/FetchOptions.h>

namespace corvane {

/// Fetches `url` and loads the answer into `feed` as LoadFromString does, the
/// charset of an XML Content-Type taking the place of an encoding declaration
/// the document lacks. A 304 answer returns NotModified and leaves the model
/// untouched; otherwise the feed's BaseURL becomes the final URL of the
/// fetch, for the relative URLs of an Atom or a JSON Feed document. EFetchError (any failed fetch: an error status, a transfer that
/// fails or exceeds a limit) is raised before the model is touched, so it
/// stays as it was; a body that arrived is then loaded with the component's
/// own guarantees: one that does not parse leaves the model as it was, a later
/// failure of the load leaves the new, partly filled model. Safe to call from
/// several threads at once for separate components. With libcurl 8.3.0 or
/// later each thread keeps one libcurl handle from fetch to fetch (freed when
/// the thread ends), with libcurl's caches of resolved names and TLS sessions;
/// with an older one each fetch takes a new handle. Every fetch opens and
/// closes a connection of its own.
CORVANE_FETCH_EXPORT TFetchResult LoadFromURL(TCorvane& feed, const std::string& url, const TFetchOptions& options = {});

/// The load step of LoadFromURL, for a body fetched by other means: `body` as
/// it arrived (after content decoding) and the Content-Type it came with.
CORVANE_FETCH_EXPORT void LoadFromHTTPBody(TCorvane& feed, std::string body, std::string_view contentType);

} // namespace corvane
