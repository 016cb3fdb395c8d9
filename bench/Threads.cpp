/*
 * Measures how fast several threads together load one feed file, through pugixml and through
 * TCorvane. MeasureThroughput hands one load function per side to LoadsOnThreads, inside the cases
 * that TimeInRotation runs. The threads of a run share the path, the deadline and two atomics,
 * while each load makes its own document or component.
 */
#include "Threads.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <stdexcept>
#include <thread>

#include "PugiFloor.h"
#include "Rotation.h"
#include "Timing.h"
#include <corvane/component/Corvane.h>

namespace corvane::bench {

namespace {

constexpr double RunSeconds = 0.25;

// Every thread loads until the time is up; the seconds of the run divided by
// the loads of all threads. A failure on any thread fails the run.
double LoadsOnThreads(int threads, const std::function<void()>& load)
{
    std::atomic<long long> loads{0};
    std::atomic<bool> failed{false};
    std::vector<std::thread> pool;
    const auto start = std::chrono::steady_clock::now();
    const auto until = start + std::chrono::duration<double>(RunSeconds);
    for (int t = 0; t < threads; ++t)
        pool.emplace_back([&] {
            try {
                long long mine = 0;
                // The clock is read between loads only, so a load begun before the deadline still
                // finishes and counts; the seconds are taken after the joins to cover it.
                while (std::chrono::steady_clock::now() < until) {
                    load();
                    ++mine;
                }
                loads += mine;
            } catch (...) {
                // An exception leaving the thread's function would end the program, so it becomes
                // a flag, and the calling thread throws after the joins, where CaptureFailure can
                // catch it.
                failed = true;
            }
        });
    for (auto& thread : pool) thread.join();
    const double seconds = SecondsSince(start);
    if (failed || loads == 0) throw std::runtime_error("a load on a thread failed");
    // With 4 threads making 50 loads each in 0.25 s this is 0.25 / 200 = 1.25 ms, though one load
    // took about 5 ms on its thread.
    return seconds / static_cast<double>(loads);
}

} // namespace

std::vector<TThreadResult> MeasureThroughput(const std::string& path, std::size_t items, int minRuns)
{
    std::vector<TThreadResult> results(ThreadCounts.size());
    for (std::size_t i = 0; i < ThreadCounts.size(); ++i) {
        TThreadResult& r = results[i];
        r.Threads = ThreadCounts[i];
        std::fprintf(stderr, "throughput: %d threads\n", r.Threads);
        const auto floor = [&path] {
            pugi::xml_document document;
            LoadFloorDocument(document, path);
            if (WalkEveryNode(document).Elements == 0) throw std::runtime_error("empty document");
        };
        const auto corvane = [&path, items] {
            TCorvane feed;
            feed.LoadFromFile(path);
            // A wrong count fails the run like a load that throws; the table then shows the
            // message of LoadsOnThreads, not this one.
            if (static_cast<std::size_t>(feed.Items().Count()) != items) throw std::runtime_error("items lost");
        };
        TimeInRotation(minRuns, {{[&] { return LoadsOnThreads(r.Threads, floor); }, &r.Floor},
                                 {[&] { return LoadsOnThreads(r.Threads, corvane); }, &r.Corvane}});
    }
    return results;
}

} // namespace corvane::bench
