// The command reads every feed format into the one model.
#include <gtest/gtest.h>

#include "support/AllFormats.h"
#include "support/ToolRun.h"

namespace corvane::test {
namespace {

TEST(FormatsCommand, AtomRSS10AndJSONFeedAreCheckedAndConvertedToRSS20)
{
    const struct {
        const char* Fixture;
        const char* Title;
    } cases[] = {
        {"formats/atom10-blog.xml", "Field Notes"},
        {"formats/rss10-news.xml", "Example Net News"},
        {"formats/jsonfeed11-podcast.json", "Kitchen Radio"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Fixture);
        const ToolRun check = RunTool("check " + Fixture(c.Fixture));
        EXPECT_EQ(check.code, 0) << check.err;
        EXPECT_NE(check.out.find(c.Title), std::string::npos) << check.out;

        TempDir dir;
        // Each case writes into its own temporary directory, so the file read back cannot be one
        // left by the case before.
        const ToolRun convert = RunTool("convert --core-only " + Fixture(c.Fixture) + " " + dir.File("out.xml"));
        EXPECT_EQ(convert.code, 0) << convert.err;
        const std::string rss = ReadFile(dir.File("out.xml"));
        // Searched without the closing bracket, so that further attributes on the root, such as
        // namespace declarations, do not break the match.
        EXPECT_NE(rss.find("<rss version=\"2.0\""), std::string::npos) << rss;
        EXPECT_NE(rss.find(std::string("<title>") + c.Title + "</title>"), std::string::npos) << rss;
    }
    // The second argument is shell text placed before the command: printf pipes the page in, and
    // "-" makes the tool read standard input.
    const ToolRun page = RunTool("check -", "printf '<!DOCTYPE html><html><p>hi' | ");
    EXPECT_NE(page.code, 0);
    EXPECT_NE(page.err.find("The document is not a feed: its root element is <html>"), std::string::npos) << page.err;
}

} // namespace
} // namespace corvane::test
