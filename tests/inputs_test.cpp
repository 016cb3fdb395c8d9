// The command over many inputs, and what it writes: one report per input with
// the worst status, feeds written as the input held them and ending as text
// files end.
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "support/TestSupport.h"
#include "support/ToolRun.h"
#include <corvane/component/CorvaneVersion.h>

using namespace corvane::test;

namespace {

// Runs the built command through RunTool and compares its exit code, standard output and standard
// error with exact text. Tests that read feeds write them into their own TempDir and put the paths
// on the command line, so a rewritten file changes what the next run sees. Bare is the shared
// feed: it carries a stylesheet instruction but no language and no docs, which lets a conversion
// show what was added or dropped.
constexpr const char* Bare = "<?xml version=\"1.0\"?>\n<?xml-stylesheet type=\"text/xsl\" href=\"/rss.xsl\"?>\n"
                             "<rss version=\"2.0\"><channel><title>Bare</title><link>http://e.org/</link>"
                             "<description>d</description><item><title>One</title></item></channel></rss>\n";

} // namespace

TEST(Inputs, CheckAndLintReportEachInputWithTheWorstStatus)
{
    TempDir dir;
    const std::string good = dir.File("good.xml"), missing = dir.File("missing.xml");
    WriteFile(good, Bare);
    const std::string messy = Fixture("validator/messy.xml");

    // The dash names standard input, and the same file is redirected there, so both reports must
    // carry the title Bare under different headers.
    const ToolRun both = RunTool("check " + good + " - < " + good);
    EXPECT_EQ(both.code, 0) << both.err;
    // Position 0 means nothing may precede the first header; the second header has to follow a
    // blank line.
    EXPECT_EQ(both.out.find("==> " + good + " <==\ntitle:    Bare\n"), 0u) << both.out;
    EXPECT_NE(both.out.find("\n\n==> <stdin> <==\ntitle:    Bare\n"), std::string::npos) << both.out;

    // The missing input comes first, to show that a failure does not stop the inputs after it and
    // still decides the exit code.
    const ToolRun failing = RunTool("check " + missing + " " + good);
    EXPECT_EQ(failing.code, 1);
    EXPECT_NE(failing.out.find("==> " + good + " <==\ntitle:    Bare\n"), std::string::npos) << failing.out;
    EXPECT_EQ(failing.err, "corvane: EDOMParseError: Cannot open file \"" + missing + "\": No such file or directory\n");

    const ToolRun json = RunTool("check --json " + good + " " + missing);
    EXPECT_EQ(json.code, 1);
    // The output is split at the first line feed, so each report must be a complete JSON document
    // and the first may not spread over several lines.
    const std::size_t newline = json.out.find('\n');
    ASSERT_NE(newline, std::string::npos) << json.out;
    const auto first = nlohmann::json::parse(json.out.substr(0, newline));
    const auto second = nlohmann::json::parse(json.out.substr(newline + 1));
    EXPECT_EQ(first["input"], good);
    EXPECT_EQ(first["title"], "Bare");
    EXPECT_EQ(second["input"], missing);
    EXPECT_EQ(second["class"], "EDOMParseError");

    const ToolRun lint = RunTool("lint " + good + " " + messy);
    EXPECT_EQ(lint.code, 1);
    EXPECT_NE(lint.out.find(messy + ":7: "), std::string::npos) << lint.out;
    const ToolRun clean = RunTool("lint " + good + " " + good);
    EXPECT_EQ(clean.code, 0) << clean.out;
    const ToolRun lintJson = RunTool("lint --json " + messy + " " + good);
    // Picks out the last line. The search starts at size - 2 to step over the closing line feed:
    // in "[1]\n[]\n", of size 7, it starts at 5, finds the line feed at 3 and cuts from 4, leaving
    // "[]\n".
    EXPECT_EQ(lintJson.out.substr(lintJson.out.rfind('\n', lintJson.out.size() - 2) + 1), "[]\n");
    // Quiet silences standard output only; the exit code still has to report the trouble.
    const ToolRun quiet = RunTool("lint --quiet " + messy + " " + missing);
    EXPECT_EQ(quiet.code, 1);
    EXPECT_EQ(quiet.out, "");
}

TEST(Inputs, ConvertWritesWhatTheInputHeldEndingInALineFeed)
{
    TempDir dir;
    const std::string in = dir.File("in.xml"), out = dir.File("out.xml");
    WriteFile(in, Bare);

    const ToolRun toStdout = RunTool("convert " + in);
    EXPECT_EQ(toStdout.code, 0) << toStdout.err;
    EXPECT_EQ(toStdout.out.back(), '\n');
    EXPECT_EQ(toStdout.out.find("<language>"), std::string::npos) << toStdout.out;
    EXPECT_EQ(toStdout.out.find("<docs>"), std::string::npos) << toStdout.out;
    // The declaration, the instruction and the root must open the output in this order and
    // directly joined, although Bare has line feeds between them.
    EXPECT_EQ(toStdout.out.find("<?xml version=\"1.0\"?><?xml-stylesheet type=\"text/xsl\" href=\"/rss.xsl\"?><rss "), 0u)
        << toStdout.out;
    // Asserted, because reading the output file makes sense only after a successful run. Both
    // destinations must receive the same bytes.
    ASSERT_EQ(RunTool("convert " + in + " " + out).code, 0);
    EXPECT_EQ(ReadFile(out), toStdout.out);
    EXPECT_TRUE(RunTool("convert --indent " + in).out.ends_with(">\n"));

    // A feed that had them keeps them as they were.
    WriteFile(in, "<rss version=\"2.0\"><channel><title>T</title><link>http://e.org/</link><description>d</description>"
                  "<language>de</language><docs>http://e.org/docs</docs></channel></rss>");
    const std::string kept = RunTool("convert " + in).out;
    EXPECT_NE(kept.find("<language>de</language>"), std::string::npos) << kept;
    EXPECT_NE(kept.find("<docs>http://e.org/docs</docs>"), std::string::npos) << kept;

    // A feed of another format has no docs, and a language only where it names one.
    const std::pair<const char*, const char*> others[] = {
        {"<feed xmlns=\"http://www.w3.org/2005/Atom\"><title>T</title><id>urn:x:1</id><updated>2026-01-01T00:00:00Z</updated></feed>",
         nullptr},
        {R"({"version": "https://jsonfeed.org/version/1.1", "title": "T", "items": []})", nullptr},
        {R"({"version": "https://jsonfeed.org/version/1.1", "title": "T", "language": "de", "items": []})",
         "<language>de</language>"},
    };
    for (const auto& [source, language] : others) {
        // The path stays in.xml even for the JSON feeds, so the name cannot tell the command which
        // format it is reading.
        WriteFile(in, source);
        const std::string rss = RunTool("convert " + in).out;
        EXPECT_EQ(rss.find("<docs>"), std::string::npos) << rss;
        // A null language means that no language element may appear at all, not that the check is
        // skipped.
        if (language) EXPECT_NE(rss.find(language), std::string::npos) << rss;
        else EXPECT_EQ(rss.find("<language>"), std::string::npos) << rss;
    }

    // --core-only reads and writes as the library's defaults do.
    WriteFile(in, Bare);
    // The same Bare input now gains a language and a docs element and loses its stylesheet
    // instruction, the reverse of the plain conversion above.
    const std::string core = RunTool("convert --core-only " + in).out;
    EXPECT_NE(core.find("<language>en</language>"), std::string::npos) << core;
    EXPECT_NE(core.find("<docs>https://www.rssboard.org/rss-specification</docs>"), std::string::npos) << core;
    EXPECT_EQ(core.back(), '\n');
    EXPECT_EQ(core.find("xml-stylesheet"), std::string::npos) << core;
}

TEST(Inputs, ShortVersionFlag)
{
    const ToolRun version = RunTool("-v");
    EXPECT_EQ(version.code, 0);
    // The expected number comes from the library header, so a version change needs no edit here.
    EXPECT_EQ(version.out, std::string("corvane ") + CORVANE_VERSION_STRING + "\n");
    EXPECT_EQ(RunTool("--version").out, version.out);
}
