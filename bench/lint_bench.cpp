// `corvane lint` on a feed of many faults against the library work it rests
// on: a lenient load keeping extensions, then Validate. The command adds the
// merge of both lists, the sort by line and the printing of every finding;
// it should stay within twice the library's time however many findings there
// are.
//
//   corvane_lint_bench CORVANE [ITEMS [RUNS]]
//       writes a feed of ITEMS (default 100000) items with four faults each
//       (a relative link, a date that is none, a guid repeated, a title with
//       markup) to a temporary file, times both sides in turns as medians of
//       RUNS (default 5) runs and prints them with PASS/MISS; exits 1 on a
//       miss, 2 on bad arguments.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "Timing.h"
#include <corvane/component/Corvane.h>

extern char** environ;

namespace corvane::bench {

namespace {

constexpr double Target = 2.0;

void WriteFaultyFeed(const std::string& path, long items)
{
    std::ofstream out(path, std::ios::binary);
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<rss version=\"2.0\"><channel><title>Faults</title>"
           "<link>https://faults.example/</link><description>Every item breaks the rules</description>\n";
    for (long i = 0; i < items; ++i)
        out << "<item><title>Item <b>" << i << "</b></title><link>items/" << i
            << "</link><pubDate>the day after</pubDate><guid isPermaLink=\"false\">same</guid></item>\n";
    out << "</channel></rss>\n";
}

double LibrarySeconds(const std::string& feed, std::size_t& findings)
{
    const auto start = std::chrono::steady_clock::now();
    TCorvane corvane;
    corvane.SetReadMode(rmLenient);
    corvane.SetKeepExtensions(true);
    corvane.LoadFromFile(feed);
    findings = corvane.Findings().size() + corvane.Validate(vpCore).size();
    return SecondsSince(start);
}

// The command with its output to /dev/null, as a script that reads it
// through a pipe would see its time; -1 when it cannot be run.
double CommandSeconds(const std::string& corvane, const std::string& feed)
{
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    std::string lint = "lint", file = feed, self = corvane;
    char* argv[] = {self.data(), lint.data(), file.data(), nullptr};
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, corvane.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return -1;
    int status = 0;
    waitpid(pid, &status, 0);
    // Exit 1 is the verdict on a feed with errors, which this one has.
    if (!WIFEXITED(status) || WEXITSTATUS(status) > 1) return -1;
    return SecondsSince(start);
}

int Run(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: corvane_lint_bench CORVANE [ITEMS [RUNS]]\n");
        return 2;
    }
    const std::string corvane = argv[1];
    const long items = argc > 2 ? std::atol(argv[2]) : 100000;
    const int runs = argc > 3 ? std::atoi(argv[3]) : 5;
    if (items <= 0 || runs <= 0) return 2;
    const std::string feed = (std::filesystem::temp_directory_path() / ("corvane-lint-" + std::to_string(getpid()) + ".xml")).string();
    WriteFaultyFeed(feed, items);
    std::vector<double> library, command;
    std::size_t findings = 0;
    LibrarySeconds(feed, findings); // warms the page cache and the allocator
    for (int i = 0; i < runs; ++i) {
        library.push_back(LibrarySeconds(feed, findings));
        const double seconds = CommandSeconds(corvane, feed);
        if (seconds < 0) {
            std::fprintf(stderr, "corvane_lint_bench: %s lint could not be run\n", corvane.c_str());
            std::filesystem::remove(feed);
            return 2;
        }
        command.push_back(seconds);
    }
    std::filesystem::remove(feed);
    const TTiming l = Summarise(library), c = Summarise(command);
    const double ratio = c.MedianSeconds / l.MedianSeconds;
    std::printf("lint of %ld faulty items (%zu findings, %d runs):\n", items, findings, runs);
    std::printf("  lenient load + Validate   %8.3f s\n", l.MedianSeconds);
    std::printf("  corvane lint              %8.3f s   %.2fx (target %.1fx) %s\n", c.MedianSeconds, ratio, Target,
                ratio <= Target ? "PASS" : "MISS");
    return ratio <= Target ? 0 : 1;
}

} // namespace

} // namespace corvane::bench

int main(int argc, char** argv) { return corvane::bench::Run(argc, argv); }
