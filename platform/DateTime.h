// Date-times as the class library counts them: days since 30 December 1899
// 00:00, the fraction being the time of day. For a negative value the integer
// part (towards zero) is the day and the absolute value of the fraction is the
// time, so -1.25 is 29 December 1899 06:00.
#pragma once

#include <corvane/platform/CorvaneExport.h>

namespace corvane {

/// The value a TRFC822DateTime holds; it is stored with a form as this number
/// (37718.8236522338 is 7 April 2003 19:46:03).
using TDateTime = double;

/// The parts of a day, for arithmetic on TDateTime.
///@{
inline constexpr double HoursPerDay = 24;
inline constexpr double MinsPerDay = 24 * 60;
inline constexpr double SecsPerDay = 24 * 60 * 60;
inline constexpr long long MSecsPerDay = 24LL * 60 * 60 * 1000;
///@}

/// The valid calendar: years 1 to 9999 of the proleptic Gregorian calendar.
CORVANE_EXPORT bool IsLeapYear(int year) noexcept;
CORVANE_EXPORT int DaysInMonth(int year, int month) noexcept; ///< 0 for a month outside 1..12
/// A year 1..9999, a month 1..12 and a day of that month.
CORVANE_EXPORT bool IsValidDate(int year, int month, int day) noexcept;

/// The day number of a calendar date; EConvertError "Invalid argument to date
/// encode" when the date is not valid.
CORVANE_EXPORT TDateTime EncodeDate(int year, int month, int day);
/// The same without raising: false for an invalid date, date left untouched.
CORVANE_EXPORT bool TryEncodeDate(int year, int month, int day, TDateTime& date) noexcept;

/// The fraction of a day of a time (hour 0..23, minutes and seconds 0..59,
/// milliseconds 0..999); EConvertError "Invalid argument to time encode"
/// otherwise.
CORVANE_EXPORT TDateTime EncodeTime(int hour, int min, int sec, int msec);
/// The same without raising: false for a value out of range, time left untouched.
CORVANE_EXPORT bool TryEncodeTime(int hour, int min, int sec, int msec, TDateTime& time) noexcept;

/// A day number and a time of day joined by the sign convention above: the time
/// is subtracted from a negative day so that the day survives.
CORVANE_EXPORT TDateTime ComposeDateTime(TDateTime date, TDateTime time) noexcept;

/// The value is first rounded to the nearest millisecond, so the date, the time
/// and the day of the week of one value always agree with one another. A value
/// that is not finite or lies outside years 1..9999 fails with EConvertError
/// "Invalid argument to date encode": whatever is decoded can be encoded again.
///@{
CORVANE_EXPORT void DecodeDate(TDateTime value, int& year, int& month, int& day);
CORVANE_EXPORT void DecodeTime(TDateTime value, int& hour, int& min, int& sec, int& msec);
CORVANE_EXPORT void DecodeDateTime(TDateTime value, int& year, int& month, int& day, int& hour, int& min, int& sec, int& msec);
///@}
/// 1 = Sunday .. 7 = Saturday.
CORVANE_EXPORT int DayOfWeek(TDateTime value);

/// The local wall-clock time, to the millisecond. Cheap enough to call for every
/// object created: the offset from UTC is cached per thread.
CORVANE_EXPORT TDateTime Now() noexcept;
/// The same in UTC, whatever the machine's time zone.
CORVANE_EXPORT TDateTime NowUTC() noexcept;

/// While one lives on a thread, Now() and NowUTC() on that thread answer the time read
/// when the outermost of them was made: the many dates that one load creates
/// then carry one moment, for one clock read.
class CORVANE_EXPORT TClockReading {
public:
    TClockReading() noexcept;
    ~TClockReading();
    TClockReading(const TClockReading&) = delete;
    TClockReading& operator=(const TClockReading&) = delete;

private:
    bool Outermost_;
};

} // namespace corvane
