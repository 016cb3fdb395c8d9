// Reading integers and times of day from text, independent of any locale.
#pragma once

#include <cstdint>
#include <string_view>

#include <corvane/platform/DateTime.h>

namespace corvane {

// Equal texts when ASCII letters are compared without their case.
constexpr bool EqualsIgnoringAsciiCase(std::string_view a, std::string_view b) noexcept
{
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
        if (x != y) return false;
    }
    return true;
}

// The value of a hexadecimal digit in either case, -1 for any other character.
constexpr int HexValue(char c) noexcept
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// An optional sign followed by decimal digits, within 32 bits; nothing else,
// not even surrounding blanks.
bool TryStrToInt(std::string_view text, std::int32_t& value) noexcept;
// EConvertError "'text' is not a valid integer value" when TryStrToInt fails.
std::int32_t StrToInt(std::string_view text);

// An hour, optionally ":" minutes, optionally ":" seconds, optionally "."
// milliseconds, each a run of decimal digits, with an optional "AM" or "PM"
// (any case) before or after the numbers. With a marker the hour is 1..12 and
// 12 counts as 0; the hour is at most 23, minutes and seconds at most 59,
// milliseconds at most 999. The result is the fraction of a day.
bool TryStrToTime(std::string_view text, TDateTime& time) noexcept;
// EConvertError "'text' is not a valid time" when TryStrToTime fails.
TDateTime StrToTime(std::string_view text);

} // namespace corvane
