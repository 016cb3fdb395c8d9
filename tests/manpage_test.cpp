// The manual page is the command's reference: the options that `corvane --help`
// and `corvane SUBCOMMAND --help` list and the options the page documents must
// be the same, subcommand by subcommand, so the two never disagree.
//
// On the page, the command's own options are the tags of the .TP entries under
// .SH OPTIONS; a subcommand's are those under its .SS heading (first word: the
// subcommand's name) in .SH COMMANDS. Every subcommand takes -h, --help, which
// the page documents once, under OPTIONS.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "support/TestSupport.h"

#ifndef CORVANE_TOOL
#define CORVANE_TOOL "corvane"
#endif

using namespace corvane::test;

namespace {

const std::string PageSource = "docs/corvane.1.in";
const std::string Command = "corvane";

using TOptions = std::set<std::string>;

// What a --help text or the page says: the options of the command itself
// (key "") and of each subcommand.
struct TReference {
    std::map<std::string, TOptions> Options;
    std::set<std::string> Subcommands;
};

struct TRun {
    int Code = -1;
    std::string Output;
};

TRun Run(const std::string& arguments)
{
    TRun run;
    const std::string command = std::string("'") + CORVANE_TOOL + "' " + arguments + " 2>&1";
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr) return run;
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) run.Output.append(buffer, n);
    const int status = ::pclose(pipe);
    run.Code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

// The option names in text: "-q", "--quiet", each at the start or after a
// space, comma, bracket or bar ("-q,--quiet", "[--json]", "-q | --quiet").
TOptions OptionNames(const std::string& text)
{
    static const std::regex name(R"((?:^|[\s,\[|])(--?[A-Za-z0-9][A-Za-z0-9-]*))");
    TOptions names;
    for (std::sregex_iterator it(text.begin(), text.end(), name), end; it != end; ++it) names.insert((*it)[1]);
    return names;
}

std::string Trimmed(const std::string& line)
{
    const std::size_t first = line.find_first_not_of(" \t");
    return first == std::string::npos ? std::string() : line.substr(first);
}

// A --help text: each indented line that starts with a dash begins with the
// option's names, up to the first space ("-q,--quiet", "--timeout FLOAT");
// the indented lines of a "Subcommands:" section begin with a name each.
void ReadHelp(const std::string& text, TOptions& options, std::set<std::string>* subcommands)
{
    std::istringstream lines(text);
    std::string section;
    for (std::string line; std::getline(lines, line);) {
        if (!line.empty() && line[0] != ' ') {
            section = line;
            continue;
        }
        const std::string body = Trimmed(line);
        if (body.empty()) continue;
        const std::string first = body.substr(0, body.find_first_of(" \t"));
        if (body[0] == '-') {
            TOptions names = OptionNames(first);
            options.insert(names.begin(), names.end());
        } else if (subcommands != nullptr && section == "Subcommands:") {
            subcommands->insert(first);
        }
    }
}

TReference FromHelp()
{
    TReference help;
    const TRun top = Run("--help");
    EXPECT_EQ(top.Code, 0) << "`corvane --help` failed:\n"
                           << top.Output;
    ReadHelp(top.Output, help.Options[""], &help.Subcommands);
    for (const std::string& sub : help.Subcommands) {
        const TRun run = Run(sub + " --help");
        EXPECT_EQ(run.Code, 0) << "`corvane " << sub << " --help` failed:\n"
                               << run.Output;
        TOptions& options = help.Options[sub];
        ReadHelp(run.Output, options, nullptr);
        options.erase("-h");
        options.erase("--help");
    }
    return help;
}

// A roff line as text: escapes for dashes, fonts, spaces and quotes removed.
std::string RoffText(std::string line)
{
    static const std::regex font(R"(\\f(\[[A-Z]*\]|[A-Z]))");
    line = std::regex_replace(line, font, "");
    std::string text;
    for (std::size_t i = 0; i < line.size(); ++i) {
        if (line[i] == '\\' && i + 1 < line.size()) {
            const char next = line[++i];
            if (next == '-' || next == ' ') text += next;
            // \& and \: are zero-width; anything else is kept as it stands.
            else if (next != '&' && next != ':') text += std::string("\\") + next;
        } else if (line[i] != '"') {
            text += line[i];
        }
    }
    return text;
}

// The words after a request (".SS check [OPTIONS]" -> "check [OPTIONS]").
std::string Argument(const std::string& text)
{
    const std::size_t space = text.find(' ');
    return space == std::string::npos ? std::string() : Trimmed(text.substr(space));
}

TReference FromPage(const std::string& page)
{
    TReference documented;
    std::istringstream lines(page);
    std::string section;
    std::string subcommand;
    bool tagNext = false;
    for (std::string line; std::getline(lines, line);) {
        const std::string text = RoffText(line);
        if (line.starts_with(".SH")) {
            section = Argument(text);
            subcommand.clear();
        } else if (line.starts_with(".SS") && section == "COMMANDS") {
            const std::string heading = Argument(text);
            subcommand = heading.substr(0, heading.find(' '));
            documented.Subcommands.insert(subcommand);
            documented.Options[subcommand];
        } else if (line.starts_with(".TP")) {
            tagNext = true;
            continue;
        } else if (tagNext) {
            // The tag: ".B \-q, \-\-quiet" or "\fB\-\-etag\fR \fIETAG\fR".
            const std::string tag = line.starts_with(".") ? Argument(text) : text;
            if (section == "OPTIONS") {
                TOptions names = OptionNames(tag);
                documented.Options[""].insert(names.begin(), names.end());
            } else if (section == "COMMANDS" && !subcommand.empty()) {
                TOptions names = OptionNames(tag);
                documented.Options[subcommand].insert(names.begin(), names.end());
            }
        }
        tagNext = false;
    }
    return documented;
}

std::string Where(const std::string& subcommand)
{
    return subcommand.empty() ? "`" + Command + " --help`" : "`" + Command + " " + subcommand + " --help`";
}

std::string PagePlace(const std::string& subcommand)
{
    return subcommand.empty() ? "a .TP entry under .SH OPTIONS" : "a .TP entry under \".SS " + subcommand + "\" in .SH COMMANDS";
}

} // namespace

TEST(ManualPage, DocumentsExactlyTheOptionsOfEveryHelp)
{
    const TReference help = FromHelp();
    TReference page = FromPage(ReadFile(CORVANE_MANPAGE));
    ASSERT_FALSE(help.Options.at("").empty()) << "no options found in `corvane --help`";
    ASSERT_FALSE(page.Options[""].empty()) << PageSource << " has no .TP entries under .SH OPTIONS";

    for (const std::string& sub : help.Subcommands)
        if (!page.Subcommands.contains(sub))
            ADD_FAILURE() << "subcommand '" << sub << "' is in `corvane --help` but " << PageSource
                          << " has no \".SS " << sub << " ...\" heading under .SH COMMANDS";
    for (const std::string& sub : page.Subcommands)
        if (!help.Subcommands.contains(sub))
            ADD_FAILURE() << PageSource << " documents subcommand '" << sub << "' (.SS under COMMANDS), which `corvane --help` "
                          << "does not list: remove it from the page or add it to the command";

    for (const auto& [sub, listed] : help.Options) {
        if (!sub.empty() && !page.Subcommands.contains(sub)) continue;
        const TOptions& documented = page.Options.at(sub);
        for (const std::string& option : listed)
            if (!documented.contains(option))
                ADD_FAILURE() << Where(sub) << " lists " << option << ", which " << PageSource
                              << " does not document: add " << PagePlace(sub) << " whose tag names " << option;
        for (const std::string& option : documented)
            if (!listed.contains(option))
                ADD_FAILURE() << PageSource << " documents " << option << " in " << PagePlace(sub) << ", but " << Where(sub)
                              << " does not list it: remove it from the page or add the option to the command";
    }
}

TEST(ManualPage, RendersWithoutWarnings)
{
    if (std::system("command -v groff >/dev/null 2>&1") != 0) GTEST_SKIP() << "groff is not installed";
    TempDir dir;
    const std::string log = dir.File("groff.txt");
    const std::string command = std::string("groff -man -Tutf8 -ww -z '") + CORVANE_MANPAGE + "' 2>'" + log + "'";
    EXPECT_EQ(std::system(command.c_str()), 0);
    EXPECT_EQ(ReadFile(log), "") << "groff warns about " << PageSource;
}
