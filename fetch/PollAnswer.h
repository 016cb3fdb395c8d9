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

// The result of one poll, with the state and the feed it points to.
struct TJudged {
    TFeedState State;
    std::unique_ptr<TCorvane> Feed;
    TPollResult Result;
};

// `state` is the feed as it was stored; `response` the answer, or `failure`
// the EFetchError (or other exception) its transfer ended with.
void JudgeAnswer(const TAnswerRules& rules, TJudged& judged, http::THttpResponse* response,
                 const std::exception_ptr& failure);

// Adds `result` to the round's counts.
void Count(TPollRound& round, const TPollResult& result);

} // namespace corvane::poll
