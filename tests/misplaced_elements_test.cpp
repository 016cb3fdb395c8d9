// RSS elements where RSS 2.0 does not put them: a lenient load reads them,
// with and without extensions, each with its finding; a strict load still
// refuses them.
#include <gtest/gtest.h>

#include <string>

#include "support/TestSupport.h"
#include <corvane/component/Corvane.h>
#include <corvane/platform/Exceptions.h>

using namespace corvane;

namespace {

// Loads feeds whose elements stand in the wrong place or are spelled in the wrong case, and
// compares what was read and what was reported as plain text. Texts flattens the model and Places
// the findings, one a line, so that each row of the table holds a whole expected result. A lenient
// load is followed by a save and a strict load of the saved bytes, which ties the two modes
// together.
std::string Places(const TFindings& findings)
{
    std::string out;
    for (const TFinding& f : findings) out += std::to_string(f.Line) + " " + f.Code + " " + f.Path + "\n";
    return out;
}

// The channel's title and link, then each item's title, one a line.
std::string Texts(const TCorvane& feed)
{
    std::string out = feed.Channel().Required().Title() + " | " + feed.Channel().Required().Link() + "\n";
    // Items come in model order, so the expected text also fixes where items from outside the
    // channel end up: after those inside it.
    for (const TRSSItem& item : feed.Items()) out += item.Title() + "\n";
    return out;
}

struct TCase {
    const char* fixture;
    const char* texts;
    // One finding a line, as line number, code and path. The path keeps the spelling of the
    // document, as in rss/channel/TiTlE.
    const char* places;
};

} // namespace

TEST(MisplacedElements, LenientLoadsReadThemWithTheirFindings)
{
    const TCase cases[] = {
        {"channel-root.xml", "Parish Newsletter | http://parish.example/\nHarvest supper\n", "2 ChannelAsRoot channel\n"},
        {"items-under-rss.xml", "Slashdot-style headlines | http://headlines.example/\nInside the channel\nFirst one outside\nSecond one outside\n",
         "11 MisplacedItem rss/item[1]\n15 MisplacedItem rss/item[2]\n"},
        {"userland-namespace.xml", "Scripting News | http://scripting.example/\nRadio UserLand\n", "2 UserlandNamespace rss\n"},
        {"other-case.xml", "Shouting Weekly | http://shout.example/\nLoud\n",
         "2 ElementNameCase RSS\n3 ElementNameCase rss/channel\n4 ElementNameCase rss/channel/TiTlE\n5 ElementNameCase rss/channel/Link\n"
         "6 ElementNameCase rss/channel/DESCRIPTION\n7 ElementNameCase rss/channel/Item\n8 ElementNameCase rss/channel/item[1]/Title\n"
         "9 ElementNameCase rss/channel/item[1]/PubDate\n10 ElementNameCase rss/channel/item[1]/Category\n"},
    };
    for (const TCase& c : cases) {
        const std::string bytes = test::ReadFile(test::Fixture(std::string("lenient/") + c.fixture));
        for (const bool keep : {false, true}) {
            SCOPED_TRACE(std::string(c.fixture) + (keep ? " keeping extensions" : ""));
            TCorvane feed;
            feed.SetReadMode(rmLenient);
            feed.SetKeepExtensions(keep);
            feed.LoadFromString(bytes);
            EXPECT_EQ(Texts(feed), c.texts);
            EXPECT_EQ(Places(feed.Findings()), c.places);
            // Each code reported has to have an explanation text, so a new code without one fails
            // here.
            for (const TFinding& f : feed.Findings()) EXPECT_FALSE(FindingExplanation(f.Code).empty()) << f.Code;
            TCorvane strict;
            strict.SetKeepExtensions(keep);
            // What a lenient load accepted must be saved as a feed that the default strict mode
            // takes, with the same texts.
            EXPECT_NO_THROW(strict.LoadFromString(feed.SaveToString()));
            EXPECT_EQ(Texts(strict), c.texts);
        }
    }
    TCorvane feed;
    feed.SetReadMode(rmLenient);
    feed.LoadFromString(test::ReadFile(test::Fixture("lenient/other-case.xml")));
    // Refers into the feed's model, so it must not be used after the next load into the same
    // object.
    const TRSSItem& loud = feed.Items().Items(0);
    EXPECT_TRUE(loud.PubDate().Modified());
    // An assertion, because the next line takes the first category and must not run when there is
    // none.
    ASSERT_EQ(loud.Categories().Count(), 1);
    EXPECT_EQ(loud.Categories().Items(0).Title(), "Noise");

    // The Userland elements are the feed's own, not extensions; dc:creator is one.
    feed.SetKeepExtensions(true);
    feed.LoadFromString(test::ReadFile(test::Fixture("lenient/userland-namespace.xml")));
    EXPECT_EQ(feed.Channel().Extensions().Count(), 0u);
    EXPECT_EQ(feed.Items().Items(0).Extensions().Count(), 1u);
}

TEST(MisplacedElements, StrictLoadsStillRefuseThem)
{
    // No read mode is set, so the default is what is tested. Any Exception counts as a refusal,
    // whatever its message.
    const auto refused = [](const char* fixture) {
        TCorvane feed;
        try {
            feed.LoadFromString(test::ReadFile(test::Fixture(std::string("lenient/") + fixture)));
        } catch (const Exception&) {
            return true;
        }
        return false;
    };
    EXPECT_TRUE(refused("channel-root.xml"));
    EXPECT_TRUE(refused("other-case.xml"));
    // Items outside the channel are no part of it, as before.
    TCorvane feed;
    // Unlike the other two fixtures this one loads. The items outside are left out, so the count
    // is 1 where the lenient load finds three.
    feed.LoadFromString(test::ReadFile(test::Fixture("lenient/items-under-rss.xml")));
    EXPECT_EQ(feed.Items().Count(), 1);
}
