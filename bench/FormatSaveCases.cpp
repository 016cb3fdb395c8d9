#include "FormatSaveCases.h"

#include <malloc.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <stdexcept>

#include "Rotation.h"
#include "Timing.h"
#include <corvane/component/Corvane.h>

namespace corvane::bench {

namespace {

constexpr std::size_t BatchedItems = 20000;
constexpr int MallocThresholdBytes = 32 * 1024 * 1024; // glibc's ceiling for the mapping threshold

double TimeSaves(TCorvane& feed, TFeedFormat format, int batch, long long& bytes)
{
    feed.SetSaveFormat(format);
    double seconds = 0;
    for (int i = 0; i < batch; ++i) {
        const auto start = std::chrono::steady_clock::now();
        const std::string saved = feed.SaveToString();
        seconds += SecondsSince(start);
        bytes = static_cast<long long>(saved.size());
    }
    return seconds / batch;
}

} // namespace

TFormatSaveResult MeasureFormatSaves(std::size_t n, const std::string& path, int reps)
{
    TFormatSaveResult result;
    result.N = n;
    result.Path = path;
    std::fprintf(stderr, "N = %zu: saves in every format\n", n);
    auto feed = std::make_unique<TCorvane>();
    if (!CaptureFailure(result.RSS, [&] {
            feed->SetKeepExtensions(true);
            feed->LoadFromFile(path);
            if (static_cast<std::size_t>(feed->Items().Count()) != n) throw std::runtime_error("wrong item count");
        }))
        return result;
    const int batch = static_cast<int>(std::max<std::size_t>(1, BatchedItems / n));
    // Each save returns a string of megabytes. glibc serves such a block
    // from a mapping of its own, or from the heap once a freed mapping has
    // raised its threshold, and gives heap memory back above a threshold
    // that moves with it: which of them a save meets depends on what the
    // case before it left, and so did its time (a case right after RSS 2.0
    // took a third longer, whatever its format). Fixed thresholds give
    // every case the same memory. The format cases run last: nothing
    // measured after them sees the setting.
    mallopt(M_MMAP_THRESHOLD, MallocThresholdBytes);
    mallopt(M_TRIM_THRESHOLD, 2 * MallocThresholdBytes);
    TimeInRotation(reps, {{[&] { return TimeSaves(*feed, ffRSS, batch, result.RSSBytes); }, &result.RSS},
                          {[&] { return TimeSaves(*feed, ffAtom, batch, result.AtomBytes); }, &result.Atom},
                          {[&] { return TimeSaves(*feed, ffJSONFeed, batch, result.JSONBytes); }, &result.JSON}});
    return result;
}

void PrintFormatSaveTable(const TFormatSaveResult& r)
{
    std::printf("\nN = %zu items, saved in every format: %s\n", r.N, r.Path.c_str());
    std::printf("  %-30s %11s %9s %9s %9s\n", "case", "us", "vs RSS", "ns/item", "MB");
    for (const auto& [name, c, bytes] :
         {std::tuple<const char*, const TCaseResult*, long long>{"SaveToString, RSS 2.0", &r.RSS, r.RSSBytes},
          {"SaveToString, Atom 1.0", &r.Atom, r.AtomBytes},
          {"SaveToString, JSON Feed 1.1", &r.JSON, r.JSONBytes}}) {
        if (!IsMeasured(*c)) {
            std::printf("  %-30s %s\n", name, c->Error.empty() ? "not measured" : c->Error.c_str());
            continue;
        }
        std::printf("  %-30s %11.1f %8.2fx %9.1f %9.1f\n", name, c->Timing.MedianSeconds * 1e6,
                    IsMeasured(r.RSS) ? RoundRatio(c->Timing, r.RSS.Timing) : 0.0,
                    c->Timing.MedianSeconds * 1e9 / static_cast<double>(r.N), bytes / 1e6);
    }
}

int PrintFormatSaveTargets(const std::vector<TFormatSaveResult>& results)
{
    int misses = 0;
    for (const TFormatSaveResult& r : results)
        for (const auto& [name, c] : {std::pair<const char*, const TCaseResult*>{"Atom 1.0", &r.Atom}, {"JSON Feed 1.1", &r.JSON}}) {
            const std::string what = std::string("SaveToString as ") + name + " / as RSS 2.0, N = " + std::to_string(r.N);
            if (!IsMeasured(*c) || !IsMeasured(r.RSS)) {
                std::printf("  %-70s %17s  MISS\n", what.c_str(), "not measured");
                ++misses;
                continue;
            }
            PrintVerdict(what, RoundRatio(c->Timing, r.RSS.Timing), FormatSaveRatioTarget, misses);
        }
    return misses;
}

} // namespace corvane::bench
