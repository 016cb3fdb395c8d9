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

Result RunTool(const std::string& arguments)
{
#ifndef CORVANE_TOOL
#define CORVANE_TOOL "corvane"
#endif
    TempDir dir;
    const std::string out = dir.File("out.txt");
    const std::string err = dir.File("err.txt");
    const std::string command = std::string(CORVANE_TOOL) + " " + arguments + " >" + out + " 2>" + err;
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
