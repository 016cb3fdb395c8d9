// TFeedView: the texts a strict load reads, as views, with its refusals.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <new>
#include <string>
#include <vector>

#include <corvane/component/Corvane.h>
#include <corvane/component/FeedView.h>

#include "support/FeedModels.h"
#include "support/FeedViewCompare.h"
#include "support/TestSupport.h"

namespace {

std::atomic<long> Allocations{0};

} // namespace

// Counts every allocation of the program, for the walk that must make none.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size)
{
    ++Allocations;
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace corvane {
namespace {

using test::CompareViewWithLoad;

std::string Feed(const std::string& channel, const std::string& rss = "version=\"2.0\"")
{
    return "<rss " + rss + "><channel><title>T</title><link>https://x.example/</link><description>D</description>" + channel +
           "</channel></rss>";
}

// The fixtures, and the inputs the fuzz targets kept: documents of every
// shape, sound and hostile.
TEST(FeedView, EveryFixtureReadsAsAStrictLoad)
{
    int compared = 0;
    const std::string regressions = std::string(CORVANE_FIXTURES) + "/../../fuzz/regressions";
    for (const std::string& folder : {std::string(CORVANE_FIXTURES), regressions})
        for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
            const std::string extension = entry.path().extension().string();
            const bool kept = folder == regressions && entry.path().filename().string()[0] != '.';
            if (!entry.is_regular_file() || (!kept && extension != ".xml" && extension != ".json")) continue;
            const std::string bytes = test::ReadFile(entry.path().string());
            EXPECT_EQ(CompareViewWithLoad(bytes), "") << entry.path();
            ++compared;
        }
    EXPECT_GT(compared, 100);
}

TEST(FeedView, AFeedOfEveryElementReadsAsAStrictLoad)
{
    TCorvane feed;
    test::FillEveryElement(feed);
    const std::string bytes = feed.SaveToString();
    EXPECT_EQ(CompareViewWithLoad(bytes), "");
    const TFeedView view(bytes);
    EXPECT_EQ(view.Channel().Title(), "Example & <Feed>");
    EXPECT_EQ(view.Channel().Image().Width(), "88");
    EXPECT_EQ(view.Channel().Cloud().PortValue(), 80);
    EXPECT_TRUE(view.Channel().SkippedHours()[5]);
    EXPECT_TRUE(view.Channel().SkippedDays()[6]);
    ASSERT_GE(view.Items().Count(), 1);
    EXPECT_EQ(view.Items().Items(0).Description(), "F\xC3\xBCr alle <b>");
    EXPECT_EQ(view.Items().Items(0).Categories().size(), 2u);
}

// A generated feed whose items take every combination of their parts, with
// escapes, CDATA sections, non-ASCII text and namespaced neighbours.
TEST(FeedView, AGeneratedFeedReadsAsAStrictLoad)
{
    std::string channel = "<language>fr-CA</language><pubDate>Tue, 10 Jun 2003 04:00:00 GMT</pubDate><ttl>15</ttl>";
    for (int i = 0; i < 256; ++i) {
        const std::string n = std::to_string(i);
        channel += "<item xmlns:dc='http://purl.org/dc/elements/1.1/'>";
        if (i & 1) channel += "<title>Item " + n + " &amp; caf\xC3\xA9 &lt;" + n + "&gt;</title>";
        if (i & 2 || !(i & 1)) channel += "<description><![CDATA[<p>Body " + n + "</p>]]></description>";
        if (i & 4) channel += "<link>https://x.example/" + n + "</link><guid isPermaLink='" + (i & 8 ? "true" : "false") + "'>g" + n + "</guid>";
        if (i & 16) channel += "<enclosure url='https://x.example/" + n + ".mp3' length='" + std::to_string(i * 1000) + "' type='audio/mpeg'/>";
        if (i & 32) channel += "<category domain='d" + n + "'>c" + n + "</category><dc:subject>s</dc:subject><category>e</category>";
        if (i & 64) channel += "<pubDate>Wed, 0" + std::to_string(1 + i % 9) + " Jan 2025 10:00:00 +0100</pubDate><author>a@x.example (A)</author>";
        if (i & 128) channel += "<source url='https://s.example/rss'>S</source><comments>https://x.example/c/" + n + "</comments>";
        channel += "</item>";
    }
    EXPECT_EQ(CompareViewWithLoad(Feed(channel)), "");
    EXPECT_EQ(TFeedView(Feed(channel)).Items().size(), 256u);
}

// Documents where how a load reads is easy to get wrong: each agrees with
// the strict load of the same bytes, in what it reads or in how it fails.
TEST(FeedView, ReadsWhatAStrictLoadReads)
{
    const std::vector<std::string> documents = {
        // texts in several runs, comments among them, CDATA, references, empty elements
        Feed("<item><title>a <![CDATA[<b>]]> c<!-- x --> &amp; d</title><description/></item>"),
        Feed("<item><title><!-- only a comment --></title><author></author></item>"),
        // the first of a name in an item; a namespaced title before the title; categories by local name
        Feed("<item xmlns:dc='urn:dc'><dc:title>dc</dc:title><title>1</title><title>2</title><x:category xmlns:x='urn:x' "
             "domain='d'>c</x:category><category>e</category></item>"),
        // the last of a name in the channel; categories and items in order
        Feed("<title>second</title><category>a</category><ttl>5</ttl><ttl>7</ttl><category domain=''>b</category><item><title>i</title></item>"),
        // guids, sources, enclosures
        Feed("<item><title>t</title><guid isPermaLink='false'>g</guid><source url='u'>s</source>"
             "<enclosure url='e' length='12345678901' type='audio/mpeg'/></item><item><title>u</title><guid>h</guid></item>"
             "<item><description>d</description><guid isPermaLink='True'/></item>"),
        // the channel's parts, repeated, and a cloud without attributes after one with
        Feed("<image><url>u</url><title>t</title><link>l</link><description>first</description><width>500</width></image>"
             "<image><url>u2</url><title>t2</title><link>l2</link><height>-3</height></image>"
             "<cloud domain='d' port='0' path='p' registerProcedure='r' protocol='x'/><cloud/>"
             "<textInput><title>a</title><description>b</description><name>c</name><link>d</link></textInput>"),
        // skip lists matched by value, whatever the kind and name of the child
        Feed("<skipHours>5<hour>6</hour><hour>0</hour><hour> 7</hour><x>23</x></skipHours><skipHours><hour>1</hour></skipHours>"
             "<skipDays><day>Sunday</day><day>monday</day></skipDays>"),
        Feed("<language>de-CH</language><language>xx-unknown</language><docs></docs>"),
        // a root of another name that holds a channel; an empty version
        "<feedlist version=''><channel><title/><link/><description/></channel></feedlist>",
        // values that fail only when asked for
        Feed("<ttl>soon</ttl><pubDate>yesterday</pubDate><item><title>t</title><pubDate>Mon, 32 Jan 2024</pubDate>"
             "<enclosure url='e' length='' type='t'/></item>"),
        Feed("<image><url>u</url><title>t</title><link>l</link><width>wide</width></image><cloud domain='d' port='x' path='p' "
             "registerProcedure='r' protocol='x'/>"),
        // the failure of the first of two ttls is the load's alone
        Feed("<ttl>x</ttl><ttl>9</ttl>"),
    };
    for (const std::string& document : documents) EXPECT_EQ(CompareViewWithLoad(document), "") << document;
}

TEST(FeedView, RefusesWhatAStrictLoadRefusesWithItsFailure)
{
    const std::vector<std::string> documents = {
        "",
        "<rss version='2.0'><channel>",
        "<rss version='2.0'><channel><title>&eacute;</title></channel></rss>",
        "<rss version='2.0' xmlns:a='urn:a'><a:b:c/></rss>",
        "<rss version='2.0'></rss>",
        Feed("", ""),
        "<rss version='2.0'><channel><link>l</link><description>d</description></channel></rss>",
        "<rss version='2.0'><channel><title>t</title><Link>l</Link><description>d</description></channel></rss>",
        Feed("<item><link>only</link></item>"),
        Feed("<item><title>t<b>bold</b></title></item>"),
        Feed("<copyright>a<br/>b</copyright>"),
        Feed("<item><title>t</title><enclosure url='u' length='1'/></item>"),
        Feed("<item><title>t</title><source>s</source></item>"),
        Feed("<image><url>u</url><link>l</link></image>"),
        Feed("<textInput><title>a</title><description>b</description><link>d</link></textInput>"),
        Feed("<cloud domain='d' port='1' path='p' protocol='x'/>"),
        Feed("<skipDays><day>Monday<b/></day></skipDays>"),
        // an error before the fault the view finds is the load's first
        Feed("<ttl>x</ttl><item><link>only</link></item>"),
        "<feed xmlns='http://www.w3.org/2005/Atom'><title>t</title></feed>",
        "<html><body/></html>",
        "<!DOCTYPE html><html>",
        "{\"version\": \"https://jsonfeed.org/version/1.1\", \"title\": \"t\", \"items\": []}",
        "{\"a\": 1}",
    };
    for (const std::string& document : documents) {
        EXPECT_THROW(TFeedView{document}, Exception) << document;
        EXPECT_EQ(CompareViewWithLoad(document), "") << document;
    }
    EXPECT_EQ(test::MessageOf<EXMLDocError>([] { TFeedView(nullptr, 1); }), "Buffer cannot be null");
}

TEST(FeedView, AValueFailsWhenAskedAsTheLoadFailsOnIt)
{
    const std::string bytes = Feed("\n<ttl>soon</ttl>\n<item><title>a</title></item><item><title>b</title>\n"
                                   "<enclosure url='u' length='long' type='t'/></item>");
    const TFeedView view(bytes);
    try {
        view.Channel().TtlValue();
        ADD_FAILURE() << "the ttl parsed";
    } catch (const EVariantTypeCastError& e) {
        EXPECT_EQ(e.Path(), "rss/channel/ttl");
        EXPECT_EQ(e.Line(), 2);
    }
    try {
        view.Items().Items(1).Enclosure().LengthValue();
        ADD_FAILURE() << "the length parsed";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Path(), "rss/channel/item[2]/enclosure/@length");
        EXPECT_EQ(e.Line(), 4);
    }
    // Absent values are none, and the texts stay readable.
    EXPECT_FALSE(view.Items().Items(0).Enclosure().LengthValue());
    TRFC822DateTime date;
    EXPECT_FALSE(view.Items().Items(0).PubDateValue(date));
    EXPECT_FALSE(date.Modified());
    EXPECT_EQ(view.Channel().Ttl(), "soon");
}

TEST(FeedView, TellsAnAbsentElementFromAnEmptyOne)
{
    const TFeedView view(Feed("<copyright/><item><title></title><link>l</link></item>"));
    EXPECT_TRUE(view.Channel().Copyright().Present());
    EXPECT_TRUE(view.Channel().Copyright().empty());
    EXPECT_FALSE(view.Channel().Rating().Present());
    const TFeedViewItem& item = view.Items().Items(0);
    EXPECT_TRUE(item.Title().Present());
    EXPECT_FALSE(item.Description().Present());
    EXPECT_FALSE(item.Guid().Present());
    EXPECT_TRUE(item.Guid().IsPermaLink()); // RSS 2.0's default, as a load reads it
    EXPECT_FALSE(item.Enclosure().Present());
    EXPECT_FALSE(view.Channel().Image().Present());
}

// The texts live as long as the view, wherever it moves; the caller's bytes
// stay alive as the view asks.
TEST(FeedView, TextsLiveAsLongAsTheViewAndMoveWithIt)
{
    const std::string bytes = Feed("<item><title>a<![CDATA[ & b]]></title><link>l</link></item>");
    std::vector<TFeedView> views;
    views.emplace_back(bytes);
    const std::string_view title = views[0].Items().Items(0).Title();
    const std::string_view link = views[0].Items().Items(0).Link();
    for (int i = 0; i < 8; ++i) views.emplace_back(bytes); // moves the first view
    TFeedView moved = std::move(views[0]);
    views.clear();
    EXPECT_EQ(title, "a & b");
    EXPECT_EQ(link, "l");
    EXPECT_EQ(moved.Items().Items(0).Title().data(), title.data());
}

TEST(FeedView, ReadingTheItemsAllocatesNothing)
{
    std::string channel;
    for (int i = 0; i < 200; ++i)
        channel += "<item><title>t" + std::to_string(i) + "</title><category>a</category><guid>g</guid>"
                                                          "<enclosure url='u' length='1' type='t'/></item>";
    const TFeedView view(Feed(channel));
    const long before = Allocations.load();
    std::size_t bytes = 0;
    for (const TFeedViewItem& item : view.Items()) {
        bytes += item.Title().size() + item.Guid().Text().size() + item.Enclosure().URL().size();
        for (const TFeedViewCategory& category : item.Categories()) bytes += category.Text().size();
        bytes += item.Enclosure().LengthValue().value_or(0);
    }
    EXPECT_EQ(Allocations.load(), before);
    EXPECT_GT(bytes, 0u);
}

} // namespace
} // namespace corvane
