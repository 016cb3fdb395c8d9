// When a poller asks a feed again: the rules of TPoller's schedule, each a
// pure function of what the last answer said, so that they can be tested
// and reused without a network.
#pragma once

#include <chrono>
#include <optional>

#include <corvane/fetch/FetchExport.h>

namespace corvane {

/// The bounds and rates of a poll schedule.
struct CORVANE_FETCH_EXPORT TScheduleOptions {
    /// No feed is asked more often than this, whatever it or its server says,
    /// unless the caller forces a round.
    std::chrono::seconds MinInterval{std::chrono::minutes(15)};
    /// No feed waits longer than this, whatever it or its server says.
    std::chrono::seconds MaxInterval{std::chrono::hours(24)};
    /// The feed's interval is multiplied by this after a poll without new
    /// items (not modified, or the same items) ...
    double QuietGrowth = 1.5;
    /// ... and by this after a poll that brought new items.
    double PostedShrink = 0.5;
    /// After the n-th failure in a row the feed waits MinInterval * 2^(n-1),
    /// plus up to this share of it at random, so that feeds that failed
    /// together do not come back together.
    double Jitter = 0.25;
};

/// What an answer said about when to ask again; each absent when not said.
struct CORVANE_FETCH_EXPORT TPollHints {
    std::optional<std::chrono::seconds> TTL;        ///< the feed's `ttl`
    std::optional<std::chrono::seconds> MaxAge;     ///< Cache-Control: max-age
    std::optional<std::chrono::seconds> Expires;    ///< Expires, after the answer's Date
    std::optional<std::chrono::seconds> RetryAfter; ///< Retry-After (429 and 503)
};

/// The feed's next interval after a successful poll: a new feed (interval
/// zero) starts at MinInterval; then PostedShrink or QuietGrowth, kept
/// within MinInterval and MaxInterval.
CORVANE_FETCH_EXPORT std::chrono::seconds AdaptInterval(const TScheduleOptions& options, std::chrono::seconds interval, bool newItems);

/// How long after a successful poll the next one is due: the largest of the
/// feed's interval, its TTL, the answer's max-age and Expires, kept within
/// MinInterval and MaxInterval.
CORVANE_FETCH_EXPORT std::chrono::seconds DelayAfterSuccess(const TScheduleOptions& options, std::chrono::seconds interval,
                                                            const TPollHints& hints);

/// How long after the `failures`-th failure in a row (1 for the first) the
/// next poll is due: MinInterval * 2^(failures-1) times (1 + Jitter *
/// `random`), `random` in [0, 1); at least the Retry-After asked for; kept
/// within MinInterval and MaxInterval.
CORVANE_FETCH_EXPORT std::chrono::seconds DelayAfterFailure(const TScheduleOptions& options, int failures,
                                                            std::optional<std::chrono::seconds> retryAfter, double random);

} // namespace corvane
