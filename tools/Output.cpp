/*
 * Prepares what the command prints and reports its failures. Escaped serves plain text and
 * JsonText serves JSON; both replace control characters through AppendHex and share IsC1ControlAt
 * to spot the two-byte ones. ReportFailure splits a message at its first line break:
 * PrintFirstLine takes what stands before it, FollowingLines the rest. FlushStandardOutput belongs
 * after the last print, as it gives the verdict on all earlier writes too.
 */
#include "tools/Output.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include <nlohmann/json.hpp>

namespace corvane::tool {

namespace {

// Writes exactly `digits` digits, highest first and zero-padded: 0x9B with 4 digits is shifted by
// 12, 8, 4 and 0 and gives 009B.
void AppendHex(std::string& out, const char* prefix, unsigned value, int digits)
{
    static constexpr char Hex[] = "0123456789ABCDEF";
    out += prefix;
    for (int shift = (digits - 1) * 4; shift >= 0; shift -= 4) out.push_back(Hex[(value >> shift) & 0xF]);
}

// Whether text[i] starts the UTF-8 form of a C1 control, U+0080..U+009F.
bool IsC1ControlAt(std::string_view text, std::size_t i) noexcept
{
    return static_cast<unsigned char>(text[i]) == 0xC2 && i + 1 < text.size() &&
           static_cast<unsigned char>(text[i + 1]) >= 0x80 && static_cast<unsigned char>(text[i + 1]) < 0xA0;
}

// The message's lines after the first, without a parse error's "Line: N".
std::vector<std::string_view> FollowingLines(std::string_view message)
{
    std::vector<std::string_view> lines;
    std::size_t start = message.find_first_of("\r\n");
    while (start != std::string_view::npos) {
        // CR LF counts as one break: stepping onto the LF keeps it from ending an extra, empty
        // line.
        if (message[start] == '\r' && start + 1 < message.size() && message[start + 1] == '\n') ++start;
        ++start;
        const std::size_t end = message.find_first_of("\r\n", start);
        const std::string_view line = message.substr(start, end == std::string_view::npos ? end : end - start);
        // Dropped only when nothing but digits follows: "Line: 12" goes, "Line: 12a" stays.
        const bool lineNumber = line.rfind("Line: ", 0) == 0 && line.size() > 6 &&
                                line.find_first_not_of("0123456789", 6) == std::string_view::npos;
        if (!line.empty() && !lineNumber) lines.push_back(line);
        // On the last line `end` is npos, which ends the loop.
        start = end;
    }
    return lines;
}

void PrintFirstLine(const char* className, std::string_view message)
{
    std::fprintf(stderr, "corvane: %s: %s\n", className, Escaped(message.substr(0, message.find_first_of("\r\n"))).c_str());
}

} // namespace

void ReportFailure(const Exception& e)
{
    PrintFirstLine(e.ClassName(), e.Message());
    if (!e.Path().empty() && e.Line() > 0) std::fprintf(stderr, "  at %s (line %d)\n", Escaped(e.Path()).c_str(), e.Line());
    else if (!e.Path().empty()) std::fprintf(stderr, "  at %s\n", Escaped(e.Path()).c_str());
    else if (e.Line() > 0) std::fprintf(stderr, "  at line %d\n", e.Line());
    for (std::string_view line : FollowingLines(e.Message())) std::fprintf(stderr, "    %s\n", Escaped(line).c_str());
}

void ReportFailure(const char* className, std::string_view message)
{
    PrintFirstLine(className, message);
}

nlohmann::ordered_json FailureJson(const Exception& e)
{
    return {
        {"class", e.ClassName()},
        {"message", e.Message()},
        {"path", e.Path().empty() ? nlohmann::ordered_json() : nlohmann::ordered_json(e.Path())},
        {"line", e.Line() > 0 ? nlohmann::ordered_json(e.Line()) : nlohmann::ordered_json()},
    };
}

std::string JsonText(const nlohmann::ordered_json& document)
{
    // The replace handler is needed because dump throws on invalid UTF-8 by default; an indent of
    // -1 keeps the document on one line.
    const std::string text = document.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
    // Inside JSON strings DEL and the C1 controls may stand as they are; a
    // terminal would act on them. Outside strings no such byte occurs.
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte == 0x7F) {
            AppendHex(out, "\\u", byte, 4);
        } else if (IsC1ControlAt(text, i)) {
            AppendHex(out, "\\u", static_cast<unsigned char>(text[i + 1]), 4);
            ++i;
        } else {
            out.push_back(text[i]);
        }
    }
    return out;
}

std::string Escaped(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        // Line breaks and tabs are escaped as well, so a text cannot spread over several lines: LF
        // becomes \x0A. A backslash passes unchanged, so the result is for reading and not for
        // decoding.
        if (byte < 0x20 || byte == 0x7F) {
            AppendHex(out, "\\x", byte, 2);
        } else if (IsC1ControlAt(text, i)) {
            AppendHex(out, "\\u", static_cast<unsigned char>(text[i + 1]), 4); // U+0080..U+009F
            ++i;
        } else {
            out.push_back(text[i]);
        }
    }
    return out;
}

bool FlushStandardOutput()
{
    // fflush reports a failure of the bytes still buffered, ferror one that an earlier print met.
    if (std::fflush(stdout) == 0 && !std::ferror(stdout)) return true;
    // errno may be 0 when only the error flag is set; EIO then gives strerror something to name.
    const int error = errno != 0 ? errno : EIO;
    std::fprintf(stderr, "corvane: cannot write standard output: %s\n", std::strerror(error));
    return false;
}

} // namespace corvane::tool
