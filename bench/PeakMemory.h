// Peak resident memory of one load, measured in a fresh process so that no
// earlier case (or the allocator's retained arenas) inflates the figure.
#pragma once

#include <string>
#include <vector>

namespace corvane::bench {

// Peak resident set of this process so far, in bytes (getrusage ru_maxrss).
long long PeakResidentBytes();

// Runs this program again as `<self> --peak <caseName> <args...>` and returns
// the peak resident bytes it reports; -1 when the child fails (its stderr is
// passed through).
long long PeakOfCaseInChild(const std::string& caseName, const std::vector<std::string>& args);

// The child side: prints the line the parent reads.
void ReportPeak(long long bytes);

} // namespace corvane::bench
