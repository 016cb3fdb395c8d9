// The whole model of a loaded feed as one JSON document: what `corvane dump`
// prints. The shape is documented in the manual page and kept stable: members
// are only ever added.
#pragma once

#include <string>

#include <nlohmann/json.hpp>

#include <corvane/component/Corvane.h>

namespace corvane::tool {

// What is known of the input beside its model.
struct TDumpSource {
    std::string Input;    // the name findings give it
    std::string Encoding; // as found in its bytes; "" when unknown (a URL)
};

// Every channel and item field, null where the feed did not have it;
// required texts as stored, blank ones empty, never their placeholders;
// dates as written and as RFC 3339 UTC; every kept extension with its
// attributes, text and children; the namespaces they use; the findings.
nlohmann::ordered_json DumpJson(const TCorvane& feed, const TDumpSource& source);

// An instant as RFC 3339 in UTC, "2003-04-07T19:46:03Z" (".250Z" with
// milliseconds).
std::string RFC3339UTC(std::chrono::sys_time<std::chrono::milliseconds> instant);

} // namespace corvane::tool
