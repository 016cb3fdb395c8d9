// The corvane command: converts and checks RSS 2.0 files with the component.
#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <exception>
#include <string>
#include <string_view>
#include <vector>

#include "component/Corvane.h"
#include "component/CorvaneVersion.h"
#include "tools/Output.h"

using corvane::tool::Escaped;

namespace {

constexpr const char* Usage =
    "usage: corvane convert INPUT OUTPUT   load an RSS 2.0 file and save it again\n"
    "       corvane check [--quiet] INPUT  load an RSS 2.0 file and summarise it\n"
    "       corvane --help | --version\n";

constexpr int SummaryItemTitles = 5;

int UsageError()
{
    std::fputs(Usage, stderr);
    return 2;
}

// One line "corvane: Class: message"; a message of several lines (a parse
// error with its line excerpt) continues on the following lines.
void Report(const char* className, const std::string& message)
{
    std::string_view text = message;
    const std::size_t lineEnd = text.find_first_of("\r\n");
    std::fprintf(stderr, "corvane: %s: %s\n", className, Escaped(text.substr(0, lineEnd)).c_str());
    if (lineEnd == std::string_view::npos) return;
    std::string rest(text.substr(lineEnd));
    std::string cleaned;
    for (std::size_t i = 0; i < rest.size(); ++i) {
        if (rest[i] == '\r') continue;
        cleaned += rest[i];
    }
    while (!cleaned.empty() && cleaned.front() == '\n') cleaned.erase(0, 1);
    // The lines stay lines; what is in them (an excerpt of the file) is escaped.
    std::string shown;
    for (std::size_t start = 0; start < cleaned.size();) {
        const std::size_t end = std::min(cleaned.find('\n', start), cleaned.size());
        if (!shown.empty()) shown += '\n';
        shown += Escaped(std::string_view(cleaned).substr(start, end - start));
        start = end + 1;
    }
    if (!shown.empty()) std::fprintf(stderr, "%s\n", shown.c_str());
}

void PrintSummary(const corvane::TCorvane& feed)
{
    const auto& channel = feed.Channel();
    const auto& opt = channel.Optional();
    std::printf("title:    %s\n", Escaped(channel.Required().Title()).c_str());
    std::printf("link:     %s\n", Escaped(channel.Required().Link()).c_str());
    std::printf("language: %s\n", Escaped(corvane::LanguageToCode(opt.Language(), opt.XLang())).c_str());
    std::printf("items:    %d\n", feed.Items().Count());
    const int shown = std::min(feed.Items().Count(), SummaryItemTitles);
    for (int i = 0; i < shown; ++i) std::printf("  - %s\n", Escaped(feed.Items().Items(i).Title()).c_str());
    if (feed.Items().Count() > shown) std::printf("  ... and %d more\n", feed.Items().Count() - shown);
}

int Run(const std::vector<std::string>& args)
{
    if (args.empty()) return UsageError();
    const std::string& command = args[0];
    if (command == "--help" || command == "-h") {
        std::fputs(Usage, stdout);
        return 0;
    }
    if (command == "--version") {
        std::printf("corvane %s\n", CORVANE_VERSION_STRING);
        return 0;
    }
    if (command == "convert") {
        if (args.size() != 3) return UsageError();
        corvane::TCorvane feed;
        feed.LoadFromFile(args[1]);
        feed.SaveToFile(args[2]);
        return 0;
    }
    if (command == "check") {
        bool quiet = false;
        std::vector<std::string> files;
        for (std::size_t i = 1; i < args.size(); ++i) {
            if (args[i] == "--quiet" || args[i] == "-q") quiet = true;
            else files.push_back(args[i]);
        }
        if (files.size() != 1) return UsageError();
        corvane::TCorvane feed;
        feed.LoadFromFile(files[0]);
        if (!quiet) PrintSummary(feed);
        return 0;
    }
    return UsageError();
}

} // namespace

int main(int argc, char** argv)
{
    // A file size limit then fails the save with "File too large", which
    // removes its temporary file, instead of ending the process mid-write.
    std::signal(SIGXFSZ, SIG_IGN);
    std::vector<std::string> args(argv + 1, argv + argc);
    int code = 1;
    try {
        code = Run(args);
    } catch (const corvane::Exception& e) {
        Report(e.ClassName(), e.Message());
    } catch (const std::exception& e) {
        Report("Exception", e.what());
    }
    if (!corvane::tool::FlushStandardOutput()) return 1;
    return code;
}
