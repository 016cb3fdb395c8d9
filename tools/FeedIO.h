// Where the command reads and writes feeds: a file, or "-" for standard input
// (an INPUT) and standard output (an OUTPUT).
#pragma once

#include <string>

#include "component/Corvane.h"

namespace corvane::tool {

inline constexpr const char* StandardStream = "-";

void LoadInput(TCorvane& feed, const std::string& input);
// A file is replaced only once it is written whole; standard output is
// written as the feed is made.
void SaveOutput(TCorvane& feed, const std::string& output);

} // namespace corvane::tool
