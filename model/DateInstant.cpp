// A date-time of the feed as the instant it names: its clock time with the
// offset of its zone applied.
#include <array>
#include <chrono>
#include <optional>
#include <string_view>
#include <utility>

#include <corvane/model/RFC822DateTime.h>
#include <corvane/model/ZoneOffset.h>
#include <corvane/platform/Exceptions.h>
#include <corvane/platform/PlatformConst.h>
#include <corvane/platform/TextConv.h>

namespace corvane {

namespace {

using namespace std::chrono;

// Whole hours east of UTC. The table also takes "UTC", which is not among the zones RFC 822 names.
constexpr std::array<std::pair<std::string_view, int>, 12> NamedZoneHours = {{
    {"UT", 0},
    {"GMT", 0},
    {"UTC", 0},
    {"Z", 0},
    {"EST", -5},
    {"EDT", -4},
    {"CST", -6},
    {"CDT", -5},
    {"MST", -7},
    {"MDT", -6},
    {"PST", -8},
    {"PDT", -7},
}};

bool IsAsciiDigit(char c) noexcept { return c >= '0' && c <= '9'; }
bool IsAsciiLetter(char c) noexcept { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// The offset of a zone the date is known to be in; UTC for any other.
minutes OffsetOrUTC(std::string_view zone) noexcept { return TimeZoneOffset(zone).value_or(minutes(0)); }

} // namespace

// Tries a signed four-digit offset, then the table, then a single letter. Anything else gives
// nullopt, an empty zone and "+05:30" (six characters) included, so a caller can tell an unknown
// zone from one at UTC.
std::optional<minutes> TimeZoneOffset(std::string_view zone) noexcept
{
    if (zone.size() == 5 && (zone[0] == '+' || zone[0] == '-') && IsAsciiDigit(zone[1]) && IsAsciiDigit(zone[2]) &&
        IsAsciiDigit(zone[3]) && IsAsciiDigit(zone[4])) {
        const int hh = (zone[1] - '0') * 10 + (zone[2] - '0');
        const int mm = (zone[3] - '0') * 10 + (zone[4] - '0');
        if (mm > 59) return std::nullopt;
        const minutes offset(hh * 60 + mm);
        // The sign applies to hours and minutes together: "-0330" gives 3 * 60 + 30 = 210,
        // returned as -210.
        return zone[0] == '-' ? -offset : offset;
    }
    for (const auto& [name, hours] : NamedZoneHours)
        if (EqualsIgnoringAsciiCase(zone, name)) return minutes(hours * 60);
    // Every military letter but J counts as UTC, whatever its nominal offset: "A" gives 0, not an
    // hour.
    if (zone.size() == 1 && IsAsciiLetter(zone[0]) && zone[0] != 'J' && zone[0] != 'j') return minutes(0);
    return std::nullopt;
}

// Local time minus offset: 10:00 in "EST" is 10:00 + 5 h = 15:00 UTC.
sys_time<milliseconds> TRFC822DateTime::UTCTime() const
{
    int year, month, day, hour, minute, second, msec;
    DecodeDateTime(DateTime_, year, month, day, hour, minute, second, msec);
    // The local ints hide the chrono names, so the year type is spelled in full.
    const sys_days date{std::chrono::year(year) / month / day};
    return date + hours(hour) + minutes(minute) + seconds(second) + milliseconds(msec) - OffsetOrUTC(TimeZone_);
}

// The inverse of UTCTime: the zone stays and the clock time is fitted to it. Both range checks
// throw before the stored value changes.
void TRFC822DateTime::SetUTCTime(sys_time<milliseconds> instant)
{
    // Far outside years 1..9999 the clock time itself could overflow.
    constexpr sys_days Earliest{std::chrono::year(0) / 1 / 1}, Latest{std::chrono::year(10001) / 1 / 1};
    // The bounds are wider than years 1..9999 because the zone can still move the clock into
    // range: 20:00 on the last day of year 0 is 01:00 on 1 January of year 1 in "+0500".
    if (instant < Earliest || instant > Latest) throw EConvertError(PlatformConst::MsgInvalidDate);
    const sys_time<milliseconds> clock = instant + OffsetOrUTC(TimeZone_);
    // floor rounds down before 1970 too, so the time of day is never negative: -1 ms becomes the
    // day before at 23:59:59.999.
    const sys_days days = floor<std::chrono::days>(clock);
    const year_month_day date(days);
    if (!date.ok() || int(date.year()) < 1 || int(date.year()) > 9999) throw EConvertError(PlatformConst::MsgInvalidDate);
    const hh_mm_ss<milliseconds> time(clock - days);
    SetDateTime(ComposeDateTime(EncodeDate(int(date.year()), unsigned(date.month()), unsigned(date.day())),
                                EncodeTime(int(time.hours().count()), int(time.minutes().count()),
                                           int(time.seconds().count()), int(time.subseconds().count()))));
}

} // namespace corvane
