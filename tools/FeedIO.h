// Where the command reads and writes feeds: a file, "-" for standard input
// (an INPUT) and standard output (an OUTPUT), or an http or https URL (an
// INPUT) when the command is built with the fetch library.
#pragma once

#include <string>

#include <CLI/CLI.hpp>

#include <corvane/component/Corvane.h>

namespace corvane::tool {

inline constexpr const char* StandardStream = "-";

// How a URL INPUT is fetched; files and standard input ignore them.
struct TFetchFlags {
    std::string ETag;
    std::string LastModified;
    double TimeoutSeconds = 0; // 0: the library's default
    std::string CAFile;        // "": CURL_CA_BUNDLE when set, else the system's
    bool Verbose = false;
};

// --etag, --last-modified, --timeout, --cacert and --verbose on a subcommand.
void AddFetchFlags(CLI::App& subcommand, TFetchFlags& flags);

// True for an http:// or https:// INPUT, in any letter case.
bool IsURL(const std::string& input);

// Reads every feed format. False when INPUT is a URL whose server answered "not modified": the feed
// was not touched.
bool LoadInput(TCorvane& feed, const std::string& input, const TFetchFlags& flags);
// A file is replaced only once it is written whole; standard output is
// written as the feed is made.
void SaveOutput(TCorvane& feed, const std::string& output);

} // namespace corvane::tool
