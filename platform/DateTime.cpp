#include <corvane/platform/DateTime.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <ctime>

#include <corvane/platform/Exceptions.h>
#include <corvane/platform/PlatformConst.h>

namespace corvane {

namespace {

// Day numbers of 1 January 0001 and 31 December 9999.
constexpr long long MinDay = -693593;
constexpr long long MaxDay = 2958465;
// Day number of 1 January 1970, the epoch of the system clock.
constexpr long long UnixEpochDay = 25569;

constexpr int MonthDays[2][12] = {{31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31},
                                  {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31}};

// Days since 1 January 1970 of a proleptic Gregorian date (valid for any year).
constexpr long long DaysFromCivil(long long y, unsigned m, unsigned d) noexcept
{
    // Years are counted from March, so January and February belong to the year before and the leap
    // day falls at the very end of a year.
    y -= m <= 2;
    // The adjustment makes the division round down for negative years, which keeps the year within
    // its 400-year era in 0..399.
    const long long era = (y >= 0 ? y : y - 399) / 400;
    const auto yoe = static_cast<unsigned>(y - era * 400);
    // Days since 1 March. The factor 153/5 reproduces the 31 and 30 day pattern: for 1 May, (153 *
    // 2 + 2) / 5 is 61, the days of March and April.
    const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // An era of 400 years has 146097 days; 719468 is the distance from 1 March of year 0 to 1
    // January 1970.
    return era * 146097 + static_cast<long long>(doe) - 719468;
}

void CivilFromDays(long long z, int& year, int& month, int& day) noexcept
{
    z += 719468;
    const long long era = (z >= 0 ? z : z - 146096) / 146097;
    const auto doe = static_cast<unsigned>(z - era * 146097);
    // Takes the leap days out before dividing by 365. Day 1460, the 29 February that ends the
    // fourth year, gives 1459 / 365 = 3; without the correction it would fall into the next year.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    const unsigned d = doy - (153 * mp + 2) / 5 + 1;
    // Month 0 of the March-based year is March, so 10 and 11 are January and February, for which
    // the next line adds the year back.
    const unsigned m = mp < 10 ? mp + 3 : mp - 9;
    year = static_cast<int>(static_cast<long long>(yoe) + era * 400 + (m <= 2));
    month = static_cast<int>(m);
    day = static_cast<int>(d);
}

// A value rounded to the millisecond and split into its day number and the
// milliseconds of its time of day.
struct TTimeStamp {
    long long Day;
    int MsOfDay;
};

TTimeStamp Split(TDateTime value)
{
    // The bound keeps the product well inside 64 bits before the exact check.
    if (!std::isfinite(value) || value < MinDay - 1 || value > MaxDay + 1) throw EConvertError(PlatformConst::MsgInvalidDate);
    // Rounding comes before the split, so a value a fraction of a millisecond before midnight
    // becomes 00:00 of the next day and never a time of 24:00.
    const long long ms = std::llround(value * static_cast<double>(MSecsPerDay));
    const long long day = ms / MSecsPerDay; // towards zero: the day of a negative value
    // The first test leaves a day of slack on either side; a value of MaxDay + 1 passes it and is
    // refused here.
    if (day < MinDay || day > MaxDay) throw EConvertError(PlatformConst::MsgInvalidDate);
    // For -1.25 the day is -1 and the absolute remainder 21600000 ms, which is 06:00.
    return {day, static_cast<int>(std::llabs(ms) % MSecsPerDay)};
}

void SplitMsOfDay(int ms, int& hour, int& min, int& sec, int& msec) noexcept
{
    msec = ms % 1000;
    ms /= 1000;
    sec = ms % 60;
    ms /= 60;
    min = ms % 60;
    hour = ms / 60;
}

} // namespace

bool IsLeapYear(int year) noexcept
{
    return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
}

int DaysInMonth(int year, int month) noexcept
{
    // Also guards the table index below.
    if (month < 1 || month > 12) return 0;
    return MonthDays[IsLeapYear(year) ? 1 : 0][month - 1];
}

bool IsValidDate(int year, int month, int day) noexcept
{
    return year >= 1 && year <= 9999 && month >= 1 && month <= 12 && day >= 1 && day <= DaysInMonth(year, month);
}

bool TryEncodeDate(int year, int month, int day, TDateTime& date) noexcept
{
    if (!IsValidDate(year, month, day)) return false;
    // Moves the count from the 1970 epoch to that of TDateTime: 1 January 1970 gives 25569 and 1
    // January 1900 gives 2.
    date = static_cast<TDateTime>(
        DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) + UnixEpochDay);
    return true;
}

TDateTime EncodeDate(int year, int month, int day)
{
    TDateTime date = 0;
    if (!TryEncodeDate(year, month, day, date)) throw EConvertError(PlatformConst::MsgInvalidDate);
    return date;
}

bool TryEncodeTime(int hour, int min, int sec, int msec, TDateTime& time) noexcept
{
    if (hour < 0 || hour > 23 || min < 0 || min > 59 || sec < 0 || sec > 59 || msec < 0 || msec > 999) return false;
    // At most 86399999, so the resulting fraction stays below 1 and cannot spill into the next
    // day.
    const long long ms = ((hour * 60LL + min) * 60 + sec) * 1000 + msec;
    time = static_cast<double>(ms) / static_cast<double>(MSecsPerDay);
    return true;
}

TDateTime EncodeTime(int hour, int min, int sec, int msec)
{
    TDateTime time = 0;
    if (!TryEncodeTime(hour, min, sec, msec, time)) throw EConvertError(PlatformConst::MsgInvalidTimeEncode);
    return time;
}

TDateTime ComposeDateTime(TDateTime date, TDateTime time) noexcept
{
    // Day -1 at 06:00 must be -1.25; adding would give -0.75, which decodes as day 0 at 18:00.
    return date < 0 ? date - time : date + time;
}

void DecodeDate(TDateTime value, int& year, int& month, int& day)
{
    CivilFromDays(Split(value).Day - UnixEpochDay, year, month, day);
}

void DecodeTime(TDateTime value, int& hour, int& min, int& sec, int& msec)
{
    SplitMsOfDay(Split(value).MsOfDay, hour, min, sec, msec);
}

void DecodeDateTime(TDateTime value, int& year, int& month, int& day, int& hour, int& min, int& sec, int& msec)
{
    const TTimeStamp ts = Split(value);
    CivilFromDays(ts.Day - UnixEpochDay, year, month, day);
    SplitMsOfDay(ts.MsOfDay, hour, min, sec, msec);
}

int DayOfWeek(TDateTime value)
{
    // 30 December 1899 (day 0) was a Saturday.
    const long long r = (Split(value).Day + 6) % 7;
    // The remainder of a negative number is negative, so it is lifted into 0..6 first. Day 0 gives
    // 6 + 1 = 7, Saturday, and day -7 gives -1, then 6, then also 7.
    return static_cast<int>(r < 0 ? r + 7 : r) + 1;
}

namespace {

// The offset of local time from UTC, valid for a stretch of UTC seconds. Every
// change of a zone's offset in use today falls on a quarter hour of UTC, so a
// cache that covers one quarter hour never straddles a change.
struct TUtcOffsetCache {
    // With From above Until, every time fails the range test, which forces the first lookup.
    std::int64_t From = 1;
    std::int64_t Until = 0; // empty until first use
    std::int64_t OffsetSeconds = 0;
};

constexpr std::int64_t OffsetCacheSeconds = 15 * 60;

thread_local TUtcOffsetCache UtcOffsetCache;

std::int64_t UtcOffsetAt(std::int64_t unixSeconds) noexcept
{
    TUtcOffsetCache& cache = UtcOffsetCache;
    if (unixSeconds < cache.From || unixSeconds >= cache.Until) {
        const auto seconds = static_cast<std::time_t>(unixSeconds);
        std::tm local{};
        // If the conversion fails, the offset counts as 0, and that answer is kept for the quarter
        // hour like any other.
        cache.OffsetSeconds = localtime_r(&seconds, &local) ? local.tm_gmtoff : 0;
        std::int64_t rem = unixSeconds % OffsetCacheSeconds;
        if (rem < 0) rem += OffsetCacheSeconds;
        // Aligns the range to a quarter hour: second 1000 is covered by 900 up to but not
        // including 1800. The correction above keeps this true for times before 1970.
        cache.From = unixSeconds - rem;
        cache.Until = cache.From + OffsetCacheSeconds;
    }
    return cache.OffsetSeconds;
}

struct THeldReading {
    bool Held = false;
    TDateTime Local = 0;
    TDateTime Utc = 0;
};

thread_local THeldReading HeldReading;

timespec ReadClock() noexcept
{
    timespec ts{};
    clock_gettime(CLOCK_REALTIME, &ts);
    return ts;
}

// The reading as a date-time, in local time or in UTC.
TDateTime FromClock(const timespec& ts, bool local) noexcept
{
    const std::int64_t seconds = static_cast<std::int64_t>(ts.tv_sec) + (local ? UtcOffsetAt(ts.tv_sec) : 0);
    const std::int64_t ms = seconds * 1000 + ts.tv_nsec / 1000000;
    std::int64_t day = ms / MSecsPerDay;
    std::int64_t msOfDay = ms % MSecsPerDay;
    if (msOfDay < 0) {
        msOfDay += MSecsPerDay;
        --day;
    }
    return static_cast<double>(day + UnixEpochDay) + static_cast<double>(msOfDay) / static_cast<double>(MSecsPerDay);
}

} // namespace

TDateTime Now() noexcept { return HeldReading.Held ? HeldReading.Local : FromClock(ReadClock(), true); }

TDateTime NowUTC() noexcept { return HeldReading.Held ? HeldReading.Utc : FromClock(ReadClock(), false); }

TClockReading::TClockReading() noexcept : Outermost_(!HeldReading.Held)
{
    if (Outermost_) {
        const timespec reading = ReadClock();
        HeldReading = {true, FromClock(reading, true), FromClock(reading, false)};
    }
}

TClockReading::~TClockReading()
{
    // Only the outermost object releases the reading, so it must outlive the nested ones and be
    // destroyed on the thread that made it. Afterwards Now reads the clock again.
    if (Outermost_) HeldReading = {};
}

} // namespace corvane
