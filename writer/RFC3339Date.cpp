/*
 * Builds date texts from zero-padded fields. RFC3339Text writes the decoded clock fields unshifted
 * and lets RFC3339Offset turn the zone into the suffix. RFC3339Now instead turns the system clock
 * into a day count for FormatW3CDateTime.
 */
#include <corvane/writer/RFC3339Date.h>

#include <chrono>

#include <corvane/model/W3CDateTime.h>
#include <corvane/model/ZoneOffset.h>
#include <corvane/platform/DateTime.h>

namespace corvane {

namespace {

constexpr std::string_view UnknownOffset = "-00:00";

// Fills from the last digit back, so 7 with a count of 2 gives 07. The value must not be negative,
// and count is at most 4, the buffer's size.
void AppendDigits(std::string& out, int value, int count)
{
    char digits[4];
    for (int i = count - 1; i >= 0; --i) {
        digits[i] = static_cast<char>('0' + value % 10);
        value /= 10;
    }
    out.append(digits, static_cast<std::size_t>(count));
}

} // namespace

std::string RFC3339Offset(std::string_view zone)
{
    const std::optional<std::chrono::minutes> offset = TimeZoneOffset(zone);
    // Offsets of a day or more count as unknown, which keeps the hours within two digits.
    if (!offset || offset->count() <= -24 * 60 || offset->count() >= 24 * 60) return std::string(UnknownOffset);
    if (offset->count() == 0) return "Z";
    // The sign is written apart because AppendDigits needs a non-negative value: -330 becomes 330,
    // then 5 and 30, giving -05:30.
    const int minutes = static_cast<int>(offset->count() < 0 ? -offset->count() : offset->count());
    std::string out(1, offset->count() < 0 ? '-' : '+');
    AppendDigits(out, minutes / 60, 2);
    out += ':';
    AppendDigits(out, minutes % 60, 2);
    return out;
}

std::string RFC3339Text(const TRFC822DateTime& date)
{
    int year = 0, month = 0, day = 0, hour = 0, min = 0, sec = 0, msec = 0;
    DecodeDateTime(date.DateTime(), year, month, day, hour, min, sec, msec);
    std::string out;
    out.reserve(25);
    AppendDigits(out, year, 4);
    out += '-';
    AppendDigits(out, month, 2);
    out += '-';
    AppendDigits(out, day, 2);
    out += 'T';
    AppendDigits(out, hour, 2);
    out += ':';
    AppendDigits(out, min, 2);
    out += ':';
    AppendDigits(out, sec, 2);
    out += RFC3339Offset(date.TimeZone());
    return out;
}

std::string RFC3339Now()
{
    using namespace std::chrono;
    const auto since = duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
    // Days since 30 December 1899, whole seconds.
    constexpr double UnixEpoch = 25569.0;
    // Dividing as double keeps the time of day as the fraction.
    return FormatW3CDateTime(UnixEpoch + static_cast<double>(since) / SecsPerDay);
}

} // namespace corvane
