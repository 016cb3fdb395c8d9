// corvane dump [--json] INPUT: loads a feed keeping everything it holds and
// prints the whole model: as one JSON document (DumpJson), or as one line
// per value, "path: value", in the same order.
#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "tools/Commands.h"
#include "tools/DumpJson.h"
#include "tools/FeedIO.h"
#include "tools/FindingsOutput.h"
#include "tools/Output.h"

namespace corvane::tool {

namespace {

struct TDumpOptions {
    std::string Input;
    bool Json = false;
    bool Lenient = false;
    TFetchFlags Fetch;
};

bool StartsWith(std::string_view text, std::string_view start) { return text.substr(0, start.size()) == start; }

// The encoding the bytes are in, found as an XML reader finds it: the byte
// order mark or the first bytes, else the declaration's, else UTF-8.
std::string EncodingOf(std::string_view bytes)
{
    if (StartsWith(bytes, "\xEF\xBB\xBF")) return "UTF-8";
    if (StartsWith(bytes, std::string_view("\x00\x00\xFE\xFF", 4)) || StartsWith(bytes, std::string_view("\x00\x00\x00<", 4)))
        return "UTF-32BE";
    if (StartsWith(bytes, std::string_view("\xFF\xFE\x00\x00", 4)) || StartsWith(bytes, std::string_view("<\x00\x00\x00", 4)))
        return "UTF-32LE";
    if (StartsWith(bytes, "\xFE\xFF") || StartsWith(bytes, std::string_view("\x00<", 2))) return "UTF-16BE";
    if (StartsWith(bytes, "\xFF\xFE") || StartsWith(bytes, std::string_view("<\x00", 2))) return "UTF-16LE";
    if (!StartsWith(bytes, "<?xml")) return "UTF-8";
    const std::string_view declaration = bytes.substr(0, bytes.find("?>"));
    const std::size_t at = declaration.find("encoding");
    if (at == std::string_view::npos) return "UTF-8";
    const std::size_t quote = declaration.find_first_of("\"'", at);
    if (quote == std::string_view::npos) return "UTF-8";
    const std::size_t end = declaration.find(declaration[quote], quote + 1);
    return std::string(declaration.substr(quote + 1, end == std::string_view::npos ? end : end - quote - 1));
}

std::string ReadAll(const std::string& input)
{
    if (input == StandardStream) return std::string(std::istreambuf_iterator<char>(std::cin), {});
    std::ifstream file(input, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), {});
}

// Every scalar of the document as "path: value", arrays counted from 0.
void PrintLines(const nlohmann::ordered_json& value, const std::string& path)
{
    if (value.is_object()) {
        for (const auto& [key, member] : value.items()) PrintLines(member, path.empty() ? key : path + "." + key);
    } else if (value.is_array()) {
        if (value.empty()) std::printf("%s: []\n", path.c_str());
        for (std::size_t i = 0; i < value.size(); ++i) PrintLines(value[i], path + "[" + std::to_string(i) + "]");
    } else if (value.is_string()) {
        std::printf("%s: %s\n", path.c_str(), Escaped(value.get<std::string>()).c_str());
    } else {
        std::printf("%s: %s\n", path.c_str(), value.dump().c_str());
    }
}

int Dump(const TDumpOptions& options)
{
    TCorvane feed;
    feed.SetKeepExtensions(true);
    feed.SetAcceptedFormats(afAll);
    if (options.Lenient) feed.SetReadMode(rmLenient);
    TDumpSource source{InputName(options.Input), {}};
    // Files and standard input are read here, to tell their encoding; the
    // load from memory is the load from a file.
    if (IsURL(options.Input)) {
        if (!LoadInput(feed, options.Input, options.Fetch)) {
            std::printf("%s\n", options.Json ? JsonText({{"notModified", true}}).c_str() : "not modified");
            return ExitSuccess;
        }
    } else if (options.Input != StandardStream) {
        feed.LoadFromFile(options.Input);
        source.Encoding = EncodingOf(ReadAll(options.Input));
    } else {
        const std::string bytes = ReadAll(options.Input);
        feed.LoadFromString(bytes);
        source.Encoding = EncodingOf(bytes);
    }
    const nlohmann::ordered_json document = DumpJson(feed, source);
    if (options.Json) std::printf("%s\n", JsonText(document).c_str());
    else PrintLines(document, "");
    return ExitSuccess;
}

} // namespace

void AddDumpCommand(CLI::App& app, TRun& run)
{
    auto options = std::make_shared<TDumpOptions>();
    CLI::App* dump = app.add_subcommand("dump", "Load a feed and print everything its model holds");
    dump->add_option("INPUT", options->Input, "The feed to load: a file, - for standard input, or an http(s) URL")->required();
    dump->add_flag("--json", options->Json, "Print the model as one JSON document (its shape is in the manual page)");
    dump->add_flag("--lenient", options->Lenient, "Read what can be read of a feed that breaks the rules; the findings say what");
    AddFetchFlags(*dump, options->Fetch);
    dump->callback([&run, options] { run = [options] { return Dump(*options); }; });
}

} // namespace corvane::tool
