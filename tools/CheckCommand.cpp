// corvane check INPUT...: loads each feed and summarises it, as text or as
// JSON (one document per line); a URL whose server answers "not modified"
// prints that instead.
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tools/Commands.h"
#include "tools/EachInput.h"
#include "tools/FeedIO.h"
#include "tools/FindingsOutput.h"
#include "tools/Output.h"

namespace corvane::tool {

namespace {

// Limits the titles in the text summary only; the JSON form lists each item.
constexpr int SummaryItemTitles = 5;

// Filled in while the command line is parsed and only read once the check runs.
struct TCheckOptions {
    std::vector<std::string> Inputs;
    bool Quiet = false;
    bool Json = false;
    bool Extensions = true;
    bool Lenient = false;
    TFetchFlags Fetch;
};

// How many extension elements of the channel and the items, nested ones
// included, each namespace has ("" for the elements in none), in order of
// their URIs.
std::map<std::string, long long> ExtensionNamespaces(const TCorvane& feed)
{
    std::map<std::string, long long> uris;
    // A list of work still to do replaces recursion, so deep nesting costs heap and not call
    // stack. The pointers lead into the feed, which must stay unchanged during the walk.
    std::vector<const TExtensionElements*> pending = {&feed.Channel().Extensions()};
    for (int i = 0; i < feed.Items().Count(); ++i) pending.push_back(&feed.Items().Items(i).Extensions());
    while (!pending.empty()) {
        const TExtensionElements* list = pending.back();
        pending.pop_back();
        for (int i = 0; i < list->Count(); ++i) {
            // A namespace met for the first time starts from zero. An element with two childless
            // children of its own namespace adds 3 in all: one here and two when its children's
            // list is taken up.
            ++uris[std::string(list->Items(i).NamespaceURI())];
            pending.push_back(&list->Items(i).Children());
        }
    }
    return uris;
}

std::string LanguageOf(const TCorvane& feed)
{
    const TRSSChannelOpt& opt = feed.Channel().Optional();
    return LanguageToCode(opt.Language(), opt.XLang());
}

// Shown for the empty URI in the text form; JSON keeps "" as the key.
constexpr const char* NoNamespace = "(no namespace)";

void PrintSummary(const TCorvane& feed, bool extensions)
{
    const TRSSChannel& channel = feed.Channel();
    std::printf("title:    %s\n", Escaped(channel.Required().Title()).c_str());
    std::printf("link:     %s\n", Escaped(channel.Required().Link()).c_str());
    std::printf("language: %s\n", Escaped(LanguageOf(feed)).c_str());
    if (extensions) {
        const std::map<std::string, long long> namespaces = ExtensionNamespaces(feed);
        if (!namespaces.empty()) std::printf("namespaces:\n");
        for (const auto& [uri, count] : namespaces)
            std::printf("  %s  %lld\n", uri.empty() ? NoNamespace : Escaped(uri).c_str(), count);
    }
    std::printf("items:    %d\n", feed.Items().Count());
    // With 8 items, 5 titles are printed and then "... and 3 more"; with 5 or fewer that last line
    // is left out.
    const int shown = std::min(feed.Items().Count(), SummaryItemTitles);
    for (int i = 0; i < shown; ++i) std::printf("  - %s\n", Escaped(feed.Items().Items(i).Title()).c_str());
    if (feed.Items().Count() > shown) std::printf("  ... and %d more\n", feed.Items().Count() - shown);
}

nlohmann::ordered_json SummaryJson(const TCorvane& feed, bool extensions)
{
    nlohmann::ordered_json items = nlohmann::ordered_json::array();
    for (int i = 0; i < feed.Items().Count(); ++i) {
        const TRSSItem& item = feed.Items().Items(i);
        items.push_back({{"title", item.Title()}, {"link", item.Link()}});
    }
    nlohmann::ordered_json summary = {
        {"title", feed.Channel().Required().Title()},
        {"link", feed.Channel().Required().Link()},
        {"language", LanguageOf(feed)},
        {"itemCount", feed.Items().Count()},
        {"items", std::move(items)},
    };
    // Added only when extensions were read, so --core-only leaves the key out, while a feed
    // without extensions gives an empty object.
    if (extensions) summary["namespaces"] = ExtensionNamespaces(feed);
    return summary;
}

// The JSON document of one input; of several, each names its input first.
nlohmann::ordered_json Tagged(const TCheckOptions& options, const std::string& input, nlohmann::ordered_json document)
{
    if (options.Inputs.size() < 2) return document;
    // An ordered object keeps the order of insertion, so "input" comes first and update appends
    // the rest, as in {"input": ..., "notModified": true}.
    nlohmann::ordered_json tagged = {{"input", InputName(input)}};
    tagged.update(document);
    return tagged;
}

int CheckOne(const TCheckOptions& options, const std::string& input)
{
    TCorvane feed;
    // The settings govern how the feed is read, so they are made before LoadInput. Each input gets
    // a feed of its own, so nothing carries over from the one before.
    feed.SetKeepExtensions(options.Extensions);
    if (options.Lenient) feed.SetReadMode(rmLenient);
    const bool loaded = LoadInput(feed, input, options.Fetch);
    if (loaded && options.Lenient && !options.Quiet) WarnFindings(input, feed.Findings());
    if (!loaded) {
        // Json is tested before Quiet, here and below, so --quiet does not silence --json. An
        // unchanged feed counts as success.
        if (options.Json) std::printf("%s\n", JsonText(Tagged(options, input, {{"notModified", true}})).c_str());
        else if (!options.Quiet) std::printf("not modified\n");
        return ExitSuccess;
    }
    if (options.Json) std::printf("%s\n", JsonText(Tagged(options, input, SummaryJson(feed, options.Extensions))).c_str());
    else if (!options.Quiet) PrintSummary(feed, options.Extensions);
    return ExitSuccess;
}

int Check(const TCheckOptions& options)
{
    const bool headings = options.Inputs.size() > 1 && !options.Json && !options.Quiet;
    bool first = true;
    return ForEachInput(
        options.Inputs,
        [&](const std::string& input) {
            if (headings) PrintHeading(input, first);
            // Cleared before the check runs, so an input that throws still counts as the first
            // one.
            first = false;
            return CheckOne(options, input);
        },
        [&](const std::string& input, const Exception& e) {
            // The error as JSON where the summary would have been; standard
            // error still gets the usual lines.
            if (options.Json) std::printf("%s\n", JsonText(Tagged(options, input, FailureJson(e))).c_str());
        });
}

} // namespace

void AddCheckCommand(CLI::App& app, TRun& run)
{
    // Parsing stores into these options after this function has returned, so they are shared: the
    // lambdas below hold copies of the pointer and keep them alive.
    auto options = std::make_shared<TCheckOptions>();
    CLI::App* check = app.add_subcommand("check", "Load feeds and summarise each");
    check->add_option("INPUT", options->Inputs,
                      "The feeds to load: files, - for standard input, or http(s) URLs; one report each")
        ->required();
    check->add_flag("-q,--quiet", options->Quiet, "Print nothing; the exit status tells whether the feed loaded");
    check->add_flag("--json", options->Json,
                    "Print each summary, or failure, as one JSON document on a line of its own (before --quiet)");
    check->add_flag_callback(
        "--core-only", [options] { options->Extensions = false; },
        "Read the feed's RSS 2.0 elements alone, skipping its extensions and their namespaces");
    check->add_flag("--lenient", options->Lenient,
                    "Read what can be read of a feed that breaks the rules, and say what was wrong on standard error");
    AddFetchFlags(*check, options->Fetch);
    // Parsing only puts the job into run; no feed is loaded until run is called. run is captured
    // by reference and must still exist when the command line is parsed.
    check->callback([&run, options] { run = [options] { return Check(*options); }; });
}

} // namespace corvane::tool
