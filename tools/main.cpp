// The corvane command: checks and converts RSS 2.0 feeds with the component.
// The arguments are parsed here; each subcommand lives in a file of its own.
#include <csignal>
#include <cstdio>
#include <exception>
#include <string>

#include <CLI/CLI.hpp>

#include "tools/Commands.h"
#include "tools/Output.h"
#include <corvane/component/CorvaneVersion.h>
#include <corvane/platform/Exceptions.h>

namespace corvane::tool {

namespace {

constexpr const char* SeeHelp = "see corvane --help";

// Help and the version go to standard output with status 0; anything else
// CLI11 refuses is one line naming the problem, and status 2.
int ParseFailure(const CLI::App& app, const CLI::ParseError& e)
{
    if (e.get_exit_code() == static_cast<int>(CLI::ExitCodes::Success)) return app.exit(e);
    std::fprintf(stderr, "corvane: %s; %s\n", Escaped(e.what()).c_str(), SeeHelp);
    return ExitUsage;
}

int Run(int argc, char** argv)
{
    CLI::App app("Check, convert, lint and dump RSS 2.0 feeds", "corvane");
    app.set_version_flag("-v,--version", std::string("corvane ") + CORVANE_VERSION_STRING, "Print the version and exit");
    app.require_subcommand(1);
    TRun run;
    AddCheckCommand(app, run);
    AddConvertCommand(app, run);
    AddLintCommand(app, run);
    AddDumpCommand(app, run);
#ifdef CORVANE_TOOL_FETCH
    AddPollCommand(app, run);
#endif
    // CLI11 would report a misspelt subcommand as a missing one.
    if (argc > 1 && argv[1][0] != '-' && app.get_subcommands([&](CLI::App* sub) { return sub->get_name() == argv[1]; }).empty()) {
        std::fprintf(stderr, "corvane: unknown subcommand \"%s\"; %s\n", Escaped(argv[1]).c_str(), SeeHelp);
        return ExitUsage;
    }
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        return ParseFailure(app, e);
    }
    return run ? run() : ExitUsage;
}

} // namespace

} // namespace corvane::tool

int main(int argc, char** argv)
{
    using namespace corvane::tool;
    // A file size limit then fails the save with "File too large", which
    // removes its temporary file, instead of ending the process mid-write.
    std::signal(SIGXFSZ, SIG_IGN);
    int code = ExitFeedFailed;
    try {
        code = Run(argc, argv);
    } catch (const corvane::Exception& e) {
        ReportFailure(e);
    } catch (const std::exception& e) {
        ReportFailure("Exception", e.what());
    }
    if (!FlushStandardOutput()) return ExitFeedFailed;
    return code;
}
