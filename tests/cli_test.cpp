#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>

#include "TestSupport.h"

using namespace corvane::test;

namespace {

struct Result {
    int code;
    std::string out;
    std::string err;
};

// Runs the command through the shell, after `setup` (a shell command) and
// with its standard output sent to `stdoutTo` when that is given.
Result RunTool(const std::string& arguments, const std::string& setup = "", const std::string& stdoutTo = "")
{
#ifndef CORVANE_TOOL
#define CORVANE_TOOL "corvane"
#endif
    TempDir dir;
    const std::string out = dir.File("out.txt");
    const std::string err = dir.File("err.txt");
    const std::string command = setup + std::string(CORVANE_TOOL) + " " + arguments + " >" +
                                (stdoutTo.empty() ? out : stdoutTo) + " 2>" + err;
    const int status = std::system(command.c_str());
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadFile(out), ReadFile(err)};
}

} // namespace

TEST(Cli, ConvertAndCheckRealFeeds)
{
    TempDir dir;
    const std::string output = dir.File("converted.xml");
    Result convert = RunTool("convert " + Fixture("real-extensions.xml") + " " + output);
    EXPECT_EQ(convert.code, 0) << convert.err;
    EXPECT_EQ(convert.err, "");

    Result check = RunTool("check " + output);
    EXPECT_EQ(check.code, 0) << check.err;
    EXPECT_NE(check.out.find("News & Views"), std::string::npos) << check.out;
    EXPECT_NE(check.out.find("items:    2"), std::string::npos) << check.out;
    EXPECT_NE(check.out.find("Second"), std::string::npos) << check.out;

    Result quiet = RunTool("check --quiet " + Fixture("real-windows1252.xml"));
    EXPECT_EQ(quiet.code, 0);
    EXPECT_EQ(quiet.out, "");
}

TEST(Cli, ErrorsAndUsage)
{
    TempDir dir;
    WriteFile(dir.File("no-title.xml"), "<rss version=\"2.0\"><channel><link>l</link></channel></rss>");
    Result missing = RunTool("check " + dir.File("no-title.xml"));
    EXPECT_EQ(missing.code, 1);
    EXPECT_EQ(missing.err, "corvane: TCorvaneException: Required Field Missing. Field: title\n");

    WriteFile(dir.File("broken.xml"), "<rss version=\"2.0\">\n<channel>\n");
    Result broken = RunTool("check " + dir.File("broken.xml"));
    EXPECT_EQ(broken.code, 1);
    EXPECT_EQ(broken.err.rfind("corvane: EDOMParseError: ", 0), 0u) << broken.err;

    EXPECT_EQ(RunTool("").code, 2);
    EXPECT_EQ(RunTool("convert only-one").code, 2);
    EXPECT_EQ(RunTool("frobnicate x").code, 2);
    Result help = RunTool("--help");
    EXPECT_EQ(help.code, 0);
    EXPECT_NE(help.out.find("usage:"), std::string::npos);
    Result version = RunTool("--version");
    EXPECT_EQ(version.code, 0);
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

    // Nor do messages print them raw: here a downloaded file's name.
    const std::string name = dir.File("\x1B]0;owned\x07.xml");
    Result missing = RunTool("check '" + name + "'");
    EXPECT_EQ(missing.code, 1);
    EXPECT_EQ(missing.err.find('\x1B'), std::string::npos) << missing.err;
    EXPECT_NE(missing.err.find("\\x1B]0;owned\\x07.xml"), std::string::npos) << missing.err;
}

TEST(Cli, OutputThatCannotBeWrittenFailsTheCommand)
{
    Result full = RunTool("check " + Fixture("real-extensions.xml"), "", "/dev/full");
    EXPECT_EQ(full.code, 1);
    EXPECT_EQ(full.err, "corvane: cannot write standard output: No space left on device\n");
    EXPECT_EQ(RunTool("--version", "", "/dev/full").code, 1);
    EXPECT_EQ(RunTool("check --quiet " + Fixture("real-extensions.xml"), "", "/dev/full").code, 0);
}

// Beyond a file size limit the save fails cleanly instead of the process
// being ended by SIGXFSZ half way through the file.
TEST(Cli, AFileSizeLimitFailsTheSaveCleanly)
{
    TempDir dir;
    WriteFile(dir.File("big.xml"), "<rss version=\"2.0\"><channel><title>T</title><link>L</link><description>" +
                                       std::string(64 * 1024, 'x') + "</description></channel></rss>");
    const std::string output = dir.File("out.xml");
    Result convert = RunTool("convert " + dir.File("big.xml") + " " + output, "ulimit -f 16; ");
    EXPECT_EQ(convert.code, 1);
    EXPECT_EQ(convert.err, "corvane: EXMLDocError: Cannot write file \"" + output + "\": File too large\n");
    EXPECT_EQ(Listing(dir.Path()), std::set<std::string>{"big.xml"});
}
