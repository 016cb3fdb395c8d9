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
    // Every run's seconds in the order of the rounds, so that two cases timed
    // in one rotation can be compared round by round.
    std::vector<double> Rounds;
};

inline double SecondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

inline TTiming Summarise(std::vector<double> seconds)
{
    TTiming t;
    if (seconds.empty()) return t;
    t.Rounds = seconds;
    std::sort(seconds.begin(), seconds.end());
    const std::size_t n = seconds.size();
    t.MedianSeconds = n % 2 ? seconds[n / 2] : (seconds[n / 2 - 1] + seconds[n / 2]) / 2;
    t.MinSeconds = seconds.front();
    t.MaxSeconds = seconds.back();
    t.Runs = static_cast<int>(n);
    return t;
}

// The median of the ratios of the two cases' runs taken in the same round:
// a burst of load on a shared machine slows both runs of its round alike and
// drops out of their ratio, where it would stay in a ratio of two medians of
// runs taken at different moments. Two medians when the rounds do not pair.
inline double RoundRatio(const TTiming& c, const TTiming& floor)
{
    if (c.Rounds.empty() || c.Rounds.size() != floor.Rounds.size()) return c.MedianSeconds / floor.MedianSeconds;
    std::vector<double> ratios;
    ratios.reserve(c.Rounds.size());
    for (std::size_t i = 0; i < c.Rounds.size(); ++i) ratios.push_back(c.Rounds[i] / floor.Rounds[i]);
    return Summarise(std::move(ratios)).MedianSeconds;
}

// Small feeds take milliseconds, where one page-cache or scheduler hiccup
// moves a median of five; so rounds go on past the minimum until this much
// time was measured per case (or MaxRuns rounds were made).
inline constexpr double MeasuredSecondsBudget = 1.0;
inline constexpr int MaxRuns = 50;

} // namespace corvane::bench
