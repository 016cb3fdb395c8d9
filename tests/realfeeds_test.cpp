/*
 * Loads sample feeds from the fixture folder and checks what the model then holds: titles come out
 * as UTF-8 whatever encoding the file used, and elements of other namespaces do not pass for the
 * feed's own. Each test fills a TCorvane through LoadFromFile and reads it through Channel and
 * Items. Where a load succeeds, the feed is also written with SaveToString; where it fails, the
 * title set before must still be there.
 */
#include <gtest/gtest.h>

#include "support/TestSupport.h"
#include <corvane/component/Corvane.h>

using namespace corvane;
using namespace corvane::test;

TEST(RealFeeds, ExtensionsCdataCommentsAndReferences)
{
    TCorvane feed;
    feed.LoadFromFile(Fixture("reader/extensions.xml"));
    const TRSSChannel& channel = feed.Channel();
    EXPECT_EQ(channel.Required().Title(), "News & Views from caf\xC3\xA9 \xE2\x82\xAC");
    EXPECT_EQ(channel.Required().Link(), "https://news.example/"); // atom:link is skipped
    EXPECT_EQ(channel.Required().Desc(), "All the <b>news</b> that fits");
    EXPECT_EQ(channel.Optional().Language(), langEN_US);
    EXPECT_EQ(channel.Optional().LastBuildDate().RFC822Text(), "Sat, 19 Dec 2026 08:30:00 +0000");
    // Fatal on a mismatch, because items 0 and 1 are read below.
    ASSERT_EQ(feed.Items().Count(), 2);
    const TRSSItem& first = feed.Items().Items(0);
    EXPECT_EQ(first.Title(), "R\xC3\xA9sum\xC3\xA9 of the week");
    EXPECT_EQ(first.Description(), "<p>Highlights &amp; more</p>");
    EXPECT_FALSE(first.AuthorChanged()); // dc:creator is not author
    ASSERT_EQ(first.Categories().Count(), 1);
    EXPECT_EQ(first.Categories().Items(0).Title(), "Weekly");
    EXPECT_EQ(first.GUID().GUID(), "news-example-4711");
    EXPECT_EQ(feed.Items().Items(1).Enclosure().Length(), 123456);

    // The saved text must load again with the same title, accent, euro sign and ampersand
    // included.
    TCorvane again;
    again.LoadFromString(feed.SaveToString());
    EXPECT_EQ(again.Channel().Required().Title(), channel.Required().Title());
}

TEST(RealFeeds, Encodings)
{
    struct Case {
        const char* file;
        const char* title;
    };
    // The last title is split before the 5 because a hex escape takes every hex digit that follows
    // it.
    for (auto c : {Case{"reader/latin1.xml", "Caf\xC3\xA9 cr\xC3\xA8me"},
                   Case{"reader/utf16.xml", "Caf\xC3\xA9 \xE2\x82\xAC \xE6\x97\xA5\xE6\x9C\xAC"},
                   Case{"reader/windows1252.xml", "\xE2\x80\x9CQuoted\xE2\x80\x9D \xE2\x82\xAC"
                                                  "5"}}) {
        TCorvane feed;
        ASSERT_NO_THROW(feed.LoadFromFile(Fixture(c.file))) << c.file;
        EXPECT_EQ(feed.Channel().Required().Title(), c.title) << c.file;
        EXPECT_EQ(feed.Items().Items(0).Title(), c.title) << c.file;
        EXPECT_NO_THROW(feed.SaveToString()) << c.file;
    }
}

TEST(RealFeeds, UnknownEncodingsAndBadReferencesFailTheLoad)
{
    for (const char* file : {"reader/bad-encoding.xml", "reader/bad-charref.xml"}) {
        TCorvane feed;
        // This title shows whether the failed load touched the channel.
        feed.Channel().Required().SetTitle("before");
        EXPECT_THROW(feed.LoadFromFile(Fixture(file)), EDOMParseError) << file;
        EXPECT_EQ(feed.Channel().Required().Title(), "before") << file;
    }
    // The loop above demands the throw; this block checks only that the message names the charset.
    try {
        TCorvane feed;
        feed.LoadFromFile(Fixture("reader/bad-encoding.xml"));
    } catch (const EDOMParseError& e) {
        EXPECT_NE(std::string(e.what()).find("x-no-such-charset"), std::string::npos) << e.what();
    }
}
