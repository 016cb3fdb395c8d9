// Saves of one loaded feed (its extensions kept) as RSS 2.0, Atom 1.0 and
// JSON Feed 1.1, in memory and in rotation: what a format other than RSS 2.0
// costs a save of the same model.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "Results.h"

namespace corvane::bench {

inline constexpr double FormatSaveRatioTarget = 1.2;

struct TFormatSaveResult {
    std::size_t N = 0;
    std::string Path;
    TCaseResult RSS;  // SaveToString as RSS 2.0
    TCaseResult Atom; // as Atom 1.0
    TCaseResult JSON; // as JSON Feed 1.1
    long long RSSBytes = 0, AtomBytes = 0, JSONBytes = 0;
};

TFormatSaveResult MeasureFormatSaves(std::size_t n, const std::string& path, int reps);
void PrintFormatSaveTable(const TFormatSaveResult& result);
// Prints the targets' lines; returns the number missed.
int PrintFormatSaveTargets(const std::vector<TFormatSaveResult>& results);

} // namespace corvane::bench
