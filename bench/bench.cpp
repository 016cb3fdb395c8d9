// Corvane's load and save against the floor of a DOM design, pugixml itself,
// on generated feeds of N items; and a load from memory against the load of
// the same bytes from their file.
//
//   corvane_bench [--reps R] [--out DIR] N=FEED ...
//       times every case on each feed and prints the table with PASS/MISS per
//       target; exits 1 when a target is missed, 2 on bad arguments.
//   corvane_bench --peak baseline|load-floor|load-corvane FEED
//       one load in this fresh process, then its peak resident bytes; the
//       timing run starts itself this way once per case and feed.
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
#include "PeakMemory.h"
#include "PugiFloor.h"
#include "Rotation.h"
#include "Results.h"
#include "component/Corvane.h"

namespace corvane::bench {

namespace {

constexpr int DefaultRepetitions = 5;
constexpr const char* PeakBaseline = "baseline";
constexpr const char* PeakLoadFloor = "load-floor";
constexpr const char* PeakLoadCorvane = "load-corvane";
// Items loaded per timed run of the batched loads (one feed at least).
constexpr std::size_t BatchedItems = 20000;

struct TOptions {
    int Repetitions = DefaultRepetitions;
    std::string OutDir = ".";
    std::vector<std::pair<std::size_t, std::string>> Feeds;
};

int Usage()
{
    std::fprintf(stderr,
                 "usage: corvane_bench [--reps R] [--out DIR] N=FEED ...\n"
                 "       corvane_bench --peak baseline|load-floor|load-corvane FEED\n");
    return 2;
}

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

std::string CompareOutputs(const std::string& floorPath, const std::string& corvanePath)
{
    std::ifstream a(floorPath, std::ios::binary), b(corvanePath, std::ios::binary);
    if (!a || !b) return "output: nothing to compare";
    std::istreambuf_iterator<char> ia(a), ib(b), end;
    long long offset = 0;
    for (; ia != end && ib != end; ++ia, ++ib, ++offset)
        if (*ia != *ib) break;
    if (ia == end && ib == end)
        return "output: SaveToFile wrote the same " + std::to_string(offset) + " bytes as the save floor";
    return "output: SaveToFile (" + std::to_string(FileBytes(corvanePath)) + " bytes) differs from the save floor (" +
           std::to_string(FileBytes(floorPath)) + " bytes) from byte " + std::to_string(offset);
}

void CheckItems(std::size_t found, std::size_t expected, const char* what)
{
    if (found != expected)
        throw std::runtime_error(std::string(what) + " found " + std::to_string(found) + " items, expected " +
                                 std::to_string(expected));
}

TFeedResult MeasureFeed(std::size_t n, const std::string& path, const TOptions& options)
{
    TFeedResult feed;
    feed.N = n;
    feed.Path = path;
    feed.FileBytes = FileBytes(path);
    const int reps = options.Repetitions;
    const std::string stem = options.OutDir + "/out-" + std::to_string(n);
    const std::string floorOut = stem + "-floor.xml";
    const std::string syncedOut = stem + "-floor-synced.xml";
    const std::string corvaneOut = stem + "-corvane.xml";

    std::fprintf(stderr, "N = %zu: loads\n", n);
    const auto loadFloor = [&] {
        auto document = std::make_unique<pugi::xml_document>();
        const auto start = std::chrono::steady_clock::now();
        LoadFloorDocument(*document, path);
        const TWalkTotals totals = WalkEveryNode(*document);
        const double seconds = SecondsSince(start);
        if (totals.Elements == 0) throw std::runtime_error("empty document");
        return seconds; // the document is freed after the clock stopped
    };
    const auto load = [&] {
        std::size_t items = 0;
        const double seconds = TimeOneLoad(path, items);
        CheckItems(items, n, "LoadFromFile");
        return seconds;
    };
    TimeInRotation(reps, {{loadFloor, &feed.LoadFloor}, {load, &feed.Load}});
    feed.LoadFloor.Bytes = feed.Load.Bytes = feed.FileBytes;

    // The file and its bytes in memory, in rotation, in batches that make a
    // run of a small feed last long enough to be timed.
    std::fprintf(stderr, "N = %zu: loads from memory\n", n);
    feed.LoadBatch = static_cast<int>(std::max<std::size_t>(1, BatchedItems / n));
    std::string bytes;
    CaptureFailure(feed.LoadString, [&] { bytes = ReadBytes(path); });
    const auto batched = [&](TCaseResult& result, const char* what, auto timeLoads) {
        return TTimedCase{[&feed, n, what, timeLoads] {
                              std::size_t items = 0;
                              const double seconds = timeLoads(feed.LoadBatch, items);
                              CheckItems(items, n, what);
                              return seconds / feed.LoadBatch;
                          },
                          &result};
    };
    TimeInRotation(reps, {batched(feed.LoadBatched, "LoadFromFile",
                                  [&path](int batch, std::size_t& items) { return TimeLoadsFromFile(path, batch, items); }),
                          batched(feed.LoadString, "LoadFromString", [&bytes](int batch, std::size_t& items) {
                              return TimeLoadsFromString(bytes, batch, items);
                          })});
    feed.LoadBatched.Bytes = feed.LoadString.Bytes = feed.FileBytes;

    std::fprintf(stderr, "N = %zu: saves\n", n);
    {
        // The floor replays what a pugixml load read; SaveToFile writes the
        // model that LoadFromFile made of the same file.
        std::unique_ptr<TRecordedTree> recorded;
        std::unique_ptr<TCorvane> loaded;
        CaptureFailure(feed.SaveFloor, [&] {
            recorded = std::make_unique<TRecordedTree>(path);
            CheckItems(recorded->Items(), n, "the recording");
        });
        CaptureFailure(feed.Save, [&] { loaded = LoadedFeed(path); });
        std::vector<TTimedCase> saves;
        if (recorded) {
            saves.push_back({[&] {
                                 const auto start = std::chrono::steady_clock::now();
                                 recorded->BuildAndSave(floorOut, false);
                                 return SecondsSince(start);
                             },
                             &feed.SaveFloor});
            saves.push_back({[&] {
                                 const auto start = std::chrono::steady_clock::now();
                                 recorded->BuildAndSave(syncedOut, true);
                                 return SecondsSince(start);
                             },
                             &feed.SaveFloorSynced});
        }
        if (loaded) saves.push_back({[&] { return TimeOneSave(*loaded, corvaneOut); }, &feed.Save});
        TimeInRotation(reps, saves);
        feed.SaveFloor.Bytes = FileBytes(floorOut);
        feed.SaveFloorSynced.Bytes = FileBytes(syncedOut);
        feed.Save.Bytes = FileBytes(corvaneOut);
        std::filesystem::remove(syncedOut);
    }

    if (feed.SaveFloor.Error.empty() && feed.Save.Error.empty()) feed.OutputCheck = CompareOutputs(floorOut, corvaneOut);

    return feed;
}

// A forked child starts with its parent's resident pages counted, and exec
// keeps that count in ru_maxrss; so the peaks are taken while this process is
// still small, before any case has run here.
void MeasurePeaks(TFeedResult& feed)
{
    std::fprintf(stderr, "N = %zu: peak memory\n", feed.N);
    feed.BaselinePeakBytes = PeakOfCaseInChild(PeakBaseline, {feed.Path});
    feed.LoadFloor.PeakBytes = PeakOfCaseInChild(PeakLoadFloor, {feed.Path});
    feed.Load.PeakBytes = PeakOfCaseInChild(PeakLoadCorvane, {feed.Path});
}

// The child of PeakOfCaseInChild. It leaves with _exit while the loaded tree
// is still held: freeing it would only cost time, and the figure is taken.
[[noreturn]] void ReportPeakAndExit()
{
    ReportPeak(PeakResidentBytes());
    _exit(0);
}

int RunPeakCase(const std::string& caseName, const std::string& path)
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
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s: %s\n", caseName.c_str(), e.what());
        return 1;
    }
    return Usage();
}

bool ParseOptions(int argc, char** argv, TOptions& options)
{
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--reps" && i + 1 < argc) {
            options.Repetitions = std::atoi(argv[++i]);
            if (options.Repetitions < 1) return false;
        } else if (arg == "--out" && i + 1 < argc) {
            options.OutDir = argv[++i];
        } else {
            const auto eq = arg.find('=');
            if (eq == std::string::npos || eq == 0) return false;
            const std::size_t n = std::strtoull(arg.substr(0, eq).c_str(), nullptr, 10);
            if (n == 0) return false;
            options.Feeds.emplace_back(n, arg.substr(eq + 1));
        }
    }
    return !options.Feeds.empty();
}

} // namespace

int Main(int argc, char** argv)
{
    if (argc == 4 && std::string(argv[1]) == "--peak") return RunPeakCase(argv[2], argv[3]);
    TOptions options;
    if (!ParseOptions(argc, argv, options)) return Usage();
    std::filesystem::create_directories(options.OutDir);

    std::vector<TFeedResult> peaks(options.Feeds.size());
    for (std::size_t i = 0; i < options.Feeds.size(); ++i) {
        peaks[i].N = options.Feeds[i].first;
        peaks[i].Path = options.Feeds[i].second;
        MeasurePeaks(peaks[i]);
    }
    std::vector<TFeedResult> feeds;
    for (std::size_t i = 0; i < options.Feeds.size(); ++i) {
        feeds.push_back(MeasureFeed(options.Feeds[i].first, options.Feeds[i].second, options));
        TFeedResult& feed = feeds.back();
        feed.BaselinePeakBytes = peaks[i].BaselinePeakBytes;
        if (feed.LoadFloor.Error.empty()) feed.LoadFloor.PeakBytes = peaks[i].LoadFloor.PeakBytes;
        if (feed.Load.Error.empty()) feed.Load.PeakBytes = peaks[i].Load.PeakBytes;
        PrintFeedTable(feed);
        std::fflush(stdout);
    }
    std::printf("\nMachine: %ld cores online\n", sysconf(_SC_NPROCESSORS_ONLN));
    const int misses = PrintTargets(feeds);
    std::printf("%s\n", misses ? "Some targets were missed." : "All targets met.");
    return misses ? 1 : 0;
}

} // namespace corvane::bench

int main(int argc, char** argv)
{
    return corvane::bench::Main(argc, argv);
}
