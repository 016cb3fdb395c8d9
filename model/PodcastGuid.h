// The podcast:guid of the Podcasting 2.0 namespace: the identity a show gets
// from its feed URL once and keeps from host to host.
#pragma once

#include <string>
#include <string_view>

#include <corvane/platform/CorvaneExport.h>

namespace corvane {

/// The podcast:guid a show at `feedURL` is given: the UUID version 5 of the
/// URL without its scheme ("https://") and trailing slashes, under the
/// namespace's own UUID ead4c236-bf58-58c6-a2c6-a6b28d128cb6, in lower case:
/// "https://podnews.net/rss" gives 9b024349-ccf0-5f69-a609-6b82873eab3c.
CORVANE_EXPORT std::string PodcastGuidForFeedURL(std::string_view feedURL);

} // namespace corvane
