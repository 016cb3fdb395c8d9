// What one benchmark run measured, and the table it prints.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "Timing.h"

namespace corvane::bench {

struct TCaseResult {
    bool Ran = false;
    std::string Error; // set when the case threw
    TTiming Timing;
    long long Bytes = 0;      // read (loads) or written (saves)
    long long PeakBytes = -1; // loads and converts only; -1 when not measured
};

struct TFeedResult {
    std::size_t N = 0;
    bool Small = false; // the shape of many small items (gen_feed.py --small)
    std::string Path;
    long long FileBytes = 0;
    long long BaselinePeakBytes = -1; // this program before it loads anything
    int LoadBatch = 1;                // loads per timed run; the figures are per load
    int SaveBatch = 1;                // saves and converts per timed run, likewise
    TCaseResult LoadFloor;            // pugixml load_file + walk
    TCaseResult Load;                 // LoadFromFile
    TCaseResult LoadStringFloor;      // pugixml load_buffer + walk
    TCaseResult LoadString;           // LoadFromString
    TCaseResult LoadLenient;          // LoadFromFile under rmLenient, of the same clean feed
    TCaseResult View;                 // the file read into a TFeedView and every text read
    TCaseResult SourceCheck;          // the checks of a load on their own
    TCaseResult Records;              // the records of one checking pass + walk
    TCaseResult SaveFloor;
    TCaseResult SaveFloorSynced; // for reading SaveToFile's figure: it syncs, the floor does not
    TCaseResult Save;
    TCaseResult SaveNoSync;   // SaveToFile under SkipSync
    TCaseResult ConvertFloor; // pugixml load_file + walk + save
    TCaseResult ConvertFloorSynced;
    TCaseResult Convert;       // LoadFromFile + SaveToFile, as the corvane command
    TCaseResult ConvertNoSync; // the same under SkipSync
    std::string OutputCheck;
};

struct TThreadResult {
    int Threads = 0;
    TCaseResult Floor; // seconds per load of all threads together
    TCaseResult Corvane;
};

// Ceilings of the targets (floors for throughput).
inline constexpr double LoadRatioTarget = 1.15;
inline constexpr double StringLoadRatioTarget = 1.15;
// A load from memory is not to cost more than one from a file of the same bytes.
inline constexpr double MemoryLoadRatioTarget = 1.05;
inline constexpr double ConvertRatioTarget = 1.3;
inline constexpr double LinearityTarget = 1.2;
inline constexpr double LoadPeakRatioTarget = 1.3;
inline constexpr double ConvertPeakRatioTarget = 1.5;
inline constexpr double SourceCheckShareTarget = 0.05;
inline constexpr double LenientLoadRatioTarget = 1.1; // over the strict LoadFromFile
inline constexpr double ThroughputRatioTarget = 0.9;
// The records of one checking pass with a walk, against pugixml's load with one.
inline constexpr double RecordsRatioTarget = 0.6;
inline constexpr double RecordsPeakRatioTarget = 1.0;
inline constexpr double ViewRatioTarget = 0.8; // over pugixml load_file + walk
// Linearity and memory are judged from this many items up: below, a load's
// fixed costs (the component, the document, opening the file, the program
// itself) outweigh its items.
inline constexpr std::size_t LinearityFromItems = 10000;

void PrintFeedTable(const TFeedResult& feed);
void PrintThreadTable(const std::vector<TThreadResult>& threads, std::size_t items);
// PASS/MISS per target; returns the number of misses.
int PrintTargets(const std::vector<TFeedResult>& feeds, const std::vector<TThreadResult>& threads);

// A case that ran and has a time.
inline bool IsMeasured(const TCaseResult& c) { return c.Ran && c.Error.empty() && c.Timing.MedianSeconds > 0; }
// One target's line, "PASS" or "MISS"; a miss counts in `misses`.
void PrintVerdict(const std::string& what, double value, double ceiling, int& misses);

} // namespace corvane::bench
