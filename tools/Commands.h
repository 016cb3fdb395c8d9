// The subcommands of the corvane command. Each adds itself, with its
// arguments and options, to the application; the one the command line names
// leaves what it is to do in `run`, which main calls once parsing is over, so
// that a failing feed is never taken for wrong usage. A new subcommand is a
// file of its own and one line in main.cpp.
#pragma once

#include <functional>

#include <CLI/CLI.hpp>

namespace corvane::tool {

inline constexpr int ExitSuccess = 0;
inline constexpr int ExitFeedFailed = 1;
inline constexpr int ExitUsage = 2;

// The work of the subcommand given; returns the exit status.
using TRun = std::function<int()>;

void AddCheckCommand(CLI::App& app, TRun& run);
void AddConvertCommand(CLI::App& app, TRun& run);
void AddLintCommand(CLI::App& app, TRun& run);
void AddDumpCommand(CLI::App& app, TRun& run);
void AddPollCommand(CLI::App& app, TRun& run); // with the fetch library only

} // namespace corvane::tool
