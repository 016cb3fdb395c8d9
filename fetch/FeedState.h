// What a poller remembers of one feed between polls.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include <corvane/fetch/FetchExport.h>

namespace corvane {

/// A point in time to the second, on the system clock (UTC).
using TPollTime = std::chrono::sys_seconds;

/// The state of one polled feed, as TPoller keeps it and a TPollStore stores
/// it. A new feed has every member at its default and is due at once.
struct CORVANE_FETCH_EXPORT TFeedState {
    /// The URL the feed was added with: its key, which never changes.
    std::string URL;
    /// Where a chain of permanent redirects (301, 308) moved it; fetched
    /// instead of URL once set. Temporary redirects (302, 307) leave it alone.
    std::string MovedTo;
    ///@{
    /// The validators of the last answer, sent with the next request.
    std::string ETag;
    std::string LastModified;
    ///@}
    /// A hash of the last body that loaded, 0 for none: the same body again
    /// counts as not modified, with or without validators.
    std::uint64_t BodyHash = 0;
    /// When the feed is due; the epoch means at once.
    TPollTime NextPoll{};
    /// When it was last polled; the epoch means never.
    TPollTime LastPoll{};
    /// The HTTP status of the last answer; 0 before the first or when none
    /// arrived (no connection, a timeout before the head).
    long LastStatus = 0;
    /// Failed polls since the last success.
    int Failures = 0;
    /// The server answered 410 Gone: the feed is never polled again.
    bool Gone = false;
    /// The message of the last failure; empty after a success.
    std::string LastError;
    /// The feed's own rhythm: shorter while it brings new items, longer while
    /// it does not (TScheduleOptions). Zero before the first success.
    std::chrono::seconds Interval{0};
    /// The last `ttl` the feed declared, zero for none; kept for the
    /// not-modified answers, which carry no feed.
    std::chrono::seconds TTL{0};
    /// Hashes of the items seen (by guid, else link, else title and date),
    /// those of the last body first.
    std::vector<std::uint64_t> SeenItems;

    /// The URL a poll fetches: MovedTo once set, else URL.
    const std::string& FetchURL() const noexcept { return MovedTo.empty() ? URL : MovedTo; }
};

} // namespace corvane
