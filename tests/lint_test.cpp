// corvane lint's verdict on a feed without findings, the podcast profiles by
// name, and the column of a finding where the reader knows it.
#include <gtest/gtest.h>

#include <string>

#include <nlohmann/json.hpp>

#include "support/TestSupport.h"
#include "support/ToolRun.h"

using namespace corvane::test;

namespace {

TEST(Lint, AFeedWithoutFindingsGetsItsVerdictOnStandardError)
{
    const std::string clean = Fixture("validator/clean.xml");
    const ToolRun run = RunTool("lint " + clean);
    EXPECT_EQ(run.code, 0);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, clean + ": valid RSS 2.0 (profile rss)\n");

    const ToolRun show = RunTool("lint --profile podcast - < " + Fixture("validator/findings/show-clean.xml"));
    EXPECT_EQ(show.code, 0) << show.out;
    EXPECT_EQ(show.err, "<stdin>: valid RSS 2.0 (profile podcast)\n");

    EXPECT_EQ(RunTool("lint --quiet " + clean).err, "");
    // A feed with findings gets them and no verdict.
    const ToolRun messy = RunTool("lint " + Fixture("validator/messy.xml"));
    EXPECT_EQ(messy.code, 1);
    EXPECT_EQ(messy.err, "");
}

TEST(Lint, EachPodcastProfileIsNamedOnTheCommandLine)
{
    const std::string refusals = Fixture("validator/findings/show-apple-refusals.xml");
    const ToolRun apple = RunTool("lint --profile apple " + refusals);
    EXPECT_EQ(apple.code, 1);
    EXPECT_NE(apple.out.find(": error: Apple Podcasts has no category 'Society and Culture'"), std::string::npos) << apple.out;
    // The namespace's spelling is an info for readers at large, and Apple's refusal in its words.
    EXPECT_NE(apple.out.find(":9: error: Apple Podcasts reads the iTunes tags only under"), std::string::npos) << apple.out;
    EXPECT_EQ(apple.out.find("[NamespaceVariant]", apple.out.find("[NamespaceVariant]") + 1), std::string::npos) << apple.out;
    const ToolRun psp1 = RunTool("lint --profile psp1 " + Fixture("validator/findings/show-psp1-warnings.xml"));
    EXPECT_EQ(psp1.code, 0) << psp1.out;
    EXPECT_NE(psp1.out.find(": warning: PSP-1 recommends podcast:locked [MissingPodcastElement]"), std::string::npos) << psp1.out;
    EXPECT_EQ(RunTool("lint --profile podcasting2 " + Fixture("validator/findings/show-clean.xml")).code, 0);
}

TEST(Lint, AFindingCarriesTheColumnTheReaderKnows)
{
    const std::string broken = Fixture("validator/not-well-formed.xml");
    const ToolRun run = RunTool("lint " + broken);
    EXPECT_EQ(run.code, 1);
    // The name of the end tag that does not close the open element.
    EXPECT_EQ(run.out.substr(0, broken.size() + 7), broken + ":6:49: ") << run.out;
    const ToolRun json = RunTool("lint --json " + broken);
    const nlohmann::json findings = nlohmann::json::parse(json.out);
    ASSERT_EQ(findings.size(), 1u) << json.out;
    EXPECT_EQ(findings[0]["line"], 6);
    EXPECT_EQ(findings[0]["column"], 49); // the end tag's name
    // Where only the line is known, there is no column.
    const nlohmann::json messy = nlohmann::json::parse(RunTool("lint --json " + Fixture("validator/messy.xml")).out);
    EXPECT_TRUE(messy.at(0)["column"].is_null());
}

} // namespace
