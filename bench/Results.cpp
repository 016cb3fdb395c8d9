#include "Results.h"

#include <cstdio>

namespace corvane::bench {

namespace {

constexpr double MB = 1e6;

bool Usable(const TCaseResult& c) { return c.Ran && c.Error.empty() && c.Timing.MedianSeconds > 0; }

double NsPerItem(const TCaseResult& c, std::size_t n) { return c.Timing.MedianSeconds * 1e9 / static_cast<double>(n); }

void PrintRow(const char* name, const TCaseResult& c, const TCaseResult* floor, const TFeedResult& feed,
              const TCaseResult* peakFloor)
{
    if (!c.Ran) {
        std::printf("  %-24s %s\n", name, "not run");
        return;
    }
    if (!c.Error.empty()) {
        std::printf("  %-24s FAILED: %s\n", name, c.Error.c_str());
        return;
    }
    std::printf("  %-24s %9.4f %8.1f", name, c.Timing.MedianSeconds, c.Bytes / MB / c.Timing.MedianSeconds);
    if (floor && Usable(*floor))
        std::printf(" %8.2fx", c.Timing.MedianSeconds / floor->Timing.MedianSeconds);
    else
        std::printf(" %9s", "-");
    std::printf(" %9.1f", NsPerItem(c, feed.N));
    if (c.PeakBytes > 0)
        std::printf(" %9.1f %9.2fx", c.PeakBytes / MB, static_cast<double>(c.PeakBytes) / feed.FileBytes);
    else
        std::printf(" %9s %10s", "-", "-");
    if (c.PeakBytes > 0 && peakFloor && peakFloor->PeakBytes > 0)
        std::printf(" %9.2fx", static_cast<double>(c.PeakBytes) / peakFloor->PeakBytes);
    else
        std::printf(" %10s", "-");
    std::printf("   %d runs, %.4f .. %.4f s\n", c.Timing.Runs, c.Timing.MinSeconds, c.Timing.MaxSeconds);
}

void PrintVerdict(const char* what, double value, double ceiling)
{
    std::printf("  %-66s %6.2fx <= %.2fx  %s\n", what, value, ceiling, value <= ceiling ? "PASS" : "MISS");
}

void PrintUnmeasured(const char* what)
{
    std::printf("  %-66s %17s  MISS\n", what, "not measured");
}

} // namespace

void PrintFeedTable(const TFeedResult& feed)
{
    std::printf("\nN = %zu items: %s, %.1f MB (seconds: median of the runs after a warm-up)\n", feed.N,
                feed.Path.c_str(), feed.FileBytes / MB);
    std::printf("  %-24s %9s %8s %9s %9s %9s %10s %10s\n", "case", "seconds", "MB/s", "vs floor", "ns/item",
                "peak MB", "peak/file", "peak/floor");
    PrintRow("load floor (pugixml)", feed.LoadFloor, &feed.LoadFloor, feed, &feed.LoadFloor);
    PrintRow("LoadFromFile", feed.Load, &feed.LoadFloor, feed, &feed.LoadFloor);
    PrintRow("LoadFromFile, batched", feed.LoadBatched, &feed.LoadFloor, feed, nullptr);
    PrintRow("LoadFromString, batched", feed.LoadString, &feed.LoadBatched, feed, nullptr);
    if (feed.LoadBatch > 1) std::printf("  (batched: %d loads per run, figures per load)\n", feed.LoadBatch);
    PrintRow("save floor (pugixml)", feed.SaveFloor, &feed.SaveFloor, feed, nullptr);
    PrintRow("save floor + fsync", feed.SaveFloorSynced, &feed.SaveFloor, feed, nullptr);
    PrintRow("SaveToFile", feed.Save, &feed.SaveFloor, feed, nullptr);
    if (feed.BaselinePeakBytes > 0)
        std::printf("  peaks include %.1f MB that the program holds before any load\n", feed.BaselinePeakBytes / MB);
    if (!feed.OutputCheck.empty()) std::printf("  %s\n", feed.OutputCheck.c_str());
}

int PrintTargets(const std::vector<TFeedResult>& feeds)
{
    if (feeds.empty()) return 0;
    const TFeedResult* smallest = nullptr;
    const TFeedResult* largest = &feeds.front();
    for (const auto& f : feeds) {
        if (f.N >= LinearityFromItems && (!smallest || f.N < smallest->N)) smallest = &f;
        if (f.N > largest->N) largest = &f;
    }
    if (!smallest) smallest = largest;
    int misses = 0;
    char what[160];
    auto verdict = [&](double value, double ceiling) {
        PrintVerdict(what, value, ceiling);
        if (value > ceiling) ++misses;
    };
    auto unmeasured = [&] {
        PrintUnmeasured(what);
        ++misses;
    };

    std::printf("\nTargets\n");
    std::snprintf(what, sizeof what, "LoadFromFile / load floor, N = %zu", largest->N);
    if (Usable(largest->Load) && Usable(largest->LoadFloor))
        verdict(largest->Load.Timing.MedianSeconds / largest->LoadFloor.Timing.MedianSeconds, LoadRatioTarget);
    else
        unmeasured();
    std::snprintf(what, sizeof what, "SaveToFile / save floor, N = %zu", largest->N);
    if (Usable(largest->Save) && Usable(largest->SaveFloor))
        verdict(largest->Save.Timing.MedianSeconds / largest->SaveFloor.Timing.MedianSeconds, SaveRatioTarget);
    else
        unmeasured();
    if (largest != smallest) {
        const struct {
            const char* Name;
            TCaseResult TFeedResult::*Case;
        } linear[] = {{"LoadFromFile", &TFeedResult::Load}, {"SaveToFile", &TFeedResult::Save}};
        for (const auto& l : linear) {
            std::snprintf(what, sizeof what, "%s ns/item, N = %zu / N = %zu", l.Name, largest->N, smallest->N);
            const TCaseResult& big = largest->*l.Case;
            const TCaseResult& small = smallest->*l.Case;
            if (Usable(big) && Usable(small))
                verdict(NsPerItem(big, largest->N) / NsPerItem(small, smallest->N), LinearityTarget);
            else
                unmeasured();
        }
    }
    for (const auto& f : feeds) {
        std::snprintf(what, sizeof what, "LoadFromString / LoadFromFile, N = %zu", f.N);
        if (Usable(f.LoadString) && Usable(f.LoadBatched))
            verdict(f.LoadString.Timing.MedianSeconds / f.LoadBatched.Timing.MedianSeconds, StringLoadRatioTarget);
        else
            unmeasured();
    }
    for (const auto& f : feeds) {
        std::snprintf(what, sizeof what, "LoadFromFile peak memory / pugixml load peak, N = %zu", f.N);
        if (f.Load.PeakBytes > 0 && f.LoadFloor.PeakBytes > 0)
            verdict(static_cast<double>(f.Load.PeakBytes) / f.LoadFloor.PeakBytes, PeakRatioTarget);
        else
            unmeasured();
    }
    // The floors' own scaling, to tell the library's non-linearity from the machine's.
    if (largest != smallest && Usable(largest->LoadFloor) && Usable(smallest->LoadFloor) &&
        Usable(largest->SaveFloor) && Usable(smallest->SaveFloor))
        std::printf("  (floors: load ns/item N = %zu / N = %zu %.2fx, save %.2fx)\n", largest->N, smallest->N,
                    NsPerItem(largest->LoadFloor, largest->N) / NsPerItem(smallest->LoadFloor, smallest->N),
                    NsPerItem(largest->SaveFloor, largest->N) / NsPerItem(smallest->SaveFloor, smallest->N));
    return misses;
}

} // namespace corvane::bench
