/*
 * Tests the conversions between calendar fields, texts and TDateTime, and the clock behind Now. A
 * TDateTime is a double that counts days from 30 December 1899, with the time of day as its
 * fraction. The Try functions report failure by returning false, while their counterparts throw
 * EConvertError, and the tables check both on the same inputs. The clock tests compare Now with
 * the system clock, hold it with TClockReading, change the process's time zone for a moment and
 * run the conversions on several threads.
 */
#include <gtest/gtest.h>

#include <chrono>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <iomanip>
#include <limits>
#include <string>
#include <thread>
#include <vector>

#include <corvane/model/CorvaneTypes.h>
#include <corvane/platform/DateTime.h>
#include <corvane/platform/Exceptions.h>
#include <corvane/platform/PlatformConst.h>
#include <corvane/platform/TextConv.h>

using namespace corvane;

namespace {

// One millisecond as a fraction of a day: 24 * 60 * 60 * 1000 = 86400000.
constexpr double OneMs = 1.0 / 86400000.0;

// Returns the message of the EConvertError that the call throws. When nothing is thrown, the
// marker text equals none of the expected messages, so the caller's comparison fails and shows
// why. An exception of another type is not caught here.
std::string ConvertMessage(auto&& call)
{
    try {
        call();
    } catch (const EConvertError& e) {
        return e.Message();
    }
    return "<no EConvertError>";
}

// "'text' tail", built without operator+ (which trips a false -Wrestrict in GCC 12).
std::string QuotedMessage(const char* text, const char* tail)
{
    // The string starts as one quote character, and the pieces are appended in place: "7:" with "
    // is not a valid time" gives "'7:' is not a valid time".
    std::string s(1, '\'');
    s.append(text).append(1, '\'').append(tail);
    return s;
}

} // namespace

TEST(DateTime, EncodeDateKnownDaysAndCalendarRules)
{
    struct Case {
        int y, m, d;
        bool valid;
        // Read only when the date is valid; the zeros in the other rows are filler.
        double days;
    };
    // The rows cover both limits of the calendar, years 1 and 9999, and the century rule: 2000
    // divides by 400 and has a 29 February, while 1900 and 2100 do not. Day 0 is 30 December 1899,
    // so 1 January 1900 is day 2 and 29 December 1899 is day -1.
    const Case cases[] = {
        {1899, 12, 30, true, 0},
        {1900, 1, 1, true, 2},
        {2003, 4, 7, true, 37718},
        {1, 1, 1, true, -693593},
        {9999, 12, 31, true, 2958465},
        {2000, 2, 29, true, 36585},
        {2004, 2, 29, true, 38046},
        {1899, 12, 29, true, -1},
        {1900, 2, 29, false, 0},
        {2100, 2, 29, false, 0},
        {2003, 2, 29, false, 0},
        {2003, 4, 31, false, 0},
        {2003, 4, 0, false, 0},
        {2003, 0, 1, false, 0},
        {2003, 13, 1, false, 0},
        {0, 12, 31, false, 0},
        {10000, 1, 1, false, 0},
        {-1, 1, 1, false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.y << "-" << c.m << "-" << c.d);
        // A marker that is no row's result, so an output written by a failed call would show.
        TDateTime out = -12345;
        EXPECT_EQ(TryEncodeDate(c.y, c.m, c.d, out), c.valid);
        if (c.valid) {
            // Whole days of this size are exact in a double, so plain equality is right here.
            EXPECT_EQ(out, c.days);
            EXPECT_EQ(EncodeDate(c.y, c.m, c.d), c.days);
        } else {
            EXPECT_EQ(out, -12345) << "a failed try leaves its output alone";
            EXPECT_EQ(ConvertMessage([&] { EncodeDate(c.y, c.m, c.d); }), PlatformConst::MsgInvalidDate);
        }
    }
}

// Every day of years 1..9999, decoded, is the next calendar date after the
// previous one, and encodes back to itself.
TEST(DateTime, DecodeWalksTheWholeCalendar)
{
    // The expected date is carried along by hand beside the day number. DaysInMonth decides when a
    // month ends, so the walk also ties that function to DecodeDate.
    int y = 1, m = 1, d = 1;
    // Both ends are included: 2958465 + 693593 + 1 = 3652059 days.
    for (long long day = -693593; day <= 2958465; ++day) {
        int dy = 0, dm = 0, dd = 0;
        DecodeDate(static_cast<double>(day), dy, dm, dd);
        // FAIL leaves the test at the first mismatch. Going on would repeat the same shift for the
        // days that follow.
        if (dy != y || dm != m || dd != d) {
            FAIL() << "day " << day << " decoded as " << dy << "-" << dm << "-" << dd << ", expected " << y << "-" << m
                   << "-" << d;
        }
        ASSERT_EQ(EncodeDate(dy, dm, dd), static_cast<double>(day));
        // After 28 February 2003, d becomes 29, which exceeds 28, so the walk moves to 1 March. In
        // 2004 the limit is 29 and the walk stays in February for one more day.
        if (++d > DaysInMonth(y, m)) {
            d = 1;
            if (++m > 12) {
                m = 1;
                ++y;
            }
        }
    }
}

TEST(DateTime, DecodeRoundsToTheMillisecondAndFollowsTheSignConvention)
{
    struct Case {
        double value;
        // dow counts from Sunday as 1 to Saturday as 7: 7 April 2003, a Monday, is 2.
        int y, m, d, h, n, s, ms, dow;
    };
    // In the second row the fraction .8236522338 times 86400000 gives about 71163553 ms, which is
    // 19:46:03.553. The last row shows that the lower limit applies to the whole day: -693593.75
    // is smaller than -693593, yet means 18:00 on the first day.
    const Case cases[] = {
        {0, 1899, 12, 30, 0, 0, 0, 0, 7},
        {37718.8236522338, 2003, 4, 7, 19, 46, 3, 553, 2},
        {-693593, 1, 1, 1, 0, 0, 0, 0, 2},
        {2958465 + 86399999 * OneMs, 9999, 12, 31, 23, 59, 59, 999, 6},
        // 0.6 ms before midnight rounds up into the next day.
        {37718 + 86399999.6 * OneMs, 2003, 4, 8, 0, 0, 0, 0, 3},
        {37718 + 1000.4 * OneMs, 2003, 4, 7, 0, 0, 1, 0, 2},
        // Negative values: the day towards zero, the time from the absolute fraction.
        {-1.25, 1899, 12, 29, 6, 0, 0, 0, 6},
        {-0.5, 1899, 12, 30, 12, 0, 0, 0, 7},
        {-693593.75, 1, 1, 1, 18, 0, 0, 0, 2},
    };
    for (const auto& c : cases) {
        // Seventeen digits tell any two doubles apart, which matters for rows that differ by less
        // than a millisecond.
        SCOPED_TRACE(testing::Message() << std::setprecision(17) << c.value);
        int y, m, d, h, n, s, ms;
        DecodeDateTime(c.value, y, m, d, h, n, s, ms);
        EXPECT_EQ((std::vector<int>{y, m, d, h, n, s, ms}), (std::vector<int>{c.y, c.m, c.d, c.h, c.n, c.s, c.ms}));
        int y2, m2, d2, h2, n2, s2, ms2;
        // The separate functions must round just as the combined one does. For 37718 plus
        // 86399999.6 ms both have to carry: a date still on 7 April beside a time of 00:00 would
        // be a whole day off.
        DecodeDate(c.value, y2, m2, d2);
        DecodeTime(c.value, h2, n2, s2, ms2);
        EXPECT_EQ((std::vector<int>{y2, m2, d2, h2, n2, s2, ms2}), (std::vector<int>{y, m, d, h, n, s, ms}));
        EXPECT_EQ(DayOfWeek(c.value), c.dow);
    }
}

TEST(DateTime, ComposeKeepsTheDayOfNegativeDates)
{
    // A plain sum would give -1 + 0.25 = -0.75, which decodes as 18:00 on 30 December. For a
    // negative day the time has to be taken away instead: -1 - 0.25 = -1.25.
    EXPECT_EQ(ComposeDateTime(EncodeDate(1899, 12, 29), EncodeTime(6, 0, 0, 0)), -1.25);
    EXPECT_EQ(ComposeDateTime(EncodeDate(2003, 4, 7), EncodeTime(12, 0, 0, 0)), 37718.5);
    EXPECT_EQ(ComposeDateTime(0, 0.25), 0.25);
}

TEST(DateTime, ValuesOutsideTheCalendarFailToDecode)
{
    // The finite values sit just outside the calendar or far from it. The one at 86399999.6 ms
    // lies on the last day, but rounding to the millisecond would carry it into year 10000.
    // Converting NaN, an infinity or 1e300 to an integer is undefined in C++, so such values must
    // be refused while they are still doubles.
    const double bad[] = {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
                          -std::numeric_limits<double>::infinity(), 2958466.0, 2958465 + 86399999.6 * OneMs,
                          -693594.0, 1e300, -1e300};
    for (const double v : bad) {
        SCOPED_TRACE(v);
        int a, b, c, d;
        EXPECT_EQ(ConvertMessage([&] { DecodeDate(v, a, b, c); }), PlatformConst::MsgInvalidDate);
        EXPECT_EQ(ConvertMessage([&] { DecodeTime(v, a, b, c, d); }), PlatformConst::MsgInvalidDate);
        EXPECT_EQ(ConvertMessage([&] { DayOfWeek(v); }), PlatformConst::MsgInvalidDate);
    }
}

TEST(DateTime, EncodeTimeBounds)
{
    EXPECT_EQ(EncodeTime(0, 0, 0, 0), 0);
    EXPECT_EQ(EncodeTime(12, 0, 0, 0), 0.5);
    EXPECT_DOUBLE_EQ(EncodeTime(23, 59, 59, 999), 86399999 * OneMs);
    // One field at a time is one step out of range. Hour 24 is refused as well, not read as the
    // end of the day.
    const int bad[][4] = {{24, 0, 0, 0}, {0, 60, 0, 0}, {0, 0, 60, 0}, {0, 0, 0, 1000}, {-1, 0, 0, 0}, {0, 0, 0, -1}};
    for (const auto& t : bad) {
        TDateTime out = 0;
        EXPECT_FALSE(TryEncodeTime(t[0], t[1], t[2], t[3], out));
        EXPECT_THROW(EncodeTime(t[0], t[1], t[2], t[3]), EConvertError);
    }
}

TEST(TextConv, TimeOfDayForms)
{
    struct Case {
        const char* text;
        int h, n, s, ms;
    };
    // Fields left out count as zero, and an AM or PM mark may stand at either end in any case.
    // Twelve is special: 12:00AM is hour 0 and 12:30PM stays 12. The digits after the dot are a
    // number of milliseconds, not a decimal fraction, so "19:46:03.5" means 5 ms and not 500.
    const Case valid[] = {
        {"19:46:03", 19, 46, 3, 0},
        {"19:46", 19, 46, 0, 0},
        {"7", 7, 0, 0, 0},
        {"7:46:03PM", 19, 46, 3, 0},
        {"7:46:03pm", 19, 46, 3, 0},
        {"PM7:46:03", 19, 46, 3, 0},
        {"7:46aM", 7, 46, 0, 0},
        {"12:00AM", 0, 0, 0, 0},
        {"am12:30", 0, 30, 0, 0},
        {"12:30PM", 12, 30, 0, 0},
        {"23:59:59.999", 23, 59, 59, 999},
        {"19:46:03.5", 19, 46, 3, 5},
        {"007:05", 7, 5, 0, 0},
        {"0:0:0.0", 0, 0, 0, 0},
    };
    for (const auto& c : valid) {
        SCOPED_TRACE(c.text);
        TDateTime t = -1;
        ASSERT_TRUE(TryStrToTime(c.text, t));
        EXPECT_DOUBLE_EQ(t, EncodeTime(c.h, c.n, c.s, c.ms));
        EXPECT_DOUBLE_EQ(StrToTime(c.text), t);
    }
    // With a mark the hour must be 1 to 12, so "0PM" and "13PM" fail. Blanks, signs, half a mark
    // and empty fields are refused, and a dot is accepted only after the seconds.
    const char* invalid[] = {"", "25:00:00", "24:00", "12:60", "12:00:60", "1:00:00.1000",
                             "0PM", "13PM", "0:30am", "7:46:03 PM", "AM7PM", "7:",
                             "7::", ":30", "7.30", "7:30.5", "7:30:00.", "x",
                             "7:30:00Z", "+7", "-7", "A7", "7P", "99999999999999:00",
                             "7:30:00:00", " 7", "7 "};
    for (const char* text : invalid) {
        SCOPED_TRACE(text);
        TDateTime t = -1;
        EXPECT_FALSE(TryStrToTime(text, t));
        EXPECT_EQ(t, -1);
        EXPECT_EQ(ConvertMessage([&] { StrToTime(text); }), QuotedMessage(text, " is not a valid time"));
    }
}

TEST(TextConv, IntegerForms)
{
    struct Case {
        const char* text;
        std::int32_t value;
    };
    // Both limits of the 32-bit range are accepted. Leading zeros do not count towards the size,
    // so twenty digits that amount to 42 still fit.
    const Case valid[] = {{"0", 0}, {"+5", 5}, {"-5", -5}, {"007", 7}, {"2147483647", INT32_MAX}, {"-2147483648", INT32_MIN}, {"-0", 0}, {"00000000000000000042", 42}};
    for (const auto& c : valid) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(StrToInt(c.text), c.value);
    }
    // The texts one step past the limits must fail instead of wrapping round. The one with twenty
    // nines is too large even for 64 bits. The last text is U+0661, a digit in Unicode but not in
    // ASCII.
    const char* invalid[] = {"", "+", "-", "2147483648", "-2147483649", "99999999999999999999",
                             " 5", "5 ", "0x10", "$10", "1e3", "1.0",
                             "+-1", "--1", "\xd9\xa1"};
    for (const char* text : invalid) {
        SCOPED_TRACE(text);
        std::int32_t v = 77;
        EXPECT_FALSE(TryStrToInt(text, v));
        EXPECT_EQ(v, 77);
        EXPECT_EQ(ConvertMessage([&] { StrToInt(text); }), QuotedMessage(text, " is not a valid integer value"));
    }
}

namespace {

// The local time of the system clock computed the slow, obvious way.
double SlowLocalNow()
{
    timespec ts{};
    clock_gettime(CLOCK_REALTIME, &ts);
    std::tm local{};
    localtime_r(&ts.tv_sec, &local);
    // struct tm counts years from 1900 and months from 0, hence the two corrections. The
    // nanoseconds are cut down to whole milliseconds.
    return EncodeDate(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday) +
           EncodeTime(local.tm_hour, local.tm_min, local.tm_sec, static_cast<int>(ts.tv_nsec / 1000000));
}

} // namespace

TEST(DateTime, NowIsTheLocalWallClock)
{
    const double before = SlowLocalNow();
    const double now = Now();
    const double after = SlowLocalNow();
    // The slow readings before and after enclose Now. The margin of one millisecond allows for the
    // part that the slow clock cuts off and for rounding in the double.
    EXPECT_GE(now, before - OneMs);
    EXPECT_LE(now, after + OneMs);
}

// Within a reading (the outermost one counts) Now() stands still on its
// thread and only there; afterwards it follows the clock again.
TEST(DateTime, AClockReadingHoldsNowOnItsThread)
{
    double held = 0, inner = 0, other = 0;
    {
        const TClockReading reading;
        held = Now();
        // Without the reading the clock would move on during this sleep, and the comparisons with
        // held would fail.
        std::this_thread::sleep_for(std::chrono::milliseconds(3));
        {
            const TClockReading nested;
            inner = Now();
        }
        // The nested reading has ended by now, and that must not release the outer one.
        EXPECT_EQ(Now(), held);
        std::thread([&] { other = Now(); }).join();
    }
    EXPECT_EQ(inner, held);
    // The other thread reads the clock after the sleep and without a reading of its own, so it has
    // to be later than the held value.
    EXPECT_GT(other, held);
    EXPECT_GT(Now(), held);
}

// A fixed zone of +05:30 set before a thread starts is seen by that thread's
// clock; half-hour offsets must survive the cache.
TEST(DateTime, NowAppliesTheZoneOffset)
{
    const char* old = std::getenv("TZ");
    // The value is copied because the call to setenv may invalidate the pointer from getenv.
    const std::string saved = old ? old : "";
    // POSIX gives the offset as what must be added to local time to reach UTC, so -5:30 stands for
    // a zone east of Greenwich, at +05:30.
    setenv("TZ", "XST-5:30", 1);
    tzset();
    double local = 0, utc = 0;
    std::thread([&] {
        timespec ts{};
        clock_gettime(CLOCK_REALTIME, &ts);
        // Day 25569 is 1 January 1970, the start of Unix time. Dividing by 86400 turns seconds
        // into days.
        utc = 25569.0 + (static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) / 1e9) / 86400.0;
        // The thread is joined before the old zone is put back, so it cannot see the environment
        // change under it.
        local = Now();
    }).join();
    if (old) setenv("TZ", saved.c_str(), 1);
    else unsetenv("TZ");
    tzset();
    // 5.5 hours are about 0.229 days. Two seconds of tolerance cover the delay between the two
    // clock readings.
    EXPECT_NEAR(local - utc, 5.5 / 24.0, 2.0 / 86400.0);
}

// Separate threads converting dates, times and codes share nothing mutable
// (run under ThreadSanitizer by the thread build).
TEST(DateTimeThreads, ConversionsOnManyThreads)
{
    std::vector<std::thread> threads;
    // One counter per thread: a thread writes only its own element, and the totals are read after
    // the joins, so no lock is needed.
    std::vector<int> failures(8, 0);
    for (int t = 0; t < 8; ++t) {
        threads.emplace_back([t, &failures] {
            for (int i = 0; i < 2000; ++i) {
                const double now = Now();
                // Day 40000 falls in July 2009, so a smaller value means a broken reading of the
                // clock.
                if (!(now > 40000)) ++failures[t];
                TRFC822DateTime date;
                date.SetRFC822Text("Mon, 07 Apr 2003 19:46:03 SAST");
                if (date.RFC822Text() != "Mon, 07 Apr 2003 19:46:03 SAST") ++failures[t];
                if (StrToTime("7:46:03PM") != EncodeTime(19, 46, 3, 0)) ++failures[t];
                if (StrToInt("-42") != -42) ++failures[t];
                if (LanguageFromCode("en-za") != langEN_ZA) ++failures[t];
            }
        });
    }
    for (auto& th : threads) th.join();
    for (int t = 0; t < 8; ++t) EXPECT_EQ(failures[t], 0) << "thread " << t;
}
