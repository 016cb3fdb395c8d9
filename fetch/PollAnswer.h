// What one answer does to a feed: the result handed to the poller's caller
// and the state stored after it. Knows nothing of libcurl.
#pragma once

#include <exception>
#include <functional>
#include <memory>

#include <corvane/fetch/HttpGet.h>
#include <corvane/fetch/Poller.h>

namespace corvane::poll {

// What the answers of a round share.
struct TAnswerRules {
    const TPollerOptions& Options;
    TPollTime Now;
    std::function<double()>& Random;
};

// The load of one body: everything it needs is its own, so that it may run
// on another thread than the round's, beside the transfers.
struct TBodyLoad {
    // In: the body, how to read it, and the feed's last body and items.
    std::string Body;
    std::string ContentType;
    TReadMode ReadMode = rmLenient;
    TAcceptedFormats AcceptedFormats = afAll;
    bool KeepExtensions = false;
    std::uint64_t LastHash = 0;
    std::vector<std::uint64_t> SeenItems;
    // A component of an earlier result to load into, or null for a new one:
    // its old model is then freed by the thread that loads.
    std::unique_ptr<TCorvane> Reuse;
    // Out: the same body as last time (nothing loaded), or the loaded feed
    // with its new items and the items seen now, or the load's failure.
    std::uint64_t Hash = 0;
    bool Unchanged = false;
    std::unique_ptr<TCorvane> Feed;
    std::vector<std::size_t> NewItems;
    std::string ErrorClass, Error;

    // Hashes the body and tells whether it is the last one; Run does it
    // first when it was not done.
    void HashBody() noexcept;
    void Run();
};

// The load an answer with a body needs, or null for one without (a 304, a
// failure).
std::unique_ptr<TBodyLoad> LoadFor(const TPollerOptions& options, TFeedState& state, http::THttpResponse* response);

// The result of one poll, with the state and the feed it points to.
struct TJudged {
    TFeedState State;
    std::unique_ptr<TCorvane> Feed;
    TPollResult Result;
};

// `judged.State` is the feed as it was stored; `response` the answer with
// `load` run on its body (when it had one), or `failure` the EFetchError (or
// other exception) its transfer ended with.
void JudgeAnswer(const TAnswerRules& rules, TJudged& judged, http::THttpResponse* response, TBodyLoad* load,
                 const std::exception_ptr& failure);

// Adds `result` to the round's counts.
void Count(TPollRound& round, const TPollResult& result);

} // namespace corvane::poll
