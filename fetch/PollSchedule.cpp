/*
 * Turns the outcome of the last poll into the wait before the next one. After a success the
 * interval is adapted and then stretched by the server's hints; after a failure the wait doubles
 * from MinInterval. Both end in the same clamp, so no hint escapes the bounds.
 */
#include <corvane/fetch/PollSchedule.h>

#include <algorithm>
#include <cmath>

namespace corvane {

namespace {

using std::chrono::seconds;

seconds Bounded(const TScheduleOptions& options, seconds delay)
{
    // std::clamp needs its lower bound at or below the upper one, so a MaxInterval set below
    // MinInterval gives way to MinInterval.
    return std::clamp(delay, options.MinInterval, std::max(options.MinInterval, options.MaxInterval));
}

// Scaling in floating point: a long interval times a rate must neither wrap
// nor lose the bounds.
seconds Scaled(seconds delay, double factor)
{
    const double scaled = static_cast<double>(delay.count()) * factor;
    constexpr double Ceiling = 1e15;
    return seconds(static_cast<seconds::rep>(std::clamp(scaled, 0.0, Ceiling)));
}

} // namespace

seconds AdaptInterval(const TScheduleOptions& options, seconds interval, bool newItems)
{
    if (interval <= seconds(0)) return Bounded(options, options.MinInterval);
    // With the defaults, 900 s grows to 1350 s, while shrinking gives 450 s, which the bounds lift
    // back to 900 s.
    return Bounded(options, Scaled(interval, newItems ? options.PostedShrink : options.QuietGrowth));
}

seconds DelayAfterSuccess(const TScheduleOptions& options, seconds interval, const TPollHints& hints)
{
    seconds delay = interval;
    for (const auto& hint : {hints.TTL, hints.MaxAge, hints.Expires, hints.RetryAfter})
        if (hint) delay = std::max(delay, *hint);
    return Bounded(options, delay);
}

seconds DelayAfterFailure(const TScheduleOptions& options, int failures, std::optional<seconds> retryAfter,
                          double random)
{
    // Past 2^40 the doubling is long beyond any MaxInterval.
    const int doublings = std::clamp(failures - 1, 0, 40);
    const double jitter = 1.0 + options.Jitter * std::clamp(random, 0.0, 1.0);
    // With the defaults, the third failure and a random of 0.5 give 900 s * 4 * 1.125 = 4050 s.
    seconds delay = Scaled(options.MinInterval, std::ldexp(1.0, doublings) * jitter);
    if (retryAfter) delay = std::max(delay, *retryAfter);
    return Bounded(options, delay);
}

} // namespace corvane
