#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <string>
#include <vector>

#include <corvane/model/CorvaneTypes.h>
#include <corvane/platform/DateTime.h>
#include <corvane/platform/Exceptions.h>
#include <corvane/platform/PlatformConst.h>

using namespace corvane;

namespace {

// Time parts left out count as zero, so At(2003, 4, 7, 19, 46) stands for 19:46:00.000 on that
// day.
double At(int y, int m, int d, int h = 0, int n = 0, int s = 0, int ms = 0)
{
    return ComposeDateTime(EncodeDate(y, m, d), EncodeTime(h, n, s, ms));
}

std::string TextOf(double value, std::string zone = "GMT")
{
    TRFC822DateTime date;
    date.SetDateTime(value);
    date.SetTimeZone(std::move(zone));
    return date.RFC822Text();
}

} // namespace

TEST(RFC822DateTime, FreshObjectAndFlags)
{
    const double before = NowUTC();
    TRFC822DateTime date;
    const double after = NowUTC();
    EXPECT_EQ(date.TimeZone(), "GMT");
    EXPECT_GE(date.DateTime(), before);
    EXPECT_LE(date.DateTime(), after);
    EXPECT_FALSE(date.Modified());

    date.SetTimeZone("GMT");
    EXPECT_FALSE(date.Modified()) << "the zone it holds changes nothing";
    date.SetTimeZone("gmt");
    EXPECT_TRUE(date.Modified()) << "the zone compares case-sensitively";

    // Setting the instant it holds (a fresh date holds "now") is a setting all the same.
    TRFC822DateTime now;
    now.SetDateTime(now.DateTime());
    EXPECT_TRUE(now.Modified());

    TRFC822DateTime other;
    other.SetDateTime(37718.5);
    EXPECT_TRUE(other.Modified());
    other.SetDateTime(other.DateTime() + 1);
    EXPECT_TRUE(other.Modified()) << "nothing lowers the flag";
}

TEST(RFC822DateTime, TextForm)
{
    struct Case {
        double value;
        const char* zone;
        const char* text;
    };
    // In the first case the fraction .8236522338 of 86400 seconds is 71163.553, or 19:46:03.553,
    // and the text ends in 03. The third case is 86399999.6 ms into the day, which rounds to
    // 86400000, a full day, so the date moves on to 1 January. Before day zero the fraction still
    // counts forward from midnight: 29 Dec 1899 06:00 is -1.25, not -0.75. An empty zone leaves
    // the separating space at the end.
    const Case cases[] = {
        {37718.8236522338, "SAST", "Mon, 07 Apr 2003 19:46:03 SAST"},
        // Milliseconds are dropped, never rounded into the seconds ...
        {At(2003, 4, 7, 19, 46, 3, 999), "GMT", "Mon, 07 Apr 2003 19:46:03 GMT"},
        // ... but the value is first rounded to the millisecond.
        {At(2003, 12, 31) + 86399999.6 / 86400000.0, "GMT", "Thu, 01 Jan 2004 00:00:00 GMT"},
        {At(1, 1, 1), "GMT", "Mon, 01 Jan 0001 00:00:00 GMT"},
        {At(9999, 12, 31, 23, 59, 59), "GMT", "Fri, 31 Dec 9999 23:59:59 GMT"},
        {At(1899, 12, 29, 6), "UT", "Fri, 29 Dec 1899 06:00:00 UT"},
        {At(2024, 2, 29, 9, 5, 7), "+0200", "Thu, 29 Feb 2024 09:05:07 +0200"},
        {At(2003, 9, 14, 1), "", "Sun, 14 Sep 2003 01:00:00 "},
        {At(1999, 6, 5, 23), "A B", "Sat, 05 Jun 1999 23:00:00 A B"},
    };
    for (const auto& c : cases) EXPECT_EQ(TextOf(c.value, c.zone), c.text);
}

// Such a value has no text that could be read back, so writing one fails.
TEST(RFC822DateTime, TextFormOfValuesOutsideTheCalendarFails)
{
    // The last two values are the first day past each end of the calendar: 1 Jan 10000 and the day
    // before 1 Jan 0001.
    for (const double v : {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
                           At(9999, 12, 31) + 1, At(1, 1, 1) - 1}) {
        try {
            TextOf(v);
            ADD_FAILURE() << v << " gave a text";
        } catch (const EConvertError& e) {
            EXPECT_STREQ(e.what(), PlatformConst::MsgInvalidDate);
        }
    }
}

TEST(RFC822DateTime, ParseAcceptedTexts)
{
    struct Case {
        const char* text;
        double value;
        const char* zone;
    };
    const Case cases[] = {
        {"Mon, 07 Apr 2003 19:46:03 SAST", At(2003, 4, 7, 19, 46, 3), "SAST"},
        {"Xyz, 07 Apr 2003 19:46:03 GMT", At(2003, 4, 7, 19, 46, 3), "GMT"}, // day word never examined
        {"Mon, 7 Apr 2003 19:46 GMT", At(2003, 4, 7, 19, 46), "GMT"},
        {"Mon, 07 Apr 2003 7:46:03PM GMT", At(2003, 4, 7, 19, 46, 3), "GMT"},
        {"Mon, 07 Apr 2003 19:46:03.250 GMT", At(2003, 4, 7, 19, 46, 3, 250), "GMT"},
        {"Mon, 07 Apr 2003 19:46:03 +0200", At(2003, 4, 7, 19, 46, 3), "+0200"}, // no shift
        {"Mon, 07 Apr 2003 19:46:03 ", At(2003, 4, 7, 19, 46, 3), ""},
        // RFC 822's linear white space and comments, as %e and mail software write them.
        {"Wed,  1 Feb 2006 10:27:25 -0500", At(2006, 2, 1, 10, 27, 25), "-0500"},
        {"Mon,\t07 Apr 2003\r\n 19:46:03   GMT", At(2003, 4, 7, 19, 46, 3), "GMT"},
        {"\n  Mon, 07 Apr 2003 19:46:03 GMT \n", At(2003, 4, 7, 19, 46, 3), "GMT"},
        {"Mon, 07 Apr 2003 19:46:03 GMT (Greenwich (mean) time)", At(2003, 4, 7, 19, 46, 3), "GMT"},
        {"Mon, 07(the \\) seventh)Apr 2003 19:46:03 EST", At(2003, 4, 7, 19, 46, 3), "EST"},
        {"Fri, 29 Dec 1899 06:00:00 GMT", -1.25, "GMT"},
        {"Mon, 01 Jan 0001 00:00:00 GMT", At(1, 1, 1), "GMT"},
        // Month names in any case, short or long.
        {"Mon, 07 apr 2003 19:46:03 GMT", At(2003, 4, 7, 19, 46, 3), "GMT"},
        {"Mon, 07 APR 2003 19:46:03 GMT", At(2003, 4, 7, 19, 46, 3), "GMT"},
        {"Mon, 07 April 2003 19:46:03 GMT", At(2003, 4, 7, 19, 46, 3), "GMT"},
        {"Sun, 14 sEPTEMBER 2003 01:00:00 GMT", At(2003, 9, 14, 1), "GMT"},
        {"Wed, 31 Dec 2003 00:00:00 GMT", At(2003, 12, 31), "GMT"},
        {"Wed, 31 december 2003 00:00:00 GMT", At(2003, 12, 31), "GMT"},
        // Short years.
        {"Mon, 07 Apr 03 19:46:03 GMT", At(2003, 4, 7, 19, 46, 3), "GMT"},
        {"Mon, 07 Apr 3 19:46:03 GMT", At(3, 4, 7, 19, 46, 3), "GMT"}, // one digit: as written
        {"Mon, 07 Apr 9 00:00 GMT", At(9, 4, 7), "GMT"},
        {"Mon, 07 Apr 00 00:00 GMT", At(2000, 4, 7), "GMT"},
        {"Mon, 07 Apr 49 00:00 GMT", At(2049, 4, 7), "GMT"},
        {"Mon, 07 Apr 50 00:00 GMT", At(1950, 4, 7), "GMT"},
        {"Mon, 07 Apr 99 00:00 GMT", At(1999, 4, 7), "GMT"},
        {"Mon, 07 Apr +03 00:00 GMT", At(2003, 4, 7), "GMT"},
        {"Mon, 07 Apr 103 00:00 GMT", At(2003, 4, 7), "GMT"},
        {"Mon, 07 Apr 003 00:00 GMT", At(1903, 4, 7), "GMT"},
        {"Mon, 07 Apr 0003 00:00 GMT", At(3, 4, 7), "GMT"},
        // The day of the week and the seconds are optional; a date that
        // starts with a number has no day word.
        {"01 Dec 2003 10:00:00 GMT", At(2003, 12, 1, 10), "GMT"},
        {"1 Dec 2003 10:00 GMT", At(2003, 12, 1, 10), "GMT"},
        {"Mon, 01 Dec 2003 10:00 EST", At(2003, 12, 1, 10), "EST"},
        // The zones of the grammar are kept as written.
        {"01 Dec 03 10:00 UT", At(2003, 12, 1, 10), "UT"},
        {"01 Dec 2003 10:00 EDT", At(2003, 12, 1, 10), "EDT"},
        {"01 Dec 2003 10:00 CST", At(2003, 12, 1, 10), "CST"},
        {"01 Dec 2003 10:00 CDT", At(2003, 12, 1, 10), "CDT"},
        {"01 Dec 2003 10:00 MST", At(2003, 12, 1, 10), "MST"},
        {"01 Dec 2003 10:00 MDT", At(2003, 12, 1, 10), "MDT"},
        {"01 Dec 2003 10:00 PST", At(2003, 12, 1, 10), "PST"},
        {"01 Dec 2003 10:00 PDT", At(2003, 12, 1, 10), "PDT"},
        {"01 Dec 2003 10:00 Z", At(2003, 12, 1, 10), "Z"},
        {"01 Dec 2003 10:00 A", At(2003, 12, 1, 10), "A"},
        {"01 Dec 2003 10:00 -0830", At(2003, 12, 1, 10), "-0830"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        TRFC822DateTime date;
        date.SetRFC822Text(c.text);
        EXPECT_DOUBLE_EQ(date.DateTime(), c.value);
        EXPECT_EQ(date.TimeZone(), c.zone);
        EXPECT_TRUE(date.Modified());
    }
}

TEST(RFC822DateTime, ParseFailuresInTheirOrder)
{
    struct Case {
        const char* text;
        const char* message;
        const char* zone; // the zone is taken before anything can fail
    };
    const Case cases[] = {
        {"", "'' is not a valid time", ""},
        {"Mon, 07 Apr 2003 25:00:00 GMT", "'25:00:00' is not a valid time", "GMT"},
        {"NoSpacesAtAll", "'NoSpacesAtAll' is not a valid time", "NoSpacesAtAll"},
        // Without a zone the seconds are taken for one and the year for the time.
        {"Mon, 07 Apr 2003 19:46:03", "'2003' is not a valid time", "19:46:03"},
        {"Mon, 07 Apr XX 19:46:03 GMT", "'XX' is not a valid integer value", "GMT"},
        // Without the day-of-week word the date must start with its day.
        {"Apr 07 2003 19:46:03 GMT", "'' is not a valid month name", "GMT"},
        {"07 Apr 2003 GMT", "'2003' is not a valid time", "GMT"},
        {"07 Apr 19:46:03 GMT", "'Apr' is not a valid integer value", "GMT"},
        {"Mon, 07 Foo 2003 19:46:03 GMT", "'Foo' is not a valid month name", "GMT"},
        {"Mon, 07 Sept 2003 19:46:03 GMT", "'Sept' is not a valid month name", "GMT"},
        {"Mon, 07 Apri 2003 19:46:03 GMT", "'Apri' is not a valid month name", "GMT"},
        {"Mon, 07 2003 19:46:03 GMT", "'' is not a valid month name", "GMT"},
        {"Mon, 31 Apr 2003 10:00:00 GMT", "Invalid argument to date encode", "GMT"},
        {"Mon, 29 Feb 2100 10:00:00 GMT", "Invalid argument to date encode", "GMT"},
        {"Mon, 07 Apr 12003 10:00:00 GMT", "Invalid argument to date encode", "GMT"},
        {"Mon, 07 Apr -5 10:00:00 GMT", "Invalid argument to date encode", "GMT"},
        {"Mon, 07 Apr 0 10:00:00 GMT", "Invalid argument to date encode", "GMT"},
        {"Mon, 00 Apr 2003 10:00:00 GMT", "Invalid argument to date encode", "GMT"},
        // Several faults: time, then year, then day, then month, then the date.
        {"Mon, YY Foo XX 25:00 Z", "'25:00' is not a valid time", "Z"},
        {"Mon, YY Foo XX 10:00 Z", "'XX' is not a valid integer value", "Z"},
        {"Mon, YY Foo 2003 10:00 Z", "'YY' is not a valid integer value", "Z"},
        {"Mon, 31 Foo 2003 10:00 Z", "'Foo' is not a valid month name", "Z"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        TRFC822DateTime date;
        const double held = date.DateTime();
        try {
            date.SetRFC822Text(c.text);
            ADD_FAILURE() << "accepted";
        } catch (const EConvertError& e) {
            EXPECT_EQ(e.Message(), c.message);
        }
        EXPECT_EQ(date.TimeZone(), c.zone);
        EXPECT_EQ(date.DateTime(), held);
        EXPECT_FALSE(date.Modified()) << "storing the parsed zone raises no flag";
    }
}

// A text that views the zone itself is read from a copy.
TEST(RFC822DateTime, ParseOfItsOwnZoneText)
{
    TRFC822DateTime date;
    date.SetTimeZone("Mon, 07 Apr 2003 19:46:03 SAST");
    // The zone is stored before the time and date are read, so without the copy the rest of the
    // text would come from a string already overwritten.
    date.SetRFC822Text(date.TimeZone());
    EXPECT_EQ(date.TimeZone(), "SAST");
    EXPECT_EQ(date.DateTime(), At(2003, 4, 7, 19, 46, 3));
}


// Whether the text read had a day of the week is kept beside the value, and
// changes neither the text written nor the change flag.
TEST(RFC822DateTime, DayOfWeekMissingFollowsTheTextRead)
{
    const struct {
        const char* Text;
        bool Missing;
    } cases[] = {
        {"Mon, 07 Apr 2003 19:46:03 GMT", false},        // the usual layout
        {"Monday, 7 Apr 2003 19:46 GMT", false},         // the general reading
        {"mon,  07 (day) Apr 2003 19:46:03 gmt", false}, // read again in its plain form
        {"07 Apr 2003 19:46:03 GMT", true},
        {"7 April 03 19:46 +0200", true},
        {" 07 Apr 2003\t19:46:03 (UTC) GMT", true},
    };
    for (const auto& c : cases) {
        TRFC822DateTime date;
        date.SetRFC822Text(c.Text);
        EXPECT_EQ(date.DayOfWeekMissing(), c.Missing) << c.Text;
        EXPECT_EQ(date.RFC822Text().substr(0, 5), "Mon, ") << c.Text;
    }
    TRFC822DateTime date;
    date.SetRFC822Text("07 Apr 2003 19:46:03 GMT");
    ASSERT_TRUE(date.DayOfWeekMissing());
    // A load marks the date present by setting the value it holds: that keeps the flag.
    date.SetDateTime(date.DateTime());
    EXPECT_TRUE(date.DayOfWeekMissing());
    // A failed parse leaves it, as it leaves the date-time.
    EXPECT_THROW(date.SetRFC822Text("Mon, 32 Apr 2003 19:46:03 GMT"), EConvertError);
    EXPECT_TRUE(date.DayOfWeekMissing());
    date.SetRFC822Text("Tue, 08 Apr 2003 19:46:03 GMT");
    EXPECT_FALSE(date.DayOfWeekMissing());
    date.SetRFC822Text("08 Apr 2003 19:46:03 GMT"); // the value held, without the day
    EXPECT_TRUE(date.DayOfWeekMissing());
    date.SetDateTime(At(2003, 4, 9));
    EXPECT_FALSE(date.DayOfWeekMissing());
}
// Text and back keeps the zone and the date-time to the whole second, over the
// whole calendar, before 1899 as well.
TEST(RFC822DateTime, TextAndBack)
{
    const double first = At(1, 1, 1), last = At(9999, 12, 31, 23, 59, 59, 999);
    int checked = 0;
    for (double v = first; v <= last; v += 1234.56789012345) {
        TRFC822DateTime out;
        out.SetDateTime(v);
        out.SetTimeZone("EST");
        TRFC822DateTime in;
        in.SetRFC822Text(out.RFC822Text());
        ASSERT_EQ(in.TimeZone(), "EST");
        int y, m, d, h, n, s, ms, y2, m2, d2, h2, n2, s2, ms2;
        DecodeDateTime(v, y, m, d, h, n, s, ms);
        DecodeDateTime(in.DateTime(), y2, m2, d2, h2, n2, s2, ms2);
        ASSERT_EQ((std::vector<int>{y, m, d, h, n, s}), (std::vector<int>{y2, m2, d2, h2, n2, s2})) << out.RFC822Text();
        ASSERT_EQ(ms2, 0);
        ++checked;
    }
    EXPECT_GT(checked, 2900);
}

namespace {

// What a parse makes of a text: the value and zone, or the failure's message.
std::string ReadingOf(std::string_view text)
{
    TRFC822DateTime date;
    // A fixed start value in place of the clock's makes the outcome depend on the text alone.
    date.SetDateTime(0);
    try {
        date.SetRFC822Text(text);
    } catch (const EConvertError& e) {
        return "failed: " + e.Message() + " zone " + date.TimeZone();
    }
    char value[40];
    // Seventeen significant digits tell any two different doubles apart, so equal strings mean
    // equal values.
    std::snprintf(value, sizeof value, "%.17g", date.DateTime());
    return std::string(value) + " zone " + date.TimeZone() + (date.Modified() ? " modified" : "");
}

} // namespace

// Texts in the usual layout are read at fixed places; the general reading,
// which never examines the day word, must give the same for the text without
// it. Values out of range, odd letter cases and odd zones included.
TEST(RFC822DateTime, UsualLayoutReadsAsTheGeneralReadingOverManyTexts)
{
    // Each entry must stay three letters long: with the comma and space it fills the five
    // characters that the test cuts off below.
    const std::vector<std::string> days = {"Tue", "tue", "SUN", "Xyz"};
    // The last three are not month names, and Sept and Ma also move everything after them away
    // from its usual place.
    const std::vector<std::string> months = {"Jan", "feb", "MAR", "Apr", "May", "jUN", "Jul", "Aug",
                                             "Sep", "Oct", "Nov", "Dec", "Foo", "Sept", "Ma"};
    const std::vector<std::string> zones = {"GMT", "+0200", "SAST", "Z", "-0500", "EST", "gmt", "+05:30", ""};
    std::uint64_t state = 42;
    const auto below = [&state](int bound) {
        // The low bits of such a generator repeat after short periods, so the upper 31 are used,
        // which also fit an int.
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        return static_cast<int>((state >> 33) % static_cast<std::uint64_t>(bound));
    };
    int usual = 0;
    for (int i = 0; i < 20000; ++i) {
        char text[80];
        // The ranges run slightly past the valid ones: days 0 to 32, hours 0 to 25, minutes and
        // seconds 0 to 61. About one year in ten is drawn from 0 to 9999, the others from 1990 to
        // 2039.
        std::snprintf(text, sizeof text, "%s, %02d %s %04d %02d:%02d:%02d %s", days[below(4)].c_str(), below(33),
                      months[below(15)].c_str(), below(10) == 0 ? below(10000) : 1990 + below(50), below(26), below(62),
                      below(62), zones[below(9)].c_str());
        const std::string_view full(text);
        SCOPED_TRACE(full);
        // Without its first five characters the text starts with the day number, which leads to
        // the general reading. Failures must agree too, in message and in zone.
        ASSERT_EQ(ReadingOf(full), ReadingOf(full.substr(5)));
        if (ReadingOf(full).find("failed") == std::string::npos) ++usual;
    }
    // Makes sure that the agreement does not rest on refused texts alone: a good part of them must
    // have been read successfully.
    EXPECT_GT(usual, 5000);
}
