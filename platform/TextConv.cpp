/*
 * Parses integers and times of day strictly, so that a text with anything left over is refused.
 * The Try functions answer with a bool, and StrToInt and StrToTime wrap them and turn false into
 * EConvertError. For times, ScanMarker and ScanNumber share one position that each moves past what
 * it accepts, and the parse succeeds only if that position ends at the end of the text.
 */
#include <corvane/platform/TextConv.h>

#include <string>

#include <corvane/platform/Exceptions.h>
#include <corvane/platform/Format.h>
#include <corvane/platform/PlatformConst.h>

namespace corvane {

namespace {

constexpr bool IsDigit(char c) noexcept { return c >= '0' && c <= '9'; }
constexpr char AsciiUpper(char c) noexcept { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// A run of at least one digit at text[pos]. Long runs saturate, so that they
// fail the range checks instead of wrapping.
bool ScanNumber(std::string_view text, std::size_t& pos, int& value) noexcept
{
    constexpr int Saturated = 1000000;
    const std::size_t start = pos;
    value = 0;
    while (pos < text.size() && IsDigit(text[pos])) {
        // A value below 1000000 may gain one more digit, so the result never exceeds 9999999,
        // while pos still passes the whole run.
        if (value < Saturated) value = value * 10 + (text[pos] - '0');
        ++pos;
    }
    return pos > start;
}

enum class TMarker { None,
                     Am,
                     Pm };

TMarker ScanMarker(std::string_view text, std::size_t& pos) noexcept
{
    // pos is at most text.size(), so the subtraction cannot wrap. When there is no marker pos
    // stays where it was.
    if (text.size() - pos < 2 || AsciiUpper(text[pos + 1]) != 'M') return TMarker::None;
    const char c = AsciiUpper(text[pos]);
    if (c != PlatformConst::TimeAm[0] && c != PlatformConst::TimePm[0]) return TMarker::None;
    pos += 2;
    return c == PlatformConst::TimeAm[0] ? TMarker::Am : TMarker::Pm;
}

} // namespace

bool TryStrToInt(std::string_view text, std::int32_t& value) noexcept
{
    std::size_t pos = 0;
    bool negative = false;
    if (!text.empty() && (text[0] == '+' || text[0] == '-')) {
        negative = text[0] == '-';
        pos = 1;
    }
    // Refuses an empty text and a lone sign.
    if (pos == text.size()) return false;
    // Accumulated as a negative number, whose range includes INT32_MIN.
    constexpr std::int64_t Limit = 2147483648LL;
    std::int64_t magnitude = 0;
    for (; pos < text.size(); ++pos) {
        if (!IsDigit(text[pos])) return false;
        magnitude = magnitude * 10 + (text[pos] - '0');
        // Testing after each digit keeps magnitude at or below 21474836489, so a text of any
        // length cannot overflow 64 bits.
        if (magnitude > Limit) return false;
    }
    // "-2147483648" passes, "2147483648" does not.
    if (!negative && magnitude == Limit) return false;
    value = static_cast<std::int32_t>(negative ? -magnitude : magnitude);
    return true;
}

std::int32_t StrToInt(std::string_view text)
{
    std::int32_t value = 0;
    if (!TryStrToInt(text, value)) throw EConvertError(Format(PlatformConst::MsgInvalidInteger, std::string(text)));
    return value;
}

bool TryStrToTime(std::string_view text, TDateTime& time) noexcept
{
    std::size_t pos = 0;
    TMarker marker = ScanMarker(text, pos);
    int hour = 0, min = 0, sec = 0, msec = 0;
    if (!ScanNumber(text, pos, hour)) return false;
    if (pos < text.size() && text[pos] == ':') {
        ++pos;
        if (!ScanNumber(text, pos, min)) return false;
        if (pos < text.size() && text[pos] == ':') {
            ++pos;
            if (!ScanNumber(text, pos, sec)) return false;
            if (pos < text.size() && text[pos] == '.') {
                ++pos;
                // The digits are a count of milliseconds, not a decimal fraction: ".5" means 5 ms.
                if (!ScanNumber(text, pos, msec)) return false;
            }
        }
    }
    // After a leading marker a second one is not scanned, so "AM5PM" fails the next check.
    if (marker == TMarker::None) marker = ScanMarker(text, pos);
    if (pos != text.size()) return false;
    if (marker != TMarker::None) {
        if (hour < 1 || hour > 12) return false;
        // 12AM becomes 0, 12PM becomes 12 and 1PM becomes 13.
        if (hour == 12) hour = 0;
        if (marker == TMarker::Pm) hour += 12;
    }
    return TryEncodeTime(hour, min, sec, msec, time);
}

TDateTime StrToTime(std::string_view text)
{
    TDateTime time = 0;
    if (!TryStrToTime(text, time)) throw EConvertError(Format(PlatformConst::MsgInvalidTime, std::string(text)));
    return time;
}

} // namespace corvane
