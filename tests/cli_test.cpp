/*
 * Runs the command line tool through RunTool and compares its exit status, standard output and
 * standard error with the expected texts. Inputs come from fixtures or are written into a TempDir
 * local to the test, so the tests do not depend on one another's files or order. RunTool's second
 * argument is shell text placed before the command, and its third is the target of standard
 * output. The statuses form one contract across the tests: 0 for success, 1 for a feed, file or
 * output that failed or a lint finding, and 2 for wrong usage.
 */
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <cstdio>

#include <nlohmann/json.hpp>

#include "support/TestSupport.h"
#include "support/ToolRun.h"

using namespace corvane::test;

using Result = ToolRun;

TEST(Cli, ConvertAndCheckRealFeeds)
{
    TempDir dir;
    const std::string output = dir.File("converted.xml");
    // The file that convert writes is the input of the check below, so the title, item count and
    // item text found there prove that the conversion kept them in a form that loads again.
    Result convert = RunTool("convert " + Fixture("reader/extensions.xml") + " " + output);
    EXPECT_EQ(convert.code, 0) << convert.err;
    EXPECT_EQ(convert.err, "");

    Result check = RunTool("check " + output);
    EXPECT_EQ(check.code, 0) << check.err;
    // The summary shows the title as decoded text, with a bare ampersand and not the entity that
    // the XML needs.
    EXPECT_NE(check.out.find("News & Views"), std::string::npos) << check.out;
    EXPECT_NE(check.out.find("items:    2"), std::string::npos) << check.out;
    EXPECT_NE(check.out.find("Second"), std::string::npos) << check.out;

    Result quiet = RunTool("check --quiet " + Fixture("reader/windows1252.xml"));
    EXPECT_EQ(quiet.code, 0);
    EXPECT_EQ(quiet.out, "");
}

TEST(Cli, ErrorsAndUsage)
{
    TempDir dir;
    WriteFile(dir.File("no-title.xml"), "<rss version=\"2.0\"><channel><link>l</link></channel></rss>");
    Result missing = RunTool("check " + dir.File("no-title.xml"));
    EXPECT_EQ(missing.code, 1);
    EXPECT_EQ(missing.err, "corvane: TCorvaneException: Required Field Missing. Field: title\n"
                           "  at rss/channel (line 1)\n");

    WriteFile(dir.File("broken.xml"), "<rss version=\"2.0\">\n<channel>\n");
    Result broken = RunTool("check " + dir.File("broken.xml"));
    EXPECT_EQ(broken.code, 1);
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    // The parser's own wording between the class name and the line number is left open.
    EXPECT_EQ(broken.err.rfind("corvane: EDOMParseError: ", 0), 0u) << broken.err;
    EXPECT_NE(broken.err.find("\n  at line 2\n    <channel>\n"), std::string::npos) << broken.err;

    // A file that cannot be opened has no line and no excerpt to show.
    Result absent = RunTool("check " + dir.File("absent.xml"));
    EXPECT_EQ(absent.code, 1);
    EXPECT_EQ(absent.err, "corvane: EDOMParseError: Cannot open file \"" + dir.File("absent.xml") +
                              "\": No such file or directory\n");

    // Wrong usage: one line naming the problem, status 2, nothing on standard output.
    for (const char* usage : {"", "convert a b c", "frobnicate x", "check", "lint", "check --bogus a",
                              "convert --json a b", "--frob"}) {
        // The first entry runs the tool with no arguments at all. The one with --json shows that
        // options belong to a subcommand: check takes that option, as other tests here do, but
        // convert refuses it.
        Result wrong = RunTool(usage);
        EXPECT_EQ(wrong.code, 2) << usage;
        EXPECT_EQ(wrong.out, "") << usage;
        // Exactly one newline is allowed, and the text sought next ends in a newline, so the hint
        // has to close the single line of the message.
        EXPECT_EQ(std::count(wrong.err.begin(), wrong.err.end(), '\n'), 1) << usage << ": " << wrong.err;
        EXPECT_NE(wrong.err.find("; see corvane --help\n"), std::string::npos) << usage << ": " << wrong.err;
    }
    Result help = RunTool("--help");
    EXPECT_EQ(help.code, 0);
    EXPECT_NE(help.out.find("Usage: corvane"), std::string::npos);
    for (const char* sub : {"check", "convert"}) {
        Result subHelp = RunTool(std::string(sub) + " --help");
        EXPECT_EQ(subHelp.code, 0) << sub;
        EXPECT_NE(subHelp.out.find(std::string("Usage: corvane ") + sub), std::string::npos) << subHelp.out;
        EXPECT_EQ(subHelp.err, "");
    }
    Result version = RunTool("--version");
    EXPECT_EQ(version.code, 0);
    // Only the leading program name is fixed, so a new version number does not break the test.
    EXPECT_EQ(version.out.rfind("corvane ", 0), 0u);
}

TEST(Cli, FeedTextsReachTheTerminalEscaped)
{
    TempDir dir;
    // DEL and the C1 controls are allowed in XML; tab, CR and LF arrive through references.
    WriteFile(dir.File("controls.xml"),
              "<rss version=\"2.0\"><channel><title>a&#9;b&#127;c&#155;[2Jd</title><link>l&#13;&#10;k</link>"
              "<description>D</description><item><title>\xC2\x85x\xC3\xA9</title></item></channel></rss>");
    Result check = RunTool("check " + dir.File("controls.xml"));
    EXPECT_EQ(check.code, 0) << check.err;
    EXPECT_EQ(check.out, "title:    a\\x09b\\x7Fc\\u009B[2Jd\n"
                         "link:     l\\x0D\\x0Ak\n"
                         "language: en\n"
                         "items:    1\n"
                         "  - \\u0085x\xC3\xA9\n");

    // JSON escapes what it must below U+0020; DEL and the C1 controls are escaped too.
    Result json = RunTool("check --json " + dir.File("controls.xml"));
    EXPECT_EQ(json.code, 0) << json.err;
    // The tab takes JSON's short form \t, while DEL and U+009B take the four-digit form.
    EXPECT_NE(json.out.find("\"a\\tb\\u007Fc\\u009B[2Jd\""), std::string::npos) << json.out;
    // Parsing gives back the original bytes of the item title, so the escapes change only how the
    // text is carried and not its value.
    EXPECT_EQ(nlohmann::json::parse(json.out)["items"][0]["title"], "\xC2\x85x\xC3\xA9");

    // Nor do messages print them raw: here a downloaded file's name.
    const std::string name = dir.File("\x1B]0;owned\x07.xml");
    // The single quotes are needed because the arguments pass through a shell, where the semicolon
    // in the name would otherwise end the command. The file is never created, so the failure to
    // open it puts the name into the message.
    Result missing = RunTool("check '" + name + "'");
    EXPECT_EQ(missing.code, 1);
    EXPECT_EQ(missing.err.find('\x1B'), std::string::npos) << missing.err;
    EXPECT_NE(missing.err.find("\\x1B]0;owned\\x07.xml"), std::string::npos) << missing.err;
}

TEST(Cli, OutputThatCannotBeWrittenFailsTheCommand)
{
    // Writes to /dev/full fail on Linux with "No space left on device". The feed itself is good,
    // so the status of 1 can come only from the output.
    Result full = RunTool("check " + Fixture("reader/extensions.xml"), "", "/dev/full");
    EXPECT_EQ(full.code, 1);
    EXPECT_EQ(full.err, "corvane: cannot write standard output: No space left on device\n");
    EXPECT_EQ(RunTool("--version", "", "/dev/full").code, 1);
    // A quiet check has nothing to print, so the same full device does no harm and the status
    // stays 0.
    EXPECT_EQ(RunTool("check --quiet " + Fixture("reader/extensions.xml"), "", "/dev/full").code, 0);
}

// Beyond a file size limit the save fails cleanly instead of the process
// being ended by SIGXFSZ half way through the file.
TEST(Cli, AFileSizeLimitFailsTheSaveCleanly)
{
    TempDir dir;
    // The description alone is 64 KiB. A shell counts the limit of 16 in blocks of 512 or 1024
    // bytes, which gives 8 or 16 KiB, so the save must hit it either way.
    WriteFile(dir.File("big.xml"), "<rss version=\"2.0\"><channel><title>T</title><link>L</link><description>" +
                                       std::string(64 * 1024, 'x') + "</description></channel></rss>");
    const std::string output = dir.File("out.xml");
    Result convert = RunTool("convert " + dir.File("big.xml") + " " + output, "ulimit -f 16; ");
    EXPECT_EQ(convert.code, 1);
    EXPECT_EQ(convert.err, "corvane: EXMLDocError: Cannot write file \"" + output + "\": File too large\n");
    // The source is the only file left: neither a partial out.xml nor a temporary file may remain
    // after the failed save.
    EXPECT_EQ(Listing(dir.Path()), std::set<std::string>{"big.xml"});
}

// Standard input and output, JSON and the indented layout, as one would type them.
TEST(Cli, StreamsJsonAndIndent)
{
    const std::string feed = Fixture("reader/extensions.xml");
    // A pipe needs the tool's own path for its first stage, because RunTool supplies only the last
    // command, the one whose status and output are examined.
    const std::string tool = CORVANE_TOOL;
    struct Case {
        const char* name;
        // Shell text put in front of the command, such as the left side of a pipe ending in a bar.
        // It is empty where the arguments redirect a file themselves.
        std::string setup;
        std::string arguments;
        int code;
        // An empty text demands that standard output is empty; it does not mean that the output
        // goes unchecked.
        std::string inOutput;
    };
    const std::vector<Case> cases = {
        {"check from standard input", "", "check - < " + feed, 0, "items:    2\n"},
        {"convert through a pipe", "cat " + feed + " | " + tool + " convert - - | ", "check -", 0, "title:    News & Views"},
        {"convert to standard output", "", "convert --core-only " + feed + " -", 0, "<rss version=\"2.0\"><!--"},
        {"convert indented", "", "convert --indent - - < " + feed, 0, "\n  <channel>\n    <title>"},
        {"quiet from standard input", "", "check --quiet - < " + feed, 0, ""},
        {"a broken feed on standard input", "printf '<rss>' | ", "check -", 1, ""},
    };
    for (const Case& c : cases) {
        Result r = RunTool(c.arguments, c.setup);
        EXPECT_EQ(r.code, c.code) << c.name << ": " << r.err;
        if (c.inOutput.empty()) EXPECT_EQ(r.out, "") << c.name;
        else EXPECT_NE(r.out.find(c.inOutput), std::string::npos) << c.name << ": " << r.out;
    }

    Result summary = RunTool("check --json - < " + feed);
    ASSERT_EQ(summary.code, 0) << summary.err;
    const auto json = nlohmann::json::parse(summary.out);
    EXPECT_EQ(json["title"], "News & Views from caf\xC3\xA9 \xE2\x82\xAC");
    EXPECT_EQ(json["itemCount"], 2);
    EXPECT_EQ(json["items"][0]["link"], "https://news.example/2026/12/resume");
    // The namespaces member is an object keyed by URI, whose values are element counts. Three URIs
    // occur in the feed, and two of them are pinned to one element below.
    EXPECT_EQ(json["namespaces"].size(), 3u);
    EXPECT_EQ(json["namespaces"]["http://purl.org/dc/elements/1.1/"], 1);
    EXPECT_EQ(json["namespaces"]["http://purl.org/rss/1.0/modules/content/"], 1);
    // The whole summary is one line ending in a newline, which lets a caller read it line by line.
    EXPECT_EQ(std::count(summary.out.begin(), summary.out.end(), '\n'), 1);

    TempDir dir;
    WriteFile(dir.File("bad.xml"), "<rss version=\"2.0\">\n<channel><title>T</title><link>L</link><description>D</description>\n"
                                   "<item><title>a</title></item>\n<item><title>b</title>\n<enclosure url=\"u\"/></item>\n"
                                   "</channel></rss>");
    Result failed = RunTool("check --json " + dir.File("bad.xml"));
    EXPECT_EQ(failed.code, 1);
    // With --json a failure is reported twice: as an object on standard output, parsed here, and
    // as the usual text on standard error, compared below.
    const auto error = nlohmann::json::parse(failed.out);
    EXPECT_EQ(error["class"], "TCorvaneException");
    EXPECT_EQ(error["message"], "Required Field Missing. Field: enclosure -> length");
    EXPECT_EQ(error["path"], "rss/channel/item[2]/enclosure");
    EXPECT_EQ(error["line"], 5);
    EXPECT_EQ(failed.err, "corvane: TCorvaneException: Required Field Missing. Field: enclosure -> length\n"
                          "  at rss/channel/item[2]/enclosure (line 5)\n");
    Result absent = RunTool("check --json " + dir.File("absent.xml"));
    EXPECT_EQ(absent.code, 1);
    // The member is still present when there is no line to give, but holds null instead of a
    // number such as 0.
    EXPECT_TRUE(nlohmann::json::parse(absent.out)["line"].is_null()) << absent.out;
}

TEST(Cli, LintListsFindingsByLine)
{
    Result messy = RunTool("lint " + Fixture("validator/messy.xml"));
    EXPECT_EQ(messy.code, 1) << messy.err;
    const std::string file = Fixture("validator/messy.xml");
    // The whole output is compared, so an extra finding, a missing one or a different order fails
    // the test. A finding reads file, line, severity, message and its code in brackets.
    EXPECT_EQ(messy.out, file + ":1: error: Blank line before XML declaration [WPBlankLine]\n" +
                             file + ":2: error: The document is declared as UTF-8 but its bytes are not; read as windows-1252 [EncodingMismatch]\n" +
                             file + ":4: error: Required Field Missing. Field: description [MissingDescription]\n" +
                             file + ":7: error: rss/channel/ttl is not a whole number: 'soon' [InvalidInteger]\n" +
                             file + ":8: error: rss/channel/item[1]/link must be an absolute URL with a scheme: '/1' [InvalidLink]\n" +
                             file + ":11: error: rss/channel/item[1]/pubDate is not an RFC 822 date: '2003-04-07T19:46:03Z'; read as W3C-DTF [InvalidRFC2822Date]\n");

    Result clean = RunTool("lint --profile best-practice - < " + Fixture("validator/clean.xml"));
    EXPECT_EQ(clean.code, 0) << clean.out << clean.err;
    EXPECT_EQ(clean.out, "");

    // The best-practice profile adds advice to the errors: MissingGuid is absent from the exact
    // list above and appears here as a warning.
    Result advice = RunTool("lint --profile best-practice --json " + Fixture("validator/messy.xml"));
    EXPECT_EQ(advice.code, 1);
    const nlohmann::json findings = nlohmann::json::parse(advice.out);
    ASSERT_TRUE(findings.is_array());
    const auto guid = std::find_if(findings.begin(), findings.end(), [](const nlohmann::json& f) { return f["code"] == "MissingGuid"; });
    // This has to stop the test when nothing was found, because the iterator is dereferenced right
    // below.
    ASSERT_NE(guid, findings.end()) << advice.out;
    EXPECT_EQ((*guid)["severity"], "warning");
    EXPECT_EQ((*guid)["line"], 8);
    EXPECT_EQ((*guid)["path"], "rss/channel/item[1]");
    EXPECT_FALSE((*guid)["why"].get<std::string>().empty());

    // An unknown profile name counts as wrong usage, status 2, and so differs from a feed with
    // findings, status 1.
    EXPECT_EQ(RunTool("lint --profile nope " + Fixture("validator/clean.xml")).code, 2);
    EXPECT_EQ(RunTool("lint").code, 2);
}

TEST(Cli, LenientCheckAndConvertWarnOnStandardError)
{
    TempDir dir;
    // The strict run shows that the file is really refused, so the success of the lenient run
    // below comes from the option.
    Result strict = RunTool("check " + Fixture("validator/messy.xml"));
    EXPECT_EQ(strict.code, 1);
    Result check = RunTool("check --lenient " + Fixture("validator/messy.xml"));
    EXPECT_EQ(check.code, 0) << check.err;
    // The same finding that lint calls an error is a warning here, since loading went on in spite
    // of it.
    EXPECT_NE(check.err.find(":7: warning: rss/channel/ttl is not a whole number: 'soon' [InvalidInteger]\n"), std::string::npos) << check.err;
    // Quiet is quiet: the exit status alone says that it loaded.
    Result quiet = RunTool("check --lenient --quiet " + Fixture("validator/messy.xml"));
    EXPECT_EQ(quiet.code, 0);
    EXPECT_EQ(quiet.out + quiet.err, "");
    const std::string output = dir.File("mended.xml");
    Result convert = RunTool("convert --lenient " + Fixture("validator/messy.xml") + " " + output);
    EXPECT_EQ(convert.code, 0) << convert.err;
    EXPECT_NE(convert.err.find("[WPBlankLine]"), std::string::npos);
    // What was mended is a feed that loads strictly.
    Result again = RunTool("check " + output);
    EXPECT_EQ(again.code, 0) << again.err;
    // The é arrives as the UTF-8 pair C3 A9. The source was declared as UTF-8 but read as
    // windows-1252, so convert wrote the text out in the encoding that a strict load accepts.
    EXPECT_NE(again.out.find("Caf\xC3\xA9 news"), std::string::npos) << again.out;
}

// convert keeps a feed's extensions unless --core-only; check counts the
// elements of each namespace they use.
TEST(Cli, ExtensionsKeptCountedOrLeftOut)
{
    const std::string podcast = Fixture("extensions/podcast.xml");
    Result kept = RunTool("convert " + podcast + " -");
    ASSERT_EQ(kept.code, 0) << kept.err;
    EXPECT_NE(kept.out.find("xmlns:itunes=\"http://www.itunes.com/dtds/podcast-1.0.dtd\""), std::string::npos);
    EXPECT_NE(kept.out.find("<itunes:duration>01:02:37</itunes:duration>"), std::string::npos);
    Result core = RunTool("convert --core-only " + podcast + " -");
    ASSERT_EQ(core.code, 0) << core.err;
    EXPECT_EQ(core.out.find("itunes"), std::string::npos);
    // No namespace declaration of any kind may be left, since nothing that remains in the core
    // feed uses a prefix.
    EXPECT_EQ(core.out.find("xmlns"), std::string::npos);

    Result check = RunTool("check " + Fixture("extensions/xhtml.xml"));
    ASSERT_EQ(check.code, 0) << check.err;
    // Elements without a namespace get a line of their own ahead of the URI, and the count follows
    // the name after two blanks.
    EXPECT_NE(check.out.find("namespaces:\n  (no namespace)  1\n  http://www.w3.org/1999/xhtml  6\n"), std::string::npos)
        << check.out;
    EXPECT_EQ(RunTool("check --core-only " + podcast).out.find("namespaces:"), std::string::npos);
}
