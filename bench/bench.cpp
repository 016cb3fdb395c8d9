// Corvane's loads, saves and converts against the floor of a DOM design,
// pugixml itself, on generated feeds of N items; loads on many threads; the
// source check's share of a load; and the peak memory of loads and converts.
//
//   corvane_bench [--reps R] [--out DIR] [--threads N] [--loads] [--records] N=FEED ... [small:N=FEED ...] [ext:N=FEED ...]
//                 [formats:N=FEED ...]
//       times every case on each feed and prints the tables with PASS/MISS
//       per target; exits 1 when a target is missed, 2 on bad arguments.
//       small: marks a feed of the other shape (gen_feed.py --small); ext: a
//       feed that is half extensions (gen_feed.py --extensions), whose loads
//       are timed with KeepExtensions on and off, and nothing else;
//       formats: a feed whose saves as RSS 2.0, Atom and JSON Feed are
//       timed against each other, and nothing else. The
//       throughput rows load the feed of --threads N items (default: 100).
//       --loads times the loads alone (no saves or converts) and their
//       peaks. --records takes every load of Corvane's that needs no tree
//       afterwards through the records of one pass (CORVANE_BENCH_RECORDS=1
//       does the same, also for the fresh processes of the peaks;
//       CORVANE_BENCH_RECORDS=0 takes every load through the tree). Without
//       either, a load goes the component's own way, by the text's size.
//   corvane_bench --peak CASE FEED [OUT]
//       one load (or convert to OUT) in this fresh process, then its peak
//       resident bytes; the timing run starts itself this way once per case
//       and feed.
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "CorvaneCases.h"
#include "ExtensionCases.h"
#include "FormatSaveCases.h"
#include "PeakMemory.h"
#include "PugiFloor.h"
#include "RecordCases.h"
#include "Results.h"
#include "Rotation.h"
#include "Threads.h"
#include "ViewCases.h"
#include <corvane/component/Corvane.h>
#include <corvane/component/LoadRoute.h>

namespace corvane::bench {

namespace {

constexpr int DefaultRepetitions = 5;
constexpr std::size_t DefaultThreadFeedItems = 100;
constexpr const char* PeakBaseline = "baseline";
constexpr const char* PeakLoadFloor = "load-floor";
constexpr const char* PeakLoadCorvane = "load-corvane";
constexpr const char* PeakLoadRecords = "load-records";
constexpr const char* PeakConvertFloor = "convert-floor";
constexpr const char* PeakConvertCorvane = "convert-corvane";
constexpr const char* SmallPrefix = "small:";
constexpr const char* ExtensionsPrefix = "ext:";
constexpr const char* FormatsPrefix = "formats:";
constexpr const char* RecordsVariable = "CORVANE_BENCH_RECORDS";
// Items per timed run of the batched loads, and of the batched saves and
// converts (which take longer per item and sync): one feed at least.
constexpr std::size_t BatchedItems = 20000;
constexpr std::size_t BatchedSaveItems = 2000;

// One feed argument after parsing. N is what the command line claims; the load, save and convert
// measurements check it against the items they find.
struct TFeedArg {
    std::size_t N = 0;
    bool Small = false;
    std::string Path;
};

struct TOptions {
    int Repetitions = DefaultRepetitions;
    std::string OutDir = ".";
    std::size_t ThreadFeedItems = DefaultThreadFeedItems;
    bool LoadsOnly = false;
    std::vector<TFeedArg> Feeds;
    std::vector<TFeedArg> ExtensionFeeds;
    std::vector<TFeedArg> FormatFeeds;
};

int Usage()
{
    std::fprintf(stderr,
                 "usage: corvane_bench [--reps R] [--out DIR] [--threads N] [--loads] [--records] N=FEED ... [small:N=FEED ...] [ext:N=FEED ...]\n"
                 "       corvane_bench --peak baseline|load-floor|load-corvane FEED\n"
                 "       corvane_bench --peak convert-floor|convert-corvane FEED OUT\n");
    return 2;
}

// Uses the overload that reports through an error code, so a file that is missing, such as the
// output of a save that never ran, counts as 0 bytes instead of throwing.
long long FileBytes(const std::string& path)
{
    std::error_code error;
    const auto size = std::filesystem::file_size(path, error);
    return error ? 0 : static_cast<long long>(size);
}

std::string ReadBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + path);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Walks both files in step and stops at the first differing byte. For "abcd" and "abXd" that is
// offset 2. If one file is the beginning of the other, the offset is the length of the shorter
// one.
std::string CompareOutputs(const std::string& floorPath, const std::string& corvanePath)
{
    std::ifstream a(floorPath, std::ios::binary), b(corvanePath, std::ios::binary);
    if (!a || !b) return "output: nothing to compare";
    std::istreambuf_iterator<char> ia(a), ib(b), end;
    long long offset = 0;
    for (; ia != end && ib != end; ++ia, ++ib, ++offset)
        if (*ia != *ib) break;
    // Both must have ended: if only one has, the files agree so far but differ in length.
    if (ia == end && ib == end)
        return "output: SaveToFile wrote the same " + std::to_string(offset) + " bytes as the save floor";
    return "output: SaveToFile (" + std::to_string(FileBytes(corvanePath)) + " bytes) differs from the save floor (" +
           std::to_string(FileBytes(floorPath)) + " bytes) from byte " + std::to_string(offset);
}

// Guards the figures against a load that is quick because it dropped items. The exception ends up
// as the error of the case being run.
void CheckItems(std::size_t found, std::size_t expected, const char* what)
{
    if (found != expected)
        throw std::runtime_error(std::string(what) + " found " + std::to_string(found) + " items, expected " +
                                 std::to_string(expected));
}

// How often a timed run repeats its work. With 20000 items per run, a feed of 100 gives 200
// repeats, while one of 50000 divides to 0 and is raised to 1. `n` must not be 0, which
// ParseOptions ensures.
int BatchFor(std::size_t perRun, std::size_t n) { return static_cast<int>(std::max<std::size_t>(1, perRun / n)); }

// If the body throws, no time is returned and the exception goes on to the caller.
template <class Body> double Timed(Body body)
{
    const auto start = std::chrono::steady_clock::now();
    body();
    return SecondsSince(start);
}

void MeasureLoads(TFeedResult& feed, int reps)
{
    const std::string& path = feed.Path;
    const std::size_t n = feed.N;
    std::fprintf(stderr, "N = %zu: loads\n", n);
    std::string bytes;
    CaptureFailure(feed.LoadString, [&] { bytes = ReadBytes(path); });
    const int batch = feed.LoadBatch;
    // Making the document and freeing its tree are on the clock, as making
    // and freeing the components are.
    const auto floorCase = [&](TCaseResult& result, auto load) {
        return TTimedCase{[&, load] {
                              return Timed([&] {
                                         for (int i = 0; i < batch; ++i) {
                                             auto document = std::make_unique<pugi::xml_document>();
                                             load(*document);
                                             if (WalkEveryNode(*document).Elements == 0)
                                                 throw std::runtime_error("empty document");
                                         }
                                     }) /
                                     batch;
                          },
                          &result};
    };
    const auto corvaneCase = [&](TCaseResult& result, const char* what, auto timeLoads) {
        return TTimedCase{[&, what, timeLoads] {
                              std::size_t items = 0;
                              const double seconds = timeLoads(items);
                              CheckItems(items, n, what);
                              return seconds / batch;
                          },
                          &result};
    };
    TimeInRotation(reps, {
                             floorCase(feed.LoadFloor, [&](pugi::xml_document& d) { LoadFloorDocument(d, path); }),
                             corvaneCase(feed.Load, "LoadFromFile", [&](std::size_t& items) { return TimeLoadsFromFile(path, batch, items); }),
                             floorCase(feed.LoadStringFloor, [&](pugi::xml_document& d) { LoadFloorBuffer(d, bytes); }),
                             corvaneCase(feed.LoadString, "LoadFromString", [&](std::size_t& items) { return TimeLoadsFromString(bytes, batch, items); }),
                             {[&] { return TimeSourceChecks(bytes, batch) / batch; }, &feed.SourceCheck},
                             {[&] { return TimeRecordLoads(path, batch) / batch; }, &feed.Records},
                             corvaneCase(feed.LoadLenient, "lenient LoadFromFile",
                                         [&](std::size_t& items) { return TimeLenientLoadsFromFile(path, batch, items); }),
                             corvaneCase(feed.View, "TFeedView", [&](std::size_t& items) { return TimeViewsFromFile(path, batch, items); }),
                         });
    for (TCaseResult* c : {&feed.LoadFloor, &feed.Load, &feed.LoadStringFloor, &feed.LoadString, &feed.SourceCheck, &feed.LoadLenient,
                           &feed.Records, &feed.View})
        c->Bytes = feed.FileBytes;
}

// Times saves only: both trees are loaded once, before the rotation, and saved again in each run.
// The floor and the component write to separate files, so that their outputs can be compared at
// the end.
void MeasureSaves(TFeedResult& feed, int reps, const std::string& stem)
{
    const std::string floorOut = stem + "-floor.xml";
    const std::string syncedOut = stem + "-floor-synced.xml";
    const std::string corvaneOut = stem + "-corvane.xml";
    const std::string unsyncedOut = stem + "-corvane-unsynced.xml";
    const std::size_t n = feed.N;
    const int batch = feed.SaveBatch;
    std::fprintf(stderr, "N = %zu: saves\n", n);
    // The floor replays what a pugixml load read; SaveToFile writes the
    // model that LoadFromFile made of the same file.
    std::unique_ptr<TRecordedTree> recorded;
    std::unique_ptr<TCorvane> loaded;
    CaptureFailure(feed.SaveFloor, [&] {
        recorded = std::make_unique<TRecordedTree>(feed.Path);
        CheckItems(recorded->Items(), n, "the recording");
    });
    // If the load fails, `loaded` stays null and neither save of the component joins the rotation.
    // Save then carries the error, while SaveNoSync keeps Ran false.
    CaptureFailure(feed.Save, [&] { loaded = LoadedFeed(feed.Path); });
    std::vector<TTimedCase> saves;
    if (recorded) {
        const auto floor = [&](const std::string& out, bool sync) {
            return Timed([&] { for (int i = 0; i < batch; ++i) recorded->BuildAndSave(out, sync); }) / batch;
        };
        saves.push_back({[&] { return floor(floorOut, false); }, &feed.SaveFloor});
        saves.push_back({[&] { return floor(syncedOut, true); }, &feed.SaveFloorSynced});
    }
    if (loaded) {
        // The last argument means skip the sync, the opposite sense of the `sync` flag that the
        // floor takes.
        saves.push_back({[&] { return TimeSaves(*loaded, corvaneOut, batch, false) / batch; }, &feed.Save});
        saves.push_back({[&] { return TimeSaves(*loaded, unsyncedOut, batch, true) / batch; }, &feed.SaveNoSync});
    }
    TimeInRotation(reps, saves);
    // The sizes can be read only now, since the files are written during the rotation.
    feed.SaveFloor.Bytes = FileBytes(floorOut);
    feed.SaveFloorSynced.Bytes = FileBytes(syncedOut);
    feed.Save.Bytes = FileBytes(corvaneOut);
    feed.SaveNoSync.Bytes = FileBytes(unsyncedOut);
    // Compared only when both saves went through. These two files are left in the output
    // directory, where a difference can be looked into; the other two are removed.
    if (feed.SaveFloor.Error.empty() && feed.Save.Error.empty()) feed.OutputCheck = CompareOutputs(floorOut, corvaneOut);
    for (const std::string& out : {syncedOut, unsyncedOut}) std::filesystem::remove(out);
}

// Times a load and a save as one piece of work. The four cases write to the same path, which works
// because the rotation runs them one after another and nothing reads the output back.
void MeasureConverts(TFeedResult& feed, int reps, const std::string& stem)
{
    const std::string out = stem + "-converted.xml";
    const std::size_t n = feed.N;
    const int batch = feed.SaveBatch;
    std::fprintf(stderr, "N = %zu: converts\n", n);
    const auto floor = [&](bool sync) {
        return Timed([&] { for (int i = 0; i < batch; ++i) ConvertFloor(feed.Path, out, sync); }) / batch;
    };
    const auto corvane = [&](bool skipSync) {
        // Starts from 0 in each run, so a count left by an earlier run cannot satisfy the check.
        std::size_t items = 0;
        const double seconds = TimeConverts(feed.Path, out, batch, skipSync, items);
        CheckItems(items, n, "convert");
        return seconds / batch;
    };
    TimeInRotation(reps, {{[&] { return floor(false); }, &feed.ConvertFloor},
                          {[&] { return floor(true); }, &feed.ConvertFloorSynced},
                          {[&] { return corvane(false); }, &feed.Convert},
                          {[&] { return corvane(true); }, &feed.ConvertNoSync}});
    // Counts the bytes read, not the bytes written as for the saves.
    for (TCaseResult* c : {&feed.ConvertFloor, &feed.ConvertFloorSynced, &feed.Convert, &feed.ConvertNoSync})
        c->Bytes = feed.FileBytes;
    std::filesystem::remove(out);
}

TFeedResult MeasureFeed(const TFeedArg& arg, const TOptions& options)
{
    TFeedResult feed;
    feed.N = arg.N;
    feed.Small = arg.Small;
    feed.Path = arg.Path;
    feed.FileBytes = FileBytes(arg.Path);
    feed.LoadBatch = BatchFor(BatchedItems, arg.N);
    feed.SaveBatch = BatchFor(BatchedSaveItems, arg.N);
    const std::string stem = options.OutDir + "/out-" + std::to_string(arg.N) + (arg.Small ? "-small" : "");
    MeasureLoads(feed, options.Repetitions);
    if (options.LoadsOnly) return feed;
    MeasureSaves(feed, options.Repetitions, stem);
    MeasureConverts(feed, options.Repetitions, stem);
    return feed;
}

// A forked child starts with its parent's resident pages counted, and exec
// keeps that count in ru_maxrss; so the peaks are taken while this process is
// still small, before any case has run here.
void MeasurePeaks(TFeedResult& feed, const std::string& outDir)
{
    std::fprintf(stderr, "N = %zu: peak memory\n", feed.N);
    const std::string out = outDir + "/peak-converted.xml";
    feed.BaselinePeakBytes = PeakOfCaseInChild(PeakBaseline, {feed.Path});
    feed.LoadFloor.PeakBytes = PeakOfCaseInChild(PeakLoadFloor, {feed.Path});
    feed.Load.PeakBytes = PeakOfCaseInChild(PeakLoadCorvane, {feed.Path});
    feed.Records.PeakBytes = PeakOfCaseInChild(PeakLoadRecords, {feed.Path});
    feed.ConvertFloor.PeakBytes = PeakOfCaseInChild(PeakConvertFloor, {feed.Path, out});
    feed.Convert.PeakBytes = PeakOfCaseInChild(PeakConvertCorvane, {feed.Path, out});
    std::filesystem::remove(out);
}

// The child of PeakOfCaseInChild. It leaves with _exit while the loaded tree
// is still held: freeing it would only cost time, and the figure is taken.
[[noreturn]] void ReportPeakAndExit()
{
    ReportPeak(PeakResidentBytes());
    _exit(0);
}

int RunPeakCase(const std::string& caseName, const std::string& path, const std::string& out)
{
    try {
        if (caseName == PeakBaseline) ReportPeakAndExit();
        if (caseName == PeakLoadFloor) {
            pugi::xml_document document;
            LoadFloorDocument(document, path);
            if (WalkEveryNode(document).Elements == 0) return 1;
            ReportPeakAndExit();
        }
        if (caseName == PeakLoadCorvane) {
            const std::unique_ptr<TCorvane> feed = LoadedFeed(path);
            ReportPeakAndExit();
        }
        if (caseName == PeakLoadRecords) {
            const xml::TRecordDocument records = LoadRecordsOf(path);
            if (WalkEveryRecord(records).Elements == 0) return 1;
            ReportPeakAndExit();
        }
        if (caseName == PeakConvertFloor && !out.empty()) {
            ConvertFloor(path, out, false);
            ReportPeakAndExit();
        }
        if (caseName == PeakConvertCorvane && !out.empty()) {
            const std::unique_ptr<TCorvane> feed = LoadedFeed(path);
            feed->SaveToFile(out);
            ReportPeakAndExit();
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s: %s\n", caseName.c_str(), e.what());
        return 1;
    }
    return Usage();
}

bool ParseOptions(int argc, char** argv, TOptions& options)
{
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--reps" && i + 1 < argc) {
            options.Repetitions = std::atoi(argv[++i]);
            if (options.Repetitions < 1) return false;
        } else if (arg == "--out" && i + 1 < argc) {
            options.OutDir = argv[++i];
        } else if (arg == "--loads") {
            options.LoadsOnly = true;
        } else if (arg == "--records") {
            ::setenv(RecordsVariable, "1", 1);
        } else if (arg == "--threads" && i + 1 < argc) {
            options.ThreadFeedItems = std::strtoull(argv[++i], nullptr, 10);
        } else {
            TFeedArg feed;
            const bool extensions = arg.rfind(ExtensionsPrefix, 0) == 0;
            if (extensions) arg.erase(0, std::string(ExtensionsPrefix).size());
            const bool formats = arg.rfind(FormatsPrefix, 0) == 0;
            if (formats) arg.erase(0, std::string(FormatsPrefix).size());
            if (arg.rfind(SmallPrefix, 0) == 0) {
                feed.Small = true;
                arg.erase(0, std::string(SmallPrefix).size());
            }
            const auto eq = arg.find('=');
            if (eq == std::string::npos || eq == 0) return false;
            feed.N = std::strtoull(arg.substr(0, eq).c_str(), nullptr, 10);
            if (feed.N == 0) return false;
            feed.Path = arg.substr(eq + 1);
            (formats ? options.FormatFeeds : extensions ? options.ExtensionFeeds
                                                        : options.Feeds)
                .push_back(feed);
        }
    }
    return !options.Feeds.empty() || !options.ExtensionFeeds.empty() || !options.FormatFeeds.empty();
}

// Whether the loads go through the records: --records, or the variable it sets.
void TakeLoadWay()
{
    const char* records = std::getenv(RecordsVariable);
    if (records && std::string(records) == "1") detail::SetDefaultLoadWay(detail::TLoadWay::Records);
    if (records && std::string(records) == "0") detail::SetDefaultLoadWay(detail::TLoadWay::Tree);
}

} // namespace

int Main(int argc, char** argv)
{
    TakeLoadWay();
    if ((argc == 4 || argc == 5) && std::string(argv[1]) == "--peak")
        return RunPeakCase(argv[2], argv[3], argc == 5 ? argv[4] : "");
    TOptions options;
    if (!ParseOptions(argc, argv, options)) return Usage();
    TakeLoadWay();
    std::filesystem::create_directories(options.OutDir);

    std::vector<TFeedResult> peaks(options.Feeds.size());
    for (std::size_t i = 0; i < options.Feeds.size(); ++i) {
        if (options.Feeds[i].N < LinearityFromItems) continue; // the program itself would be the figure
        peaks[i].N = options.Feeds[i].N;
        peaks[i].Path = options.Feeds[i].Path;
        MeasurePeaks(peaks[i], options.OutDir);
    }
    std::vector<TFeedResult> feeds;
    for (std::size_t i = 0; i < options.Feeds.size(); ++i) {
        feeds.push_back(MeasureFeed(options.Feeds[i], options));
        TFeedResult& feed = feeds.back();
        feed.BaselinePeakBytes = peaks[i].BaselinePeakBytes;
        for (const auto member : {&TFeedResult::LoadFloor, &TFeedResult::Load, &TFeedResult::ConvertFloor, &TFeedResult::Convert,
                                  &TFeedResult::Records})
            if ((feed.*member).Error.empty()) (feed.*member).PeakBytes = (peaks[i].*member).PeakBytes;
        PrintFeedTable(feed);
        std::fflush(stdout);
    }
    std::vector<TThreadResult> threads;
    for (const TFeedArg& f : options.Feeds)
        if (!f.Small && f.N == options.ThreadFeedItems) {
            threads = MeasureThroughput(f.Path, f.N, options.Repetitions);
            PrintThreadTable(threads, f.N);
            break;
        }
    std::vector<TExtensionResult> extensions;
    for (const TFeedArg& f : options.ExtensionFeeds) {
        extensions.push_back(MeasureExtensionLoads(f.N, f.Path, options.Repetitions));
        PrintExtensionTable(extensions.back());
        std::fflush(stdout);
    }
    std::vector<TFormatSaveResult> formats;
    for (const TFeedArg& f : options.FormatFeeds) {
        formats.push_back(MeasureFormatSaves(f.N, f.Path, options.Repetitions));
        PrintFormatSaveTable(formats.back());
        std::fflush(stdout);
    }
    std::printf("\nMachine: %ld cores online\n", sysconf(_SC_NPROCESSORS_ONLN));
    const int misses = PrintTargets(feeds, threads) + PrintExtensionTargets(extensions) + PrintFormatSaveTargets(formats);
    std::printf("%s\n", misses ? "Some targets were missed." : "All targets met.");
    return misses ? 1 : 0;
}

} // namespace corvane::bench

int main(int argc, char** argv)
{
    return corvane::bench::Main(argc, argv);
}
