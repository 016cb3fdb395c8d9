// The line table of a loaded text: where each line feed stands, taken before
// the parse writes into the text.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

namespace corvane::xml {

// The offsets of every "\n" in the text, in order.
std::vector<std::size_t> FindLineBreaks(std::string_view text);
// Copies `from` to `to` (room for from.size() bytes) and returns the same
// offsets: one pass over bytes that are copied anyway.
std::vector<std::size_t> CopyFindingLineBreaks(char* to, std::string_view from);

} // namespace corvane::xml
