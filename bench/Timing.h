// Wall-clock figures of a case: the median of its timed runs (the median
// shrugs off one slow run caused by page cache or scheduler noise, which a
// mean would not), with the fastest and the slowest run beside it.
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

// Small feeds take milliseconds, where one page-cache or scheduler hiccup
// moves a median of five; so rounds go on past the minimum until this much
// time was measured per case (or MaxRuns rounds were made).
inline constexpr double MeasuredSecondsBudget = 1.0;
inline constexpr int MaxRuns = 50;

} // namespace corvane::bench
