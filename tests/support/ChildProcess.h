// Runs part of a test in a forked child, so that a crash, a hang, a resource
// limit or a runaway allocation stays in the child and the test can judge it.
#pragma once

#include <cerrno>
#include <csignal>
#include <exception>
#include <functional>
#include <string>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace corvane::test {

struct TChildResult {
    bool Exited = false;   // ended by _exit, not by a signal
    int Code = -1;         // exit code when Exited
    int Signal = 0;        // the signal that ended it otherwise (SIGALRM: it ran out of time)
    long PeakGrowthKB = 0; // growth of the child's peak resident size while body ran
    std::string Output;    // what body wrote into its text
};

// Runs body in a child that is killed after timeoutSeconds. body must not use
// test assertions (they would be lost with the child); it returns an exit code
// and may describe what it saw in its text. An exception out of body ends the
// child with code 99 and the exception's text.
inline TChildResult RunInChild(const std::function<int(std::string&)>& body, unsigned timeoutSeconds)
{
    int fds[2];
    if (::pipe(fds) != 0) return {};
    const pid_t pid = ::fork();
    if (pid < 0) return {};
    if (pid == 0) {
        ::close(fds[0]);
        ::alarm(timeoutSeconds);
        rusage before{};
        ::getrusage(RUSAGE_SELF, &before);
        std::string text;
        int code = 0;
        try {
            code = body(text);
        } catch (const std::exception& e) {
            text += e.what();
            code = 99;
        } catch (...) {
            code = 99;
        }
        rusage after{};
        ::getrusage(RUSAGE_SELF, &after);
        const std::string report = std::to_string(after.ru_maxrss - before.ru_maxrss) + "\n" + text;
        for (std::size_t done = 0; done < report.size();) {
            const ssize_t n = ::write(fds[1], report.data() + done, report.size() - done);
            if (n <= 0) break;
            done += static_cast<std::size_t>(n);
        }
        ::_exit(code);
    }
    ::close(fds[1]);
    std::string report;
    char buffer[4096];
    for (ssize_t n; (n = ::read(fds[0], buffer, sizeof buffer)) != 0;) {
        if (n < 0) {
            if (errno == EINTR) continue;
            break;
        }
        report.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fds[0]);
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {}
    TChildResult result;
    result.Exited = WIFEXITED(status);
    result.Code = result.Exited ? WEXITSTATUS(status) : -1;
    result.Signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    if (const auto eol = report.find('\n'); eol != std::string::npos) {
        result.PeakGrowthKB = std::stol(report.substr(0, eol));
        result.Output = report.substr(eol + 1);
    }
    return result;
}

} // namespace corvane::test
