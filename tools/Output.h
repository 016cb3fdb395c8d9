// What the command prints: feed texts made safe for a terminal, failures
// with where they happened, JSON documents, and standard output checked once
// everything is written.
#pragma once

#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include <corvane/platform/Exceptions.h>

namespace corvane::tool {

// The text with every control character (C0, DEL and the C1 range, which
// terminals take as commands) written as \xNN or \uNNNN, so that a feed
// cannot move the cursor, retitle the window or hide what it printed.
std::string Escaped(std::string_view text);

// On standard error: "corvane: Class: message" with the message's first
// line, then "  at <path> (line <n>)" (or the part that is known), then the
// rest of the message (a parse error's excerpt of the line) indented. The
// message's own "Line: N" is left out, since the line is given above.
void ReportFailure(const Exception& e);
// The same for a failure that is not the library's.
void ReportFailure(const char* className, std::string_view message);

// The failure as a JSON object: class, message, path and line (null when unknown).
nlohmann::ordered_json FailureJson(const Exception& e);
// The document on one line, with every control character escaped (JSON
// escapes only those below U+0020) and bytes that are not UTF-8 replaced.
std::string JsonText(const nlohmann::ordered_json& document);

// Flushes standard output; on a failure (a full disk, a closed pipe) says so
// on standard error and returns false.
bool FlushStandardOutput();

} // namespace corvane::tool
