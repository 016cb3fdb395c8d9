// Small documents of every format, one feature each: a valid feed loads
// strictly, an invalid one fails strictly and loads leniently, and what is
// no feed fails in both modes, never loaded as a feed without items.
#include <filesystem>

#include <corvane/corvane.h>

#include <gtest/gtest.h>

#include "support/AllFormats.h"

namespace corvane {
namespace {

// The file name decides what is expected of a document, so a new case needs no code. Each document
// is loaded strictly and leniently, and what the lenient load read is then saved and read back.
TEST(FormatSuite, EveryDocumentLoadsAsItsNameSays)
{
    int documents = 0;
    for (const auto& entry : std::filesystem::directory_iterator(test::Fixture("formats/suite"))) {
        const std::string name = entry.path().filename().string();
        SCOPED_TRACE(name);
        const std::string bytes = test::ReadFile(entry.path().string());
        // The dots on both sides are part of the marker: "x.invalid.xml" counts as invalid,
        // "x_invalid.xml" as valid.
        const bool noFeed = name.find(".nofeed.") != std::string::npos;
        const bool invalid = name.find(".invalid.") != std::string::npos;
        ++documents;

        // Two components, so that the findings of the strict load cannot mix with those counted
        // for the lenient one.
        test::TAllFormats strict(true);
        test::TAllFormats lenient(true, rmLenient);
        if (noFeed) {
            EXPECT_THROW(strict.Feed.LoadFromString(bytes), TCorvaneException);
            EXPECT_THROW(lenient.Feed.LoadFromString(bytes), TCorvaneException);
            ASSERT_EQ(lenient.Feed.Findings().size(), 1u);
            EXPECT_EQ(lenient.Feed.Findings()[0].Code, "NotAFeed");
            // Nothing was loaded, so there is nothing to save and read back.
            continue;
        }
        if (invalid) EXPECT_ANY_THROW(strict.Feed.LoadFromString(bytes));
        else EXPECT_NO_THROW(strict.Feed.LoadFromString(bytes)) << (strict.Feed.Findings().empty() ? "" : strict.Feed.Findings()[0].Message);
        EXPECT_NO_THROW(lenient.Feed.LoadFromString(bytes));
        if (invalid) {
            EXPECT_FALSE(lenient.Feed.Findings().empty());
        }
        // What was read saves as RSS 2.0 and reads back.
        TCorvane again;
        // Lenient, because the feed saved from an invalid document may still lack what strict
        // reading requires.
        again.SetReadMode(rmLenient);
        EXPECT_NO_THROW(again.LoadFromString(lenient.Feed.SaveToString()));
        // (An item with neither a title nor a description is not written.)
        if (!invalid) {
            EXPECT_EQ(again.Items().Count(), lenient.Feed.Items().Count());
        }
    }
    // Without this an empty folder would pass, as the loop would check nothing.
    EXPECT_GE(documents, 10);
}

TEST(FormatSuite, TheExpectedValuesOfTheSuite)
{
    // Returns the owner of the feed, not the feed. A caller that keeps references or pointers into
    // the model, as with the encoded content below, has to hold the result in a variable.
    const auto load = [](const std::string& name) {
        auto all = std::make_unique<test::TAllFormats>(true);
        all->Feed.LoadFromString(test::FormatFixture("suite/" + name));
        return all;
    };
    const auto xhtml = load("atom10_entry_content_xhtml_base.xml");
    EXPECT_EQ(xhtml->Feed.Items().Items(0).Link(), "http://example.org/a/b/entry");
    const TExtensionElement* encoded = xhtml->Feed.Items().Items(0).Extensions().Find(Namespaces::Content, "encoded");
    ASSERT_NE(encoded, nullptr);
    // The link above is absolute, but the href inside the content is still the relative x. Quotes
    // within the attribute value are escaped again.
    EXPECT_EQ(encoded->Text(), "A <a href=\"x\" title=\"&quot;x&quot;\">link</a><br/><b>a</b> <i>b</i>");
    EXPECT_EQ(load("atom10_feed_link_rels.xml")->Feed.Channel().Required().Link(), "http://example.org/");
    EXPECT_EQ(load("atom10_entry_updated_only.xml")->Feed.Items().Items(0).PubDate().RFC822Text(), "Tue, 02 Jan 2024 03:04:05 GMT");
    const auto prefixed = load("atom10_prefixed.xml");
    EXPECT_EQ(prefixed->Feed.Channel().Required().Title(), "Prefixed");
    EXPECT_EQ(prefixed->Feed.Items().Items(0).Title(), "<b>bold</b>");
    EXPECT_EQ(load("atom03_content_modes.xml")->Feed.Items().Count(), 3);
    // Midnight at +0530 is 18:30 GMT on Tuesday 2 January, so a conversion to GMT would change
    // even the day.
    EXPECT_EQ(load("rss10_items_after_channel.xml")->Feed.Items().Items(1).PubDate().RFC822Text(), "Wed, 03 Jan 2024 00:00:00 +0530");
    EXPECT_EQ(load("rss091_userland.xml")->Feed.SourceVersion(), "0.91");
}

} // namespace
} // namespace corvane
