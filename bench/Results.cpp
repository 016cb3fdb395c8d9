/*
 * Prints the benchmark's tables and its list of targets, and counts the targets missed. A feed's
 * row sets a case against the floor passed with it, which for some rows is another Corvane case
 * and not pugixml. The targets go through one verdict object that prints a line and adds up the
 * misses, and PrintTargets returns its count. Cases left out of a run print no row and no time
 * verdict, while those that ran and failed are shown and counted as misses.
 */
#include "Results.h"

#include <cstdio>
#include <string>

namespace corvane::bench {

namespace {

// Decimal megabytes, for sizes and rates alike.
constexpr double MB = 1e6;

// The median must be above zero because rates and ratios divide by it.
bool Usable(const TCaseResult& c) { return c.Ran && c.Error.empty() && c.Timing.MedianSeconds > 0; }

// A median of 0.002 s over 1000 items gives 2000 ns per item.
double NsPerItem(const TCaseResult& c, std::size_t n) { return c.Timing.MedianSeconds * 1e9 / static_cast<double>(n); }

// Takes the ratio round by round, so it need not equal the quotient of the two medians printed in
// the table.
double Ratio(const TCaseResult& c, const TCaseResult& floor) { return RoundRatio(c.Timing, floor.Timing); }

std::string Label(const TFeedResult& f) { return std::to_string(f.N) + (f.Small ? " small" : ""); }

// The time and peak floors are separate arguments because a row may have one without the other, or
// use different cases for them. A floor's own row passes itself and shows 1.00x.
void PrintRow(const char* name, const TCaseResult& c, const TCaseResult* floor, const TFeedResult& feed,
              const TCaseResult* peakFloor)
{
    if (!c.Ran) return; // left out of this run (corvane_bench --loads)
    if (!c.Error.empty()) {
        std::printf("  %-28s FAILED: %s\n", name, c.Error.c_str());
        return;
    }
    const double seconds = c.Timing.MedianSeconds;
    // The rate is for one pass: 5000000 bytes in 0.02 s print as 250.0 MB/s. A case without a byte
    // count prints 0.0.
    std::printf("  %-28s %11.1f %8.1f", name, seconds * 1e6, c.Bytes > 0 ? c.Bytes / MB / seconds : 0.0);
    // The number and the dash take the same width, nine characters after the space with the x
    // included, which keeps later columns in line. The peak columns below follow the same rule.
    if (floor && Usable(*floor))
        std::printf(" %8.2fx", Ratio(c, *floor));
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
    std::printf("   %d runs\n", c.Timing.Runs);
}

// Holds the miss count for one list of targets. A check prints one line, PASS or MISS, or nothing
// if its case was left out of the run, and only a MISS raises the count.
class TVerdicts {
public:
    int Misses() const { return Misses_; }

    void AtMost(const std::string& what, double value, double ceiling) { Print(what, value, "<=", ceiling, value <= ceiling); }
    void AtLeast(const std::string& what, double value, double floor) { Print(what, value, ">=", floor, value >= floor); }
    void Unmeasured(const std::string& what)
    {
        std::printf("  %-70s %17s  MISS\n", what.c_str(), "not measured");
        ++Misses_;
    }
    // value / floor <= ceiling when both were measured.
    void TimeRatio(const std::string& what, const TCaseResult& c, const TCaseResult& floor, double ceiling)
    {
        if (!c.Ran) return; // left out of this run (corvane_bench --loads)
        // A case that ran but failed, or whose floor is unusable, is a miss and not a skipped
        // line.
        if (Usable(c) && Usable(floor)) AtMost(what, Ratio(c, floor), ceiling);
        else Unmeasured(what);
    }
    void PeakRatio(const std::string& what, const TCaseResult& c, const TCaseResult& floor, double ceiling)
    {
        // Both peaks must be above zero, so a figure of -1, which PeakOfCaseInChild returns for a
        // failed child, would count as not measured.
        if (c.PeakBytes > 0 && floor.PeakBytes > 0) AtMost(what, static_cast<double>(c.PeakBytes) / floor.PeakBytes, ceiling);
        else Unmeasured(what);
    }

private:
    void Print(const std::string& what, double value, const char* relation, double bound, bool pass)
    {
        // The verdict rests on the unrounded value, so 1.304 against a ceiling of 1.3 reads 1.30x
        // <= 1.30x and still says MISS.
        std::printf("  %-70s %6.2fx %s %.2fx  %s\n", what.c_str(), value, relation, bound, pass ? "PASS" : "MISS");
        if (!pass) ++Misses_;
    }
    int Misses_ = 0;
};

} // namespace

void PrintFeedTable(const TFeedResult& feed)
{
    std::printf("\nN = %s items: %s, %.1f MB (microseconds: median of the runs after a warm-up)\n", Label(feed).c_str(),
                feed.Path.c_str(), feed.FileBytes / MB);
    if (feed.LoadBatch > 1 || feed.SaveBatch > 1)
        std::printf("  (batched: %d loads, %d saves or converts per run; figures per load, save or convert)\n",
                    feed.LoadBatch, feed.SaveBatch);
    std::printf("  %-28s %11s %8s %9s %9s %9s %10s %10s\n", "case", "us", "MB/s", "vs floor", "ns/item", "peak MB",
                "peak/file", "peak/floor");
    PrintRow("load floor (pugixml)", feed.LoadFloor, &feed.LoadFloor, feed, &feed.LoadFloor);
    PrintRow("LoadFromFile", feed.Load, &feed.LoadFloor, feed, &feed.LoadFloor);
    PrintRow("load_buffer floor (pugixml)", feed.LoadStringFloor, &feed.LoadStringFloor, feed, nullptr);
    PrintRow("LoadFromString", feed.LoadString, &feed.LoadStringFloor, feed, nullptr);
    // The column headed vs floor divides by the strict load here, and so it does for the source
    // check below, where it reads as a share of the load.
    PrintRow("LoadFromFile lenient / strict", feed.LoadLenient, &feed.Load, feed, nullptr);
    PrintRow("TFeedView of the file", feed.View, &feed.LoadFloor, feed, nullptr);
    PrintRow("source check / LoadFromFile", feed.SourceCheck, &feed.Load, feed, nullptr);
    PrintRow("records + walk", feed.Records, &feed.LoadFloor, feed, &feed.LoadFloor);
    PrintRow("save floor (pugixml)", feed.SaveFloor, &feed.SaveFloor, feed, nullptr);
    PrintRow("save floor + fsync", feed.SaveFloorSynced, &feed.SaveFloor, feed, nullptr);
    // Measured against the synced floor so that both sides pay for the fsync; the SkipSync row
    // takes the plain floor for the same reason.
    PrintRow("SaveToFile", feed.Save, &feed.SaveFloorSynced, feed, nullptr);
    PrintRow("SaveToFile, SkipSync", feed.SaveNoSync, &feed.SaveFloor, feed, nullptr);
    PrintRow("convert floor (pugixml)", feed.ConvertFloor, &feed.ConvertFloor, feed, &feed.ConvertFloor);
    PrintRow("convert floor + fsync", feed.ConvertFloorSynced, &feed.ConvertFloor, feed, nullptr);
    // Time is set against the synced floor but peak memory against the unsynced one, the same
    // pairing that PrintTargets uses.
    PrintRow("convert", feed.Convert, &feed.ConvertFloorSynced, feed, &feed.ConvertFloor);
    PrintRow("convert, SkipSync", feed.ConvertNoSync, &feed.ConvertFloor, feed, nullptr);
    if (feed.Save.Ran)
        std::printf("  (SaveToFile and convert against the floor + fsync; the SkipSync rows against the floor)\n");
    std::printf("  (vs floor: the median of the ratios of runs taken in the same round; making and freeing the\n"
                "   document or the component are on the clock of every load)\n");
    if (feed.BaselinePeakBytes > 0)
        std::printf("  peaks include %.1f MB that the program holds before any load\n", feed.BaselinePeakBytes / MB);
    if (!feed.OutputCheck.empty()) std::printf("  %s\n", feed.OutputCheck.c_str());
}

// Takes the median as the time per load over all threads together, so its inverse is loads per
// second.
void PrintThreadTable(const std::vector<TThreadResult>& threads, std::size_t items)
{
    if (threads.empty()) return;
    std::printf("\nThroughput, loads of the %zu-item feed per second, every thread with its own component\n", items);
    std::printf("  %-8s %14s %14s %8s\n", "threads", "pugixml", "LoadFromFile", "ratio");
    for (const auto& t : threads) {
        if (!Usable(t.Floor) || !Usable(t.Corvane)) {
            std::printf("  %-8d %s\n", t.Threads, "FAILED");
            continue;
        }
        // The floor's time goes on top, which turns a ratio of times into one of throughputs:
        // 0.002 s for pugixml and 0.001 s for Corvane give 500 and 1000 loads per second, or
        // 2.00x.
        std::printf("  %-8d %14.0f %14.0f %7.2fx\n", t.Threads, 1 / t.Floor.Timing.MedianSeconds,
                    1 / t.Corvane.Timing.MedianSeconds, Ratio(t.Floor, t.Corvane));
    }
}

// Judges the feeds first, then the thread counts, then growth between the smallest and largest
// feeds. The return value counts the MISS lines of all three.
int PrintTargets(const std::vector<TFeedResult>& feeds, const std::vector<TThreadResult>& threads)
{
    TVerdicts v;
    std::printf("\nTargets\n");
    for (const auto& f : feeds) {
        const std::string n = ", N = " + Label(f);
        v.TimeRatio("LoadFromFile / pugixml load_file + walk" + n, f.Load, f.LoadFloor, LoadRatioTarget);
        v.TimeRatio("LoadFromString / pugixml load_buffer + walk" + n, f.LoadString, f.LoadStringFloor, StringLoadRatioTarget);
        v.TimeRatio("LoadFromString / LoadFromFile" + n, f.LoadString, f.Load, MemoryLoadRatioTarget);
        v.TimeRatio("LoadFromFile lenient / strict" + n, f.LoadLenient, f.Load, LenientLoadRatioTarget);
        v.TimeRatio("TFeedView / pugixml load_file + walk" + n, f.View, f.LoadFloor, ViewRatioTarget);
        v.TimeRatio("convert / pugixml load + walk + save, both synced" + n, f.Convert, f.ConvertFloorSynced, ConvertRatioTarget);
        v.TimeRatio("convert under SkipSync / pugixml load + walk + save" + n, f.ConvertNoSync, f.ConvertFloor, ConvertRatioTarget);
        v.TimeRatio("source check / LoadFromFile" + n, f.SourceCheck, f.Load, SourceCheckShareTarget);
        v.TimeRatio("records + walk / pugixml load_file + walk" + n, f.Records, f.LoadFloor, RecordsRatioTarget);
        // Peaks include what the program holds before any load, which weighs more the smaller the
        // feed, so only feeds from this size up are judged on memory.
        if (f.N < LinearityFromItems) continue;
        v.PeakRatio("LoadFromFile peak memory / pugixml load peak" + n, f.Load, f.LoadFloor, LoadPeakRatioTarget);
        v.PeakRatio("convert peak memory / pugixml convert peak" + n, f.Convert, f.ConvertFloor, ConvertPeakRatioTarget);
        v.PeakRatio("records peak memory / pugixml load peak" + n, f.Records, f.LoadFloor, RecordsPeakRatioTarget);
    }
    for (const auto& t : threads) {
        const std::string what = "throughput LoadFromFile / pugixml, " + std::to_string(t.Threads) + " threads";
        // Here more is better, so the bound is a minimum and the pugixml time is the dividend.
        if (Usable(t.Floor) && Usable(t.Corvane)) v.AtLeast(what, Ratio(t.Floor, t.Corvane), ThroughputRatioTarget);
        else v.Unmeasured(what);
    }
    // Linearity over the feeds of the usual shape from LinearityFromItems up.
    const TFeedResult* smallest = nullptr;
    const TFeedResult* largest = nullptr;
    for (const auto& f : feeds) {
        if (f.Small || f.N < LinearityFromItems) continue;
        // Strict comparisons keep the first of several feeds with the same item count.
        if (!smallest || f.N < smallest->N) smallest = &f;
        if (!largest || f.N > largest->N) largest = &f;
    }
    // With fewer than two sizes there is no growth to judge, and the section adds neither lines
    // nor misses.
    if (smallest && largest && smallest != largest) {
        const struct {
            const char* Name;
            // Pointers to members let the loop below read the same case, and its floor, from both
            // feeds.
            TCaseResult TFeedResult::*Case;
            TCaseResult TFeedResult::*Floor;
        } linear[] = {{"LoadFromFile", &TFeedResult::Load, &TFeedResult::LoadFloor},
                      {"SaveToFile", &TFeedResult::Save, &TFeedResult::SaveFloorSynced},
                      {"convert", &TFeedResult::Convert, &TFeedResult::ConvertFloorSynced}};
        for (const auto& l : linear) {
            const std::string what = std::string(l.Name) + " ns/item, N = " + std::to_string(largest->N) + " / N = " +
                                     std::to_string(smallest->N);
            const TCaseResult& big = largest->*l.Case;
            const TCaseResult& small = smallest->*l.Case;
            // Skipped only when neither feed ran the case; if just one did, the line counts as not
            // measured.
            if (!big.Ran && !small.Ran) continue;
            // With 30 ms for 10000 items and 330 ms for 100000, the figures are 3000 and 3300 ns
            // per item, a growth of 1.10x.
            if (Usable(big) && Usable(small)) v.AtMost(what, NsPerItem(big, largest->N) / NsPerItem(small, smallest->N), LinearityTarget);
            else v.Unmeasured(what);
            // The floor's growth is printed for comparison only and gets no verdict. It shows how
            // much of the rise pugixml has as well.
            const TCaseResult& bigFloor = largest->*l.Floor;
            const TCaseResult& smallFloor = smallest->*l.Floor;
            if (Usable(bigFloor) && Usable(smallFloor))
                std::printf("  (its floor grows %.2fx over the same range)\n",
                            NsPerItem(bigFloor, largest->N) / NsPerItem(smallFloor, smallest->N));
        }
    }
    return v.Misses();
}

// Does the work of TVerdicts::AtMost for callers that keep their own count, such as the extension
// and format targets. Its line layout matches the one in TVerdicts, so a change to either needs
// the other.
void PrintVerdict(const std::string& what, double value, double ceiling, int& misses)
{
    const bool pass = value <= ceiling;
    std::printf("  %-70s %6.2fx <= %.2fx  %s\n", what.c_str(), value, ceiling, pass ? "PASS" : "MISS");
    if (!pass) ++misses;
}

} // namespace corvane::bench
