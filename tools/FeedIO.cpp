/*
 * Connects the INPUT and OUTPUT words of the command line with loading and saving a feed.
 * LoadInput tries a URL first, then "-", and takes anything else as a file name. The flags bound
 * by AddFetchFlags matter only to LoadURL, which exists in two forms chosen at build time: one
 * fetches, the other throws.
 */
#include "tools/FeedIO.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iostream>

#include "tools/Output.h"
#include <corvane/platform/Format.h>
#include <corvane/platform/TextConv.h>
#ifdef CORVANE_TOOL_FETCH
#include <corvane/fetch/Fetch.h>
#endif

namespace corvane::tool {

bool IsURL(const std::string& input)
{
    for (std::string_view scheme : {"http://", "https://"})
        if (input.size() > scheme.size() && EqualsIgnoringAsciiCase(std::string_view(input).substr(0, scheme.size()), scheme))
            return true;
    return false;
}

namespace {

constexpr double MaxTimeoutSeconds = 86400;
constexpr const char* TimeoutRefused = "must be a positive number of seconds, at most %g";

#ifdef CORVANE_TOOL_FETCH
bool LoadURL(TCorvane& feed, const std::string& url, const TFetchFlags& flags)
{
    TFetchOptions options;
    options.ETag = flags.ETag;
    options.LastModified = flags.LastModified;
    // As curl(1) does: the variable names the bundle unless --cacert does.
    const char* bundle = std::getenv("CURL_CA_BUNDLE");
    // getenv gives null for an unset variable, and a std::string must not be made from null.
    options.CAFile = !flags.CAFile.empty() ? flags.CAFile : bundle != nullptr ? bundle
                                                                              : "";
    // Rounded up: a limit of less than a millisecond is still one.
    if (flags.TimeoutSeconds > 0)
        options.Timeout = std::chrono::milliseconds(static_cast<long long>(std::ceil(flags.TimeoutSeconds * 1000)));
    const TFetchResult result = LoadFromURL(feed, url, options);
    // Printed before the return, so a "not modified" answer is shown too, and on standard error,
    // since standard output may carry the feed.
    if (flags.Verbose) {
        std::fprintf(stderr, "corvane: %s: HTTP %ld%s\n", Escaped(result.URL).c_str(), result.Status,
                     result.PermanentRedirect ? ", moved permanently" : "");
        if (!result.ETag.empty()) std::fprintf(stderr, "corvane: ETag: %s\n", Escaped(result.ETag).c_str());
        if (!result.LastModified.empty())
            std::fprintf(stderr, "corvane: Last-Modified: %s\n", Escaped(result.LastModified).c_str());
        for (const std::string& warning : result.Warnings)
            std::fprintf(stderr, "corvane: warning: %s\n", Escaped(warning).c_str());
    }
    return !result.NotModified;
}
#else
// Has the same signature as the fetching form, so LoadInput needs no condition, and a URL gets
// this message instead of being opened as a file.
bool LoadURL(TCorvane&, const std::string& url, const TFetchFlags&)
{
    throw Exception("Cannot fetch " + url + ": this corvane was built without the fetch library (libcurl)");
}
#endif

// Checked as text, before CLI11 converts it: "abc", "nan" and "1e300" get the
// same readable refusal as "0".
CLI::Validator TimeoutSeconds()
{
    // CLI11 takes an empty result as accepted and any other text as the error to show.
    return CLI::Validator(
        [](std::string& text) -> std::string {
            char* end = nullptr;
            const double seconds = std::strtod(text.c_str(), &end);
            // strtod stops at the first character it cannot use, so "5s" leaves `end` short of the
            // end and is refused. The range is written as a negated test because each comparison
            // with NaN is false; `seconds <= 0 || seconds > MaxTimeoutSeconds` would let NaN
            // through.
            if (text.empty() || end != text.c_str() + text.size() || !(seconds > 0 && seconds <= MaxTimeoutSeconds))
                return Format(TimeoutRefused, MaxTimeoutSeconds);
            return {};
        },
        "SECONDS");
}

} // namespace

// The options refer to the fields of `flags`, which must therefore outlive the parsing.
void AddFetchFlags(CLI::App& subcommand, TFetchFlags& flags)
{
    subcommand.add_option("--etag", flags.ETag, "For a URL: the ETag of the last fetch, sent as If-None-Match");
    subcommand.add_option("--last-modified", flags.LastModified,
                          "For a URL: the Last-Modified of the last fetch, sent as If-Modified-Since");
    subcommand.add_option("--timeout", flags.TimeoutSeconds, "For a URL: the time the whole fetch may take (default 30)")
        ->check(TimeoutSeconds());
    subcommand.add_option("--cacert", flags.CAFile,
                          "For an https URL: the CA certificates (PEM) to verify the server with, in place of the "
                          "system's (default: $CURL_CA_BUNDLE when set)");
    subcommand.add_flag("--verbose", flags.Verbose,
                        "For a URL: print the final URL, the status and the new validators on standard error");
}

bool LoadInput(TCorvane& feed, const std::string& input, const TFetchFlags& flags)
{
    // Atom, RSS 1.0 and JSON Feed become the same model; RSS reads as it always did.
    feed.SetAcceptedFormats(afAll);
    if (IsURL(input)) return LoadURL(feed, input, flags);
    if (input == StandardStream) feed.LoadFromStream(std::cin);
    else feed.LoadFromFile(input);
    return true;
}

void SaveOutput(TCorvane& feed, const std::string& output)
{
    if (output == StandardStream) feed.SaveToStream(std::cout);
    else feed.SaveToFile(output);
}

} // namespace corvane::tool
