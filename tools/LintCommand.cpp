// corvane lint [--profile NAME] [--json] INPUT...: loads each feed
// leniently, keeping its extensions, validates it, and lists every finding by
// line.
#include <algorithm>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "tools/Commands.h"
#include "tools/EachInput.h"
#include "tools/FeedIO.h"
#include "tools/FindingsOutput.h"
#include "tools/Output.h"

namespace corvane::tool {

namespace {

struct TLintOptions {
    std::vector<std::string> Inputs;
    bool Quiet = false;
    TValidationProfile Profile = vpCore;
    bool Json = false;
    TFetchFlags Fetch;
};

// What the load read past and what the validation of its model found; a
// fault both tell (a missing title) is listed once, as the load saw it.
// Nothing when a URL was answered "not modified".
std::optional<TFindings> LintFindings(const TLintOptions& options, const std::string& input)
{
    TCorvane feed;
    feed.SetReadMode(rmLenient);
    feed.SetKeepExtensions(true);
    try {
        if (!LoadInput(feed, input, options.Fetch)) return std::nullopt;
    } catch (const Exception&) {
        // Not well-formed, or not to be read at all: the failure is the one
        // finding. A fetch that failed left none, and is reported as a failure.
        if (feed.Findings().empty()) throw;
        return feed.Findings();
    }
    const TFindings& read = feed.Findings();
    TFindings validated = feed.Validate(options.Profile);
    // Looked up by code and path, so that a feed of many faults costs in
    // proportion to them, not to their square; and only those of the few
    // codes that the validation tells too are looked up at all.
    std::vector<std::string_view> sharedCodes;
    for (const TFinding& f : validated)
        if (std::find(sharedCodes.begin(), sharedCodes.end(), f.Code) == sharedCodes.end()) sharedCodes.push_back(f.Code);
    const auto shared = [&](const TFinding& f) {
        return std::find(sharedCodes.begin(), sharedCodes.end(), f.Code) != sharedCodes.end();
    };
    using TKey = std::pair<std::string_view, std::string_view>;
    struct THash {
        std::size_t operator()(const TKey& k) const noexcept
        {
            return std::hash<std::string_view>()(k.first) * 31 + std::hash<std::string_view>()(k.second);
        }
    };
    std::unordered_set<TKey, THash> known;
    for (const TFinding& f : read)
        if (shared(f)) known.emplace(f.Code, f.Path);
    TFindings findings;
    findings.reserve(read.size() + validated.size());
    findings.insert(findings.end(), read.begin(), read.end());
    for (TFinding& finding : validated)
        if (known.empty() || !known.count({finding.Code, finding.Path})) findings.push_back(std::move(finding));
    SortByLine(findings);
    return findings;
}

int LintOne(const TLintOptions& options, const std::string& input)
{
    const std::optional<TFindings> found = LintFindings(options, input);
    if (!found) {
        if (!options.Quiet) std::printf("%s\n", options.Json ? JsonText({{"notModified", true}}).c_str() : "not modified");
        return ExitSuccess;
    }
    const TFindings& findings = *found;
    const std::string file = InputName(input);
    if (options.Json && !options.Quiet) {
        std::printf("%s\n", JsonText(FindingsJson(file, findings)).c_str());
    } else if (!options.Quiet) {
        for (const TFinding& finding : findings) std::printf("%s\n", FindingLine(file, finding).c_str());
    }
    // Silence on standard output means nothing was found, and the verdict
    // says so where a person reads it.
    if (findings.empty() && !options.Quiet)
        std::fprintf(stderr, "%s: valid RSS 2.0 (profile %s)\n", Escaped(file).c_str(),
                     std::string(ValidationProfileNames[options.Profile]).c_str());
    const bool failed = std::any_of(findings.begin(), findings.end(), [](const TFinding& f) { return f.Severity == TFindingSeverity::Error; });
    return failed ? ExitFeedFailed : ExitSuccess;
}

int Lint(const TLintOptions& options)
{
    return ForEachInput(options.Inputs, [&](const std::string& input) { return LintOne(options, input); });
}

} // namespace

void AddLintCommand(CLI::App& app, TRun& run)
{
    auto options = std::make_shared<TLintOptions>();
    CLI::App* lint = app.add_subcommand("lint", "Read feeds leniently and list what is wrong with each, by line");
    lint->add_option("INPUT", options->Inputs,
                     "The feeds to check: files, - for standard input, or http(s) URLs; one report each")
        ->required();
    std::vector<std::string> names(ValidationProfileNames.begin(), ValidationProfileNames.end());
    lint->add_option_function<std::string>(
            "--profile",
            [options](const std::string& name) {
                const auto at = std::find(ValidationProfileNames.begin(), ValidationProfileNames.end(), name);
                options->Profile = static_cast<TValidationProfile>(at - ValidationProfileNames.begin());
            },
            "What to hold the feed to: rss (RSS 2.0 and its modules, the default), best-practice (the RSS Advisory Board's), "
            "apple (Apple Podcasts' requirements), psp1 (the Podcast Standards Project's PSP-1), podcasting2 (the "
            "Podcasting 2.0 namespace's rules) or podcast (the last three)")
        ->check(CLI::IsMember(names));
    lint->add_flag("--json", options->Json, "Print the findings of each input as one JSON array on a line of its own");
    lint->add_flag("-q,--quiet", options->Quiet,
                   "Print nothing, not even the verdict on a feed without findings; only the exit status tells whether a feed has errors");
    AddFetchFlags(*lint, options->Fetch);
    lint->callback([&run, options] { run = [options] { return Lint(*options); }; });
}

} // namespace corvane::tool
