// corvane convert INPUT [OUTPUT]: loads a feed and saves it again, to
// standard output when no OUTPUT is given; a URL whose server answers "not
// modified" leaves OUTPUT alone.
#include <cstdio>
#include <map>
#include <memory>
#include <string>

#include "tools/Commands.h"
#include "tools/FeedIO.h"
#include "tools/FindingsOutput.h"

namespace corvane::tool {

namespace {

struct TConvertOptions {
    std::string Input;
    std::string Output = StandardStream;
    bool Indent = false;
    bool Quiet = false;
    bool Extensions = true;
    bool Lenient = false;
    TFeedFormat Format = ffRSS;
    TFetchFlags Fetch;
};

int Convert(const TConvertOptions& options)
{
    TCorvane feed;
    // Both reading settings go in before LoadInput, as the parsing happens there.
    feed.SetKeepExtensions(options.Extensions);
    if (options.Lenient) feed.SetReadMode(rmLenient);
    if (!LoadInput(feed, options.Input, options.Fetch)) {
        // OUTPUT stays as it was; standard output, when that is OUTPUT, carries
        // a feed or nothing.
        if (!options.Quiet) std::fprintf(options.Output == StandardStream ? stderr : stdout, "not modified\n");
        return ExitSuccess;
    }
    // Warnings go to standard error, so they never mix with a feed written to standard output.
    if (options.Lenient && !options.Quiet) WarnFindings(options.Input, feed.Findings());
    feed.XMLFileOptions().SetFinalLineFeed(true);
    // Starts from the options in force and adds indenting to them.
    if (options.Indent) feed.XMLFileOptions().SetOptions(feed.XMLFileOptions().Options().Include(doNodeAutoIndent));
    feed.SetSaveFormat(options.Format);
    SaveOutput(feed, options.Output);
    return ExitSuccess;
}

} // namespace

void AddConvertCommand(CLI::App& app, TRun& run)
{
    // CLI11 keeps references to these fields and writes them during parsing, after this function
    // has returned. A local struct would be gone by then; the shared pointer copied into the
    // callbacks keeps this one alive.
    auto options = std::make_shared<TConvertOptions>();
    CLI::App* convert = app.add_subcommand("convert", "Load a feed and save it again (to standard output without OUTPUT)");
    convert->add_option("INPUT", options->Input, "The feed to load: a file, - for standard input, or an http(s) URL")
        ->required();
    convert->add_option("OUTPUT", options->Output, "Where to save it: a file, or - for standard output (the default)");
    convert->add_flag("--indent", options->Indent, "Write the feed indented, one element per line");
    convert->add_flag("-q,--quiet", options->Quiet, "Print nothing but the feed: no warnings, no \"not modified\"; failures still go to standard error");
    // The switch works backwards: Extensions starts true and naming the flag clears it, so a
    // callback stands in for the usual bound bool.
    convert->add_flag_callback(
        "--core-only", [options] { options->Extensions = false; },
        "Write the feed's RSS 2.0 elements alone, leaving out the namespaced extensions it has");
    convert->add_flag("--lenient", options->Lenient,
                      "Read what can be read of a feed that breaks the rules, and say what was wrong on standard error");
    const std::map<std::string, TFeedFormat> formats = {{"rss", ffRSS}, {"atom", ffAtom}, {"json", ffJSONFeed}};
    // The word becomes its enumerator during parsing, in any letter case: `--to Atom` stores
    // ffAtom.
    convert->add_option("--to", options->Format, "The format to write: rss (RSS 2.0, the default), atom (Atom 1.0) or json (JSON Feed 1.1)")
        ->transform(CLI::CheckedTransformer(formats, CLI::ignore_case))
        ->option_text("rss|atom|json");
    AddFetchFlags(*convert, options->Fetch);
    // Parsing only stores the work. `run` is captured by reference and must outlive the parse,
    // while the inner lambda holds its own share of the options.
    convert->callback([&run, options] { run = [options] { return Convert(*options); }; });
}

} // namespace corvane::tool
