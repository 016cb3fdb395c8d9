// What the command prints: feed texts made safe for a terminal, and standard
// output checked once everything is written.
#pragma once

#include <string>
#include <string_view>

namespace corvane::tool {

// The text with every control character (C0, DEL and the C1 range, which
// terminals take as commands) written as \xNN or \uNNNN, so that a feed
// cannot move the cursor, retitle the window or hide what it printed.
std::string Escaped(std::string_view text);

// Flushes standard output; on a failure (a full disk, a closed pipe) says so
// on standard error and returns false.
bool FlushStandardOutput();

} // namespace corvane::tool
