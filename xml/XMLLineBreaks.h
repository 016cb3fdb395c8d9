// The line table of a loaded text: where each line feed stands, taken before
// the parse writes into the text.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

namespace corvane::xml {

// The offsets of every "\n" in the text, in order.
std::vector<std::size_t> FindLineBreaks(std::string_view text);

} // namespace corvane::xml
