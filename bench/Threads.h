// Throughput of loads on many threads at once, each thread with its own
// component (or its own pugixml document), as a server that loads feeds for
// many requests has it.
#pragma once

#include <string>
#include <vector>

#include "Results.h"

namespace corvane::bench {

// Thread counts of the throughput rows.
inline const std::vector<int> ThreadCounts = {1, 4, 8, 15};

// For each thread count, the pugixml floor (load_file + walk) and
// LoadFromFile, timed in rotation; a run lets every thread load `path` again
// and again for a fixed time, and its figure is the seconds per load of all
// threads together (the inverse of the throughput).
std::vector<TThreadResult> MeasureThroughput(const std::string& path, std::size_t items, int minRuns);

} // namespace corvane::bench
