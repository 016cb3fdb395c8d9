// JSON Feed 1.0 and 1.1 read into the RSS 2.0 model.
#include <corvane/corvane.h>

#include <gtest/gtest.h>

#include "support/AllFormats.h"

namespace corvane {
namespace {

using test::FormatFixture;
using test::MessageOf;
using test::TAllFormats;

// Returns the text kept for a feed member that has no place in RSS. That text is JSON, so a string
// comes back with its quotes, as in "\"/favicon.ico\"". "(none)" marks an absent member and cannot
// be mistaken for a kept value, since it is not valid JSON.
std::string Kept(const TExtensionElements& list, std::string_view name)
{
    const TExtensionElement* found = list.Find(Namespaces::JSONFeed, name);
    return found ? found->Text() : "(none)";
}

TEST(JSONFeedReader, Version11WithAttachmentsAndAuthorsMapsFieldByField)
{
    TAllFormats all(true);
    all.Feed.SetBaseURL("https://radio.example.com/feed.json");
    all.Feed.LoadFromString(FormatFixture("jsonfeed11-podcast.json"));
    EXPECT_EQ(all.Feed.SourceFormat(), ffJSONFeed);
    EXPECT_EQ(all.Feed.SourceVersion(), "1.1");
    const TRSSChannel& channel = all.Feed.Channel();
    EXPECT_EQ(channel.Required().Title(), "Kitchen Radio");
    EXPECT_EQ(channel.Required().Link(), "https://radio.example.com/");
    EXPECT_EQ(channel.Required().Desc(), "Cooking, out loud");
    EXPECT_EQ(channel.Optional().Language(), langEN_US);
    EXPECT_EQ(channel.Optional().Image().Required().URL(), "https://radio.example.com/art/icon-512.png");
    EXPECT_EQ(channel.Optional().Image().Required().Link(), "https://radio.example.com/");
    // Asserted first because the next line dereferences the result of the same lookup.
    ASSERT_NE(channel.Extensions().Find(Namespaces::DublinCore, "creator"), nullptr);
    EXPECT_EQ(channel.Extensions().Find(Namespaces::DublinCore, "creator")->Text(), "Mia Stove");

    ASSERT_EQ(all.Feed.Items().Count(), 2);
    const TRSSItem& bread = all.Feed.Items().Items(0);
    EXPECT_EQ(bread.Title(), "Bread");
    EXPECT_EQ(bread.Link(), "https://radio.example.com/ep/2");
    EXPECT_EQ(bread.GUID().GUID(), "https://radio.example.com/ep/2");
    EXPECT_TRUE(bread.GUID().IsPermaLink());
    // Both contents: the HTML is content:encoded, the summary the description.
    ASSERT_NE(bread.Extensions().Find(Namespaces::Content, "encoded"), nullptr);
    EXPECT_EQ(bread.Extensions().Find(Namespaces::Content, "encoded")->Text(), "<p>All about <em>bread</em>.</p>");
    EXPECT_EQ(bread.Description(), "Bread, baked.");
    EXPECT_EQ(bread.PubDate().RFC822Text(), "Thu, 02 Oct 2025 18:30:00 -0700");
    ASSERT_EQ(bread.Categories().Count(), 2);
    EXPECT_EQ(bread.Categories().Items(1).Title(), "bread");
    EXPECT_TRUE(bread.Enclosure().Include());
    EXPECT_EQ(bread.Enclosure().URL(), "https://radio.example.com/audio/ep2.mp3");
    EXPECT_EQ(bread.Enclosure().Length(), 31415926);
    EXPECT_EQ(bread.Enclosure().EnclosureType(), "audio/mpeg");
    // Each author becomes a dc:creator element of its own instead of one joined string, hence the
    // count through FindAll.
    EXPECT_EQ(bread.Extensions().FindAll(Namespaces::DublinCore, "creator").size(), 2u);

    const TRSSItem& soup = all.Feed.Items().Items(1);
    EXPECT_EQ(soup.GUID().GUID(), "1");
    EXPECT_FALSE(soup.GUID().IsPermaLink());
    EXPECT_EQ(soup.Description(), "Soup notes."); // the only content
    EXPECT_TRUE(soup.Source().Include());
    EXPECT_EQ(soup.Source().URL(), "https://elsewhere.example/soup");
    EXPECT_EQ(soup.Enclosure().Length(), 1200);
}

TEST(JSONFeedReader, MembersWithNoPlaceAreKeptAsCompactJSON)
{
    TAllFormats all(true);
    all.Feed.LoadFromString(FormatFixture("jsonfeed11-podcast.json"));
    const TExtensionElements& channel = all.Feed.Channel().Extensions();
    EXPECT_EQ(Kept(channel, "feed_url"), "\"https://radio.example.com/feed.json\"");
    EXPECT_EQ(Kept(channel, "favicon"), "\"/favicon.ico\"");
    // The author's name is already in dc:creator, but the url beside it has no place there, so the
    // whole member is kept. The bread item's authors leave nothing over and are not kept.
    EXPECT_EQ(Kept(channel, "authors"), R"([{"name":"Mia Stove","url":"https://radio.example.com/mia"}])");
    EXPECT_EQ(Kept(channel, "title"), "(none)");
    const TExtensionElements& bread = all.Feed.Items().Items(0).Extensions();
    EXPECT_EQ(Kept(bread, "date_modified"), "\"2025-10-03T08:00:00Z\"");
    // The HTML content and the summary have taken content:encoded and the description, so the
    // plain text is left without a place. In an item where it is the only content it becomes the
    // description.
    EXPECT_EQ(Kept(bread, "content_text"), "\"All about bread.\"");
    EXPECT_NE(Kept(bread, "attachments"), "(none)"); // two of them, and a duration
    EXPECT_EQ(Kept(bread, "summary"), "(none)");
    EXPECT_EQ(Kept(bread, "authors"), "(none)");
    const TExtensionElements& soup = all.Feed.Items().Items(1).Extensions();
    EXPECT_EQ(Kept(soup, "_kitchen"), R"({"spice":3})");
    // A single attachment that fits the enclosure is placed whole, so no copy of it is kept.
    EXPECT_EQ(Kept(soup, "attachments"), "(none)");
}

TEST(JSONFeedReader, Version10AuthorAndAMissingItemId)
{
    TAllFormats strict;
    try {
        strict.Feed.LoadFromString(FormatFixture("jsonfeed10-blog.json"));
        FAIL() << "loaded";
    } catch (const TCorvaneException& e) {
        EXPECT_EQ(e.Message(), "Required Field Missing. Field: item -> id");
        // Counted from one, as in Atom paths: this is the item found at Items(1) in the lenient
        // load below.
        EXPECT_EQ(e.Path(), "items[2]");
        EXPECT_EQ(e.Line(), 13);
    }
    TAllFormats lenient(true, rmLenient);
    lenient.Feed.LoadFromString(FormatFixture("jsonfeed10-blog.json"));
    // Version 1.0 is reported as "1", without the ".0". The refusal message in the last test
    // spells it the same way.
    EXPECT_EQ(lenient.Feed.SourceVersion(), "1");
    EXPECT_EQ(lenient.Feed.Channel().Extensions().Find(Namespaces::DublinCore, "creator")->Text(), "Ola");
    ASSERT_EQ(lenient.Feed.Items().Count(), 2);
    EXPECT_EQ(lenient.Feed.Items().Items(0).Description(), "<p>Hello <b>there</b></p>"); // the only content
    EXPECT_EQ(lenient.Feed.Items().Items(1).Title(), "No id");
    bool missing = false, noDescription = false;
    for (const TFinding& f : lenient.Feed.Findings()) {
        // All three conditions must hold for one and the same finding. Or-ing with the earlier
        // value keeps a match from being overwritten by later findings.
        missing = missing || (f.Code == "MissingElement" && f.Path == "items[2]" && f.Line == 13);
        noDescription = noDescription || (f.Code == "NoRSSCounterpart" && f.Severity == TFindingSeverity::Info);
    }
    EXPECT_TRUE(missing);
    EXPECT_TRUE(noDescription);
}

TEST(JSONFeedReader, JSONThatIsNoFeedOrNotJSONFailsInEveryMode)
{
    struct TCase {
        const char* Document;
        const char* Class;
        const char* Start;
    };
    // Two kinds of failure: well-formed JSON that is not a feed gives TCorvaneException, and
    // broken JSON gives EDOMParseError, even when its version member already names JSON Feed.
    const TCase cases[] = {
        {R"({"name": "package", "version": "1.0.0"})", "TCorvaneException", "The document is not a feed: it is a JSON document"},
        {R"({"version": "https://jsonfeed.org/version/1.1", "title": )", "EDOMParseError", "The document is not well-formed JSON"},
        {"{\"a\": [1, 2", "EDOMParseError", "The document is not well-formed JSON"},
    };
    for (const TCase& c : cases)
        for (TReadMode mode : {rmStrict, rmLenient}) {
            SCOPED_TRACE(c.Document);
            TAllFormats all(false, mode);
            try {
                all.Feed.LoadFromString(c.Document);
                ADD_FAILURE() << "loaded";
            } catch (const Exception& e) {
                EXPECT_EQ(std::string_view(e.ClassName()), c.Class);
                // rfind with position 0 can match at the very start and nowhere else, so this is a
                // prefix test. Whatever detail follows the prefix is left open.
                EXPECT_EQ(e.Message().rfind(c.Start, 0), 0u) << e.Message();
            }
        }
    // Nesting 100000 levels deep has to end in an ordinary parse error. A parser that recursed
    // once per bracket without a limit could run out of stack and bring down the whole test
    // program.
    std::string deep(100000, '[');
    TAllFormats all;
    EXPECT_THROW(all.Feed.LoadFromString("{\"items\":" + deep), EDOMParseError);

    // Back to the default set of formats: the document that loads leniently above is refused here
    // for its format, before its missing id comes into play.
    TCorvane rssOnly;
    EXPECT_EQ(MessageOf<TCorvaneException>([&] { rssOnly.LoadFromString(FormatFixture("jsonfeed10-blog.json")); }),
              "The document is a JSON Feed 1 document, which this load does not accept: SetAcceptedFormats(afAll) reads it");
}

} // namespace
} // namespace corvane
