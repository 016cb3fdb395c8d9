/*
 * Measures what keeping extensions adds to an in-memory load, prints the table and judges the
 * figures against the targets. The file is read once into a string, and the two cases, extensions
 * skipped and kept, load that same string under TimeInRotation. The results then go by size to the
 * table and the targets, where a case without a measurement counts as a miss.
 */
#include "ExtensionCases.h"

#include <chrono>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>
#include <stdexcept>

#include "Rotation.h"
#include "Timing.h"
#include <corvane/component/Corvane.h>

namespace corvane::bench {

namespace {

// Items to load per timed run, from which the batch follows: 1000 items give 20 loads, while 50000
// give 0, which is raised to 1.
constexpr std::size_t BatchedItems = 20000;

// Returns the mean seconds of one load. The checks inside the loop make a load that drops items,
// or keeps no extensions on the first item, fail instead of passing for a fast one.
double TimeLoads(const std::string& bytes, bool keep, int batch, std::size_t n)
{
    // The free of the kept extensions is part of what keeping them costs.
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < batch; ++i) {
        auto feed = std::make_unique<TCorvane>();
        feed->SetKeepExtensions(keep);
        feed->LoadFromString(bytes);
        if (static_cast<std::size_t>(feed->Items().Count()) != n) throw std::runtime_error("wrong item count");
        if (keep && feed->Items().Items(0).Extensions().Count() == 0) throw std::runtime_error("no extensions kept");
    }
    return SecondsSince(start) / batch;
}

// Finds the share by saving the same feed from two components, one without its extensions: 600
// bytes against 1000 give 1 - 0.6 = 0.4. An empty save gives 0 instead of a division by zero.
double SavedShare(const std::string& bytes)
{
    TCorvane off, on;
    on.SetKeepExtensions(true);
    off.LoadFromString(bytes);
    on.LoadFromString(bytes);
    const double core = static_cast<double>(off.SaveToString().size());
    const double all = static_cast<double>(on.SaveToString().size());
    return all > 0 ? 1 - core / all : 0;
}

} // namespace

TExtensionResult MeasureExtensionLoads(std::size_t n, const std::string& path, int reps)
{
    TExtensionResult result;
    result.N = n;
    result.Path = path;
    std::fprintf(stderr, "N = %zu extensions: loads\n", n);
    std::string bytes;
    CaptureFailure(result.On, [&] {
        std::ifstream in(path, std::ios::binary);
        if (!in) throw std::runtime_error("cannot read " + path);
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        result.ExtensionShare = SavedShare(bytes);
    });
    result.FileBytes = static_cast<long long>(bytes.size());
    const int batch = static_cast<int>(std::max<std::size_t>(1, BatchedItems / n));
    // Both lambdas hold the string by reference and parse it from memory, so reading the file is
    // in neither figure.
    TimeInRotation(reps, {{[&] { return TimeLoads(bytes, false, batch, n); }, &result.Off},
                          {[&] { return TimeLoads(bytes, true, batch, n); }, &result.On}});
    return result;
}

void PrintExtensionTable(const TExtensionResult& r)
{
    std::printf("\nN = %zu items, half extensions: %s, %.1f MB, extensions %.0f%% of the saved bytes\n", r.N,
                r.Path.c_str(), r.FileBytes / 1e6, r.ExtensionShare * 100);
    std::printf("  %-34s %11s %9s %9s\n", "case", "us", "vs off", "ns/item");
    for (const auto& [name, c] : {std::pair<const char*, const TCaseResult*>{"LoadFromString, extensions skipped", &r.Off},
                                  {"LoadFromString, KeepExtensions", &r.On}}) {
        if (!IsMeasured(*c)) {
            std::printf("  %-34s %s\n", name, c->Error.empty() ? "not measured" : c->Error.c_str());
            continue;
        }
        // This column divides the two medians, whereas the target line takes RoundRatio, so the
        // two can differ a little for the same runs.
        std::printf("  %-34s %11.1f %8.2fx %9.1f\n", name, c->Timing.MedianSeconds * 1e6,
                    IsMeasured(r.Off) ? c->Timing.MedianSeconds / r.Off.Timing.MedianSeconds : 0.0,
                    c->Timing.MedianSeconds * 1e9 / static_cast<double>(r.N));
    }
}

int PrintExtensionTargets(const std::vector<TExtensionResult>& results)
{
    int misses = 0;
    const TExtensionResult* smallest = nullptr;
    const TExtensionResult* largest = nullptr;
    for (const TExtensionResult& r : results) {
        const std::string what = "LoadFromString KeepExtensions / extensions skipped, N = " + std::to_string(r.N);
        // A missing measurement adds to the misses, so a failed run cannot pass by leaving no
        // figure.
        if (IsMeasured(r.On) && IsMeasured(r.Off)) PrintVerdict(what, RoundRatio(r.On.Timing, r.Off.Timing), KeepExtensionsRatioTarget, misses);
        else {
            std::printf("  %-70s %17s  MISS\n", what.c_str(), "not measured");
            ++misses;
        }
        // Only the case that keeps extensions is tested for linear growth, so a failure of the
        // other one does not exclude the feed here.
        if (r.N < LinearityFromItems || !IsMeasured(r.On)) continue;
        if (!smallest || r.N < smallest->N) smallest = &r;
        if (!largest || r.N > largest->N) largest = &r;
    }
    // Growth needs two sizes; with one, both pointers name the same result and no line is printed.
    // For example, 20 ms for 10000 items is 2000 ns each and 220 ms for 100000 is 2200, a ratio of
    // 1.10.
    if (smallest && largest && smallest != largest)
        PrintVerdict("KeepExtensions load ns/item, N = " + std::to_string(largest->N) + " / N = " + std::to_string(smallest->N),
                     (largest->On.Timing.MedianSeconds / largest->N) / (smallest->On.Timing.MedianSeconds / smallest->N),
                     LinearityTarget, misses);
    return misses;
}

} // namespace corvane::bench
