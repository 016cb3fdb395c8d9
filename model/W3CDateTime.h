// Date-times in the W3C profile of ISO 8601 (W3C-DTF), as Dublin Core and
// Atom write them: YYYY, YYYY-MM, YYYY-MM-DD, or a date with Thh:mm,
// Thh:mm:ss or Thh:mm:ss.s and a zone (Z, +hh:mm or -hh:mm).
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include <corvane/platform/CorvaneExport.h>
#include <corvane/platform/DateTime.h>

namespace corvane {

/// The moment in UTC, or nothing for a text that is not W3C-DTF.
CORVANE_EXPORT std::optional<TDateTime> ParseW3CDateTime(std::string_view text);
/// "YYYY-MM-DDThh:mm:ssZ" of a moment in UTC; EConvertError outside years 1..9999.
CORVANE_EXPORT std::string FormatW3CDateTime(TDateTime utc);

} // namespace corvane
