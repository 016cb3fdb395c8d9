// Valid values that strict reading and writing keep whole: enclosures longer
// than 2 GiB, RFC 822 dates spaced and commented as mail software writes
// them, and the dates the component makes, in UTC and written once set.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>
#include <thread>

#include "support/TestSupport.h"
#include <corvane/component/Corvane.h>
#include <corvane/platform/DateTime.h>
#include <corvane/platform/FormText.h>

using namespace corvane;

namespace {

std::string Feed(const std::string& itemBody)
{
    return "<?xml version=\"1.0\"?>\n<rss version=\"2.0\"><channel><title>T</title><link>http://e.com/</link>"
           "<description>D</description><item><title>A</title>" +
           itemBody + "</item></channel></rss>";
}

// Runs `f` on a thread of its own (whose clock caches nothing yet) under the
// time zone `zone`, then restores the zone.
template <class F> void UnderZone(const char* zone, F f)
{
    const char* old = std::getenv("TZ");
    const std::string saved = old ? old : "";
    setenv("TZ", zone, 1);
    tzset();
    std::thread(f).join();
    if (old) setenv("TZ", saved.c_str(), 1);
    else unsetenv("TZ");
    tzset();
}

constexpr double OneMinute = 1.0 / (24 * 60);

} // namespace

TEST(StrictValues, AnEnclosureLongerThan2GiBRoundTrips)
{
    for (const char* length : {"3221225472", "9223372036854775807"}) {
        SCOPED_TRACE(length);
        TCorvane feed;
        feed.LoadFromString(Feed(std::string("<enclosure url=\"http://e.com/v.mp4\" length=\"") + length + "\" type=\"video/mp4\"/>"));
        EXPECT_EQ(std::to_string(feed.Items().Items(0).Enclosure().Length()), length);
        EXPECT_TRUE(feed.Validate(vpCore).empty());
        const std::string saved = feed.SaveToString();
        EXPECT_NE(saved.find(std::string("length=\"") + length + "\""), std::string::npos) << saved;
        TCorvane again;
        again.LoadFromString(saved);
        EXPECT_EQ(again.SaveToString(), saved);
    }
    // Past 64 bits it is no number, as any other non-number.
    TCorvane tooLong;
    EXPECT_THROW(tooLong.LoadFromString(Feed("<enclosure url=\"u\" length=\"9223372036854775808\" type=\"t\"/>")), Exception);

    // The stored form keeps the length whole as well.
    TCorvane made;
    TRSSItem& item = made.Items().Add();
    item.SetTitle("A");
    item.Enclosure().SetLength(3221225472LL);
    TCorvane restored;
    ReadObjectText(WriteObjectText({"Corvane", "TCorvane", &made, {}}), restored);
    EXPECT_EQ(restored.Items().Items(0).Enclosure().Length(), 3221225472LL);

    TRSSItemEnclosure& negative = made.Items().Items(0).Enclosure();
    negative.SetInclude(true);
    negative.SetURL("http://e.com/v.mp4");
    negative.SetEnclosureType("video/mp4");
    negative.SetLength(-3221225472LL);
    bool found = false;
    for (const TFinding& f : made.Validate(vpCore))
        if (f.Code == "InvalidNonNegativeInteger") found = f.Message == "enclosure length must not be negative: -3221225472";
    EXPECT_TRUE(found);
}

TEST(StrictValues, SpacedDatesLoadAndSaveInTheWrittenForm)
{
    TCorvane feed;
    feed.LoadFromString(Feed("<pubDate>Wed,  1 Feb 2006 10:27:25 -0500</pubDate>"));
    EXPECT_EQ(feed.Items().Items(0).PubDate().RFC822Text(), "Wed, 01 Feb 2006 10:27:25 -0500");
    const std::string saved = feed.SaveToString();
    TCorvane again;
    again.LoadFromString(saved);
    EXPECT_EQ(again.Items().Items(0).PubDate().DateTime(), feed.Items().Items(0).PubDate().DateTime());
    EXPECT_EQ(again.SaveToString(), saved);

    // A lenient load reads it as RFC 822, without a finding.
    TCorvane lenient;
    lenient.SetReadMode(rmLenient);
    lenient.LoadFromString(Feed("<pubDate>\n  Wed,  1 Feb 2006 10:27:25 -0500 (EST)\n</pubDate>"));
    EXPECT_TRUE(lenient.Findings().empty()) << lenient.Findings()[0].Message;
    EXPECT_EQ(lenient.Items().Items(0).PubDate().RFC822Text(), "Wed, 01 Feb 2006 10:27:25 -0500");
}

TEST(StrictValues, MadeDatesHoldUTCAndSetToNowIsWritten)
{
    // Five hours behind UTC, all year.
    UnderZone("EST5", [] {
        const double local = Now();
        TCorvane feed;
        TRSSItem& item = feed.Items().Add();
        item.SetTitle("A");
        const double made = item.PubDate().DateTime();
        EXPECT_NEAR(made, NowUTC(), OneMinute);
        EXPECT_NEAR(made - local, 5.0 / 24, OneMinute);

        EXPECT_EQ(feed.SaveToString().find("<pubDate>"), std::string::npos) << "a date never set is not written";
        item.PubDate().SetDateTime(item.PubDate().DateTime());
        const std::string saved = feed.SaveToString();
        const std::string written = "<pubDate>" + item.PubDate().RFC822Text() + "</pubDate>";
        EXPECT_NE(saved.find(written), std::string::npos) << saved;
        EXPECT_NE(written.find(" GMT<"), std::string::npos);
    });
}
