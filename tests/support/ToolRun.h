// Runs the corvane command built with the tests, through the shell.
#pragma once

#include <cstdlib>
#include <string>

#include <sys/wait.h>

#include "TestSupport.h"

namespace corvane::test {

struct ToolRun {
    int code;
    std::string out;
    std::string err;
};

// After `setup` (a shell command) and with standard output sent to
// `stdoutTo` when that is given.
inline ToolRun RunTool(const std::string& arguments, const std::string& setup = "", const std::string& stdoutTo = "")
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

} // namespace corvane::test
