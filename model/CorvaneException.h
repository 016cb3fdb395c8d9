// The exception the reader raises for a missing required element.
#pragma once

#include <corvane/platform/Exceptions.h>

namespace corvane {

/// Raised by the reader when a document lacks an element the feed requires:
/// "Required Field Missing. Field: " and a path, "title" for a channel child or
/// "parent -> child" for a nested one ("enclosure -> url", "item -> title").
CORVANE_DECLARE_EXCEPTION(TCorvaneException, Exception);

} // namespace corvane
