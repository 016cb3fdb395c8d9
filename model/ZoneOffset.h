// How far the zones of RFC 822 dates lie from UTC.
#pragma once

#include <chrono>
#include <optional>
#include <string_view>

#include <corvane/platform/CorvaneExport.h>

namespace corvane {

/// The offset from UTC of a zone text as a feed writes it: +hhmm or -hhmm;
/// UT, GMT, UTC and Z (0); the North American zones EST, EDT, CST, CDT, MST,
/// MDT, PST and PDT; and a single military letter, which RFC 2822 has taken
/// as UTC since RFC 822 got their signs wrong. Names are matched in any letter
/// case. Nothing for any other text ("CEST", "SAST", ""): its offset is not
/// known.
CORVANE_EXPORT std::optional<std::chrono::minutes> TimeZoneOffset(std::string_view zone) noexcept;

} // namespace corvane
