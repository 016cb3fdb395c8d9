// Polling many feeds politely over one libcurl multi handle.
//
//   corvane::TSQLitePollStore store("feeds.db");
//   corvane::TPollerOptions options;
//   options.Contact = "https://reader.example/about-our-bot";
//   corvane::TPoller poller(store, options);
//   poller.Add("https://news.example/feed.xml");
//   poller.RunDue([](const corvane::TPollResult& r) {
//       for (std::size_t i : r.NewItems) show(r.Feed->Items().Items(int(i)));
//   });
#pragma once

#include <atomic>
#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <corvane/component/Corvane.h>
#include <corvane/fetch/FeedState.h>
#include <corvane/fetch/FetchExport.h>
#include <corvane/fetch/FetchOptions.h>
#include <corvane/fetch/PollSchedule.h>
#include <corvane/fetch/PollStore.h>

namespace corvane {

/// The media types a poller names in Accept: RSS first, then the other feed
/// formats, then XML, then anything.
inline constexpr const char* PollAccept = "application/rss+xml, application/rdf+xml;q=0.9, "
                                          "application/atom+xml;q=0.9, application/feed+json;q=0.8, "
                                          "application/xml;q=0.7, text/xml;q=0.7, */*;q=0.1";

/// The fetch options of a poller's requests by default: LoadFromURL's limits
/// (10 s to connect, 30 s in all, 5 redirects, 16 MiB), Accept naming the
/// feed media types (PollAccept), every content coding libcurl decodes
/// offered (Debian's libcurl: deflate, gzip, br, zstd), connections kept
/// open from one request to the next of the same server.
CORVANE_FETCH_EXPORT TFetchOptions PollFetchOptions();

/// How a TPoller polls.
struct CORVANE_FETCH_EXPORT TPollerOptions {
    /// Transfers in flight at once, over all servers (at least 1).
    std::size_t MaxTransfers = 64;
    /// Transfers in flight at once to one host name (at least 1). Over HTTP/2
    /// they share one connection where the server offers it.
    std::size_t MaxPerHost = 2;
    /// Threads that load the bodies while the transfers go on; 0 loads them
    /// on the thread of the round. The callback and the store are always
    /// called on the thread of the round.
    std::size_t LoadThreads = 0;
    /// The bounds and rates of the schedule (PollSchedule.h).
    TScheduleOptions Schedule;
    /// Limits and headers of each request. The validators are the feed's own
    /// and the User-Agent gets the poller's note and Contact appended:
    /// "corvane/0.3.0 (feed poller; +https://reader.example/bot)".
    TFetchOptions Fetch = PollFetchOptions();
    /// Where a publisher can learn who polls (a URL or a mail address); empty,
    /// the User-Agent says "(feed poller)" alone.
    std::string Contact;
    /// How the bodies are read. Lenient by default: a poller meets the feeds
    /// the world writes and wants what can be read of them.
    TReadMode ReadMode = rmLenient;
    /// The formats a body may be in: every one by default (RSS, RSS 1.0, Atom,
    /// JSON Feed), each loaded into the one model.
    TAcceptedFormats AcceptedFormats = afAll;
    /// Keeps the extensions of each loaded feed (TCorvane::SetKeepExtensions).
    bool KeepExtensions = false;
    /// The time, for the schedule; the system clock by default.
    std::function<TPollTime()> Clock;
    /// Numbers in [0, 1) for the jitter of the back-off; a generator seeded
    /// from the system by default.
    std::function<double()> Random;
};

/// What a poll of one feed came to.
enum TPollOutcome {
    poLoaded,      ///< a body loaded: Feed is set, NewItems lists the new items
    poNotModified, ///< a 304, or a body the same as the last one
    poFailed,      ///< no feed: an error status, a failed transfer, a body that did not load
    poGone,        ///< a 410: the feed is never polled again
};

/// One feed's result, handed to the callback of RunDue. Everything it points
/// to lives until the callback returns.
struct CORVANE_FETCH_EXPORT TPollResult {
    /// What came of the poll.
    TPollOutcome Outcome = poFailed;
    /// The feed's state after this poll, as it is stored once the callback
    /// returns.
    const TFeedState* State = nullptr;
    /// The loaded feed (poLoaded), else null. The callback may change it.
    TCorvane* Feed = nullptr;
    /// The positions in Feed->Items() of the items not seen before, in the
    /// feed's order. Every item is new on the first load of a feed.
    std::vector<std::size_t> NewItems;
    /// The HTTP status of the answer; 0 when none arrived.
    long Status = 0;
    ///@{
    /// Of poFailed and poGone: the exception's class (EFetchError, or the
    /// load's own) and message.
    std::string ErrorClass;
    std::string Error;
    ///@}
};

/// Called once for each feed polled, on the thread that runs the round.
using TPollCallback = std::function<void(const TPollResult&)>;

/// What one round did.
struct CORVANE_FETCH_EXPORT TPollRound {
    std::size_t Polled = 0;      ///< results handed to the callback
    std::size_t Loaded = 0;      ///< of them poLoaded
    std::size_t NotModified = 0; ///< poNotModified
    std::size_t Failed = 0;      ///< poFailed
    std::size_t Gone = 0;        ///< poGone
    std::size_t NewItems = 0;    ///< over all feeds
    bool Stopped = false;        ///< Stop() ended it early
};

/// Polls many feeds, each when it is due, over one libcurl multi handle.
///
/// Rules, with the defaults of TPollerOptions and TScheduleOptions:
/// - At most 64 transfers in flight, at most 2 per host; HTTP/2 multiplexing
///   where the server offers it; connections kept from one request to the
///   next of the same server.
/// - Every request sends the feed's validators (If-None-Match,
///   If-Modified-Since), an identifying User-Agent and Accept naming the
///   feed media types, and accepts gzip, brotli and the other codings
///   libcurl decodes.
/// - A 304, or a body whose hash equals the last one's (with or without
///   validators), is "not modified" and is not loaded again.
/// - A body that loads hands the feed over with its new items marked: an
///   item is known by its guid, else its link, else its title and date.
/// - After a success the next poll is due after the largest of the feed's
///   interval, its `ttl`, Cache-Control max-age and Expires, kept between
///   15 minutes and 24 hours. The interval starts at 15 minutes, halves after
///   a poll that brought new items and grows by half after one that did not.
/// - After the n-th failure in a row (an error status, a failed or timed-out
///   transfer, a body that does not load) the next poll waits 15 minutes *
///   2^(n-1), plus up to a quarter of it at random, at least the Retry-After
///   of a 429 or 503, at most 24 hours.
/// - A 410 Gone stops polling the feed for good (it stays in the store).
/// - A chain of redirects that are all 301 or 308 moves the feed: MovedTo is
///   polled from then on. A 302 or 307 anywhere in the chain moves nothing.
/// - No feed is asked more than once per minimum interval unless the caller
///   forces a round (RunAll).
/// - One poller is used from one thread at a time (Stop() aside); with
///   LoadThreads the bodies load on threads of its own, the callback and the
///   store are still called on the thread of the round.
/// - A result is stored after its callback returns, one transaction each: a
///   process that dies in a round loses only the results in flight (and
///   those the store had yet to commit, TSQLitePollStore), whose feeds stay
///   due, so that a result may be handed over twice but never lost. A round
///   returns with every result stored (TPollStore::Flush).
class CORVANE_FETCH_EXPORT TPoller {
public:
    /// A poller whose state lives in memory for the poller's lifetime.
    explicit TPoller(TPollerOptions options = {});
    /// A poller whose state lives in `store`, which must outlive it.
    explicit TPoller(TPollStore& store, TPollerOptions options = {});
    ~TPoller();
    TPoller(const TPoller&) = delete;
    TPoller& operator=(const TPoller&) = delete;

    /// Adds a feed, due at once; false (and nothing changed) when it is known
    /// already. EFetchError "Cannot fetch `<url>`: not an http or https URL"
    /// for anything else.
    bool Add(const std::string& url);
    /// Forgets a feed; false when it was not known.
    bool Remove(const std::string& url);
    /// The state of a feed, as stored.
    std::optional<TFeedState> State(const std::string& url);
    /// When the earliest feed is due; none when no feed is left to poll.
    std::optional<TPollTime> NextPoll();
    /// The store the state lives in.
    TPollStore& Store() noexcept;

    /// Polls every feed that is due, hands each result to `onResult` and
    /// stores it; returns when all are done or Stop() was called. An exception
    /// out of `onResult` ends the round and reaches the caller; that feed's
    /// result is not stored.
    TPollRound RunDue(const TPollCallback& onResult);
    /// The same for every feed that is not gone, due or not: a forced round.
    /// The validators are still sent.
    TPollRound RunAll(const TPollCallback& onResult);

    /// Ends the running round as soon as libcurl returns, and makes every
    /// later one return at once. Transfers in flight are dropped unstored:
    /// their feeds stay due. Safe from another thread and from a signal
    /// handler.
    void Stop() noexcept;

private:
    struct TImpl;
    std::unique_ptr<TImpl> Impl_;
    std::atomic<bool> Stopping_{false};
};

} // namespace corvane
