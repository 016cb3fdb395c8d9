// Wall-clock timing of a repeated case: one untimed warm-up run, then the
// median of the timed runs (the median shrugs off one slow run caused by page
// cache or scheduler noise, which a mean would not).
#pragma once

#include <algorithm>
#include <chrono>
#include <vector>

namespace corvane::bench {

struct TTiming {
    double MedianSeconds = 0;
    double MinSeconds = 0;
    double MaxSeconds = 0;
    int Runs = 0;
};

inline double SecondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

inline TTiming Summarise(std::vector<double> seconds)
{
    TTiming t;
    if (seconds.empty()) return t;
    std::sort(seconds.begin(), seconds.end());
    const std::size_t n = seconds.size();
    t.MedianSeconds = n % 2 ? seconds[n / 2] : (seconds[n / 2 - 1] + seconds[n / 2]) / 2;
    t.MinSeconds = seconds.front();
    t.MaxSeconds = seconds.back();
    t.Runs = static_cast<int>(n);
    return t;
}

// `run` is called repetitions + 1 times. It times its own critical section and
// returns the seconds, so setup and teardown that belong to no case (making a
// fresh component, freeing a loaded tree) stay outside the figure.
template <class Run> TTiming TimeRepeated(int repetitions, Run run)
{
    run(); // warm-up: page cache, allocator arenas, lazy statics
    std::vector<double> seconds;
    seconds.reserve(static_cast<std::size_t>(repetitions));
    for (int i = 0; i < repetitions; ++i) seconds.push_back(run());
    return Summarise(std::move(seconds));
}

} // namespace corvane::bench
