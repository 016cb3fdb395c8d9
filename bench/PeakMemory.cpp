/*
 * Finds the peak memory of a case by running this program again and reading the figure from the
 * child's stdout through a pipe. ReportPeak writes the line and PeakOfCaseInChild searches for it
 * by the shared prefix, so other output may surround it.
 */
#include "PeakMemory.h"

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace corvane::bench {

namespace {

constexpr const char* PeakLinePrefix = "peak-bytes ";

} // namespace

long long PeakResidentBytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<long long>(usage.ru_maxrss) * 1024; // Linux reports KiB
}

void ReportPeak(long long bytes)
{
    std::printf("%s%lld\n", PeakLinePrefix, bytes);
    std::fflush(stdout);
}

long long PeakOfCaseInChild(const std::string& caseName, const std::vector<std::string>& args)
{
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) return -1;
    // Puts the parent's earlier text ahead of anything the child writes to the shared stderr.
    std::fflush(stdout);
    std::fflush(stderr);
    const pid_t child = fork();
    if (child < 0) {
        close(pipeEnds[0]);
        close(pipeEnds[1]);
        return -1;
    }
    if (child == 0) {
        dup2(pipeEnds[1], STDOUT_FILENO);
        close(pipeEnds[0]);
        close(pipeEnds[1]);
        std::vector<std::string> words = {"corvane_bench", "--peak", caseName};
        words.insert(words.end(), args.begin(), args.end());
        std::vector<char*> argv;
        for (auto& w : words) argv.push_back(w.data());
        argv.push_back(nullptr);
        execv("/proc/self/exe", argv.data());
        // Reached only when execv fails. _exit skips the exit handlers copied from the parent, and
        // the non-zero status makes the parent return -1.
        _exit(127);
    }
    // While the parent held its own write end, read would never report the end of the output.
    // Reading also has to come before waitpid, or a child that filled the pipe would block for
    // good.
    close(pipeEnds[1]);
    std::string output;
    char buffer[256];
    for (ssize_t got; (got = read(pipeEnds[0], buffer, sizeof buffer)) != 0;) {
        if (got < 0) break;
        output.append(buffer, static_cast<std::size_t>(got));
    }
    close(pipeEnds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
    const auto at = output.find(PeakLinePrefix);
    if (at == std::string::npos) return -1;
    return std::atoll(output.c_str() + at + std::string(PeakLinePrefix).size());
}

} // namespace corvane::bench
