// What one benchmark run measured, and the table it prints.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "Timing.h"

namespace corvane::bench {

struct TCaseResult {
    bool Ran = false;
    std::string Error;       // set when the case threw
    TTiming Timing;
    long long Bytes = 0;     // read (loads) or written (saves)
    long long PeakBytes = -1; // loads only; -1 when not measured
};

struct TFeedResult {
    std::size_t N = 0;
    std::string Path;
    long long FileBytes = 0;
    long long BaselinePeakBytes = -1; // this program before it loads anything
    TCaseResult LoadFloor;
    TCaseResult Load;
    int LoadBatch = 1;        // loads per timed run of the two cases below; their figures are per load
    TCaseResult LoadBatched;  // LoadFromFile, in batches
    TCaseResult LoadString;   // LoadFromString of the file's bytes, in batches
    TCaseResult SaveFloor;
    TCaseResult SaveFloorSynced; // for reading SaveToFile's figure: it syncs, the floor does not
    TCaseResult Save;
    std::string OutputCheck;
};

// Ceilings of the targets.
inline constexpr double LoadRatioTarget = 1.5;
inline constexpr double SaveRatioTarget = 1.5;
inline constexpr double LinearityTarget = 1.2;
inline constexpr double PeakRatioTarget = 1.5;
inline constexpr double StringLoadRatioTarget = 1.05;
// Linearity is judged from this many items up: below, a load's fixed costs
// (the component, the document, opening the file) outweigh its items.
inline constexpr std::size_t LinearityFromItems = 1000;

void PrintFeedTable(const TFeedResult& feed);
// PASS/MISS per target; the time targets at the largest N, linearity between
// the smallest and the largest, memory at every N. Returns the number of misses.
int PrintTargets(const std::vector<TFeedResult>& feeds);

} // namespace corvane::bench
