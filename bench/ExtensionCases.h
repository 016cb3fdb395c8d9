// Loads of a feed that is half extensions by size (gen_feed.py --extensions),
// with KeepExtensions on against the same load with it off, in memory: what
// keeping the extension trees costs, and whether it stays linear in the items.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "Results.h"

namespace corvane::bench {

inline constexpr double KeepExtensionsRatioTarget = 1.3;

struct TExtensionResult {
    std::size_t N = 0;
    std::string Path;
    long long FileBytes = 0;
    double ExtensionShare = 0; // of the saved bytes: what only the kept extensions add
    TCaseResult Off;           // LoadFromString, KeepExtensions off
    TCaseResult On;            // the same with it on
};

TExtensionResult MeasureExtensionLoads(std::size_t n, const std::string& path, int reps);
void PrintExtensionTable(const TExtensionResult& result);
// Prints the targets' lines; returns the number missed.
int PrintExtensionTargets(const std::vector<TExtensionResult>& results);

} // namespace corvane::bench
