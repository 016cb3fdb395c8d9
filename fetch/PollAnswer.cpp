/*
 * Turns the outcome of one transfer into a poll result and the feed state to store. LoadFor packs
 * an answer's body and the feed's remembered keys into a TBodyLoad, whose Run parses the body or
 * stops early when its hash matches the last one. JudgeAnswer then goes to Succeeded or Failed,
 * which update the state and schedule the next poll. LoadFor moves the seen keys out of the state
 * and Succeeded moves them back, so the state must not be stored in between.
 */
#include <corvane/fetch/PollAnswer.h>

#include <corvane/fetch/Fetch.h>
#include <corvane/fetch/FetchError.h>
#include <corvane/fetch/ItemKeys.h>

namespace corvane::poll {

namespace {

using std::chrono::seconds;

void Failed(const TAnswerRules& rules, TJudged& j, const std::string& errorClass, const std::string& message,
            long status, std::optional<seconds> retryAfter)
{
    TFeedState& s = j.State;
    j.Feed.reset();
    j.Result.Outcome = status == 410 ? poGone : poFailed;
    j.Result.ErrorClass = errorClass;
    j.Result.Error = message;
    s.LastError = message;
    // A 410 returns early, leaving the failure count and NextPoll as they were stored.
    if (status == 410) {
        s.Gone = true;
        return;
    }
    ++s.Failures;
    // Retry-After is the server's to ask on 429 and 503; elsewhere it is noise.
    if (status != 429 && status != 503) retryAfter.reset();
    // The count is already raised here, so a first failure asks for the delay of 1, not 0.
    s.NextPoll = rules.Now + DelayAfterFailure(rules.Options.Schedule, s.Failures, retryAfter, rules.Random());
}

void Succeeded(const TAnswerRules& rules, TJudged& j, const http::THttpResponse& response, TBodyLoad* load)
{
    TFeedState& s = j.State;
    const TFetchResult& r = response.Result;
    bool newItems = false;
    // Updated by a load, as they were otherwise.
    if (load != nullptr) s.SeenItems = std::move(load->SeenItems);
    if (load != nullptr && !load->Unchanged) {
        if (!load->Feed) {
            // Returning here keeps the old validators and body hash, so the next request does not
            // claim to hold a body that never loaded.
            Failed(rules, j, load->ErrorClass, load->Error, r.Status, std::nullopt);
            return;
        }
        const TRSSChannelOpt& channel = load->Feed->Channel().Optional();
        // Minutes to seconds, widened before the multiplication so that a large TTL cannot
        // overflow int: 60 becomes 3600.
        s.TTL = channel.TTLChanged() ? seconds(std::int64_t{channel.TTL()} * 60) : seconds(0);
        s.BodyHash = load->Hash;
        j.Result.NewItems = std::move(load->NewItems);
        newItems = !j.Result.NewItems.empty();
        j.Feed = std::move(load->Feed);
        j.Result.Feed = j.Feed.get();
    }
    // A 200 whose body hash matched has no feed either, and so counts as not modified.
    j.Result.Outcome = j.Feed ? poLoaded : poNotModified;
    // A 304 may send new validators; a 200 replaces them, absent ones too.
    if (!r.NotModified || !r.ETag.empty()) s.ETag = r.ETag;
    if (!r.NotModified || !r.LastModified.empty()) s.LastModified = r.LastModified;
    // A permanent redirect that ends at the feed's own URL clears an earlier move.
    if (r.PermanentRedirect && !r.URL.empty()) s.MovedTo = r.URL == s.URL ? std::string() : r.URL;
    s.Failures = 0;
    s.LastError.clear();
    s.Interval = AdaptInterval(rules.Options.Schedule, s.Interval, newItems);
    TPollHints hints;
    // Kept in the state, so a 304 or an unchanged body is still scheduled by the last loaded
    // feed's TTL.
    if (s.TTL > seconds(0)) hints.TTL = s.TTL;
    hints.MaxAge = r.MaxAge;
    hints.Expires = r.Expires;
    s.NextPoll = rules.Now + DelayAfterSuccess(rules.Options.Schedule, s.Interval, hints);
}

} // namespace

void TBodyLoad::HashBody() noexcept
{
    Hash = Hash64(Body);
    Unchanged = Hash == LastHash;
}

void TBodyLoad::Run()
{
    // Hash64 never returns 0, so 0 can mean "not hashed yet". This has to precede the load, which
    // moves Body away.
    if (Hash == 0) HashBody();
    if (Unchanged) return;
    std::unique_ptr<TCorvane> feed = Reuse ? std::move(Reuse) : std::make_unique<TCorvane>();
    feed->SetReadMode(ReadMode);
    feed->SetAcceptedFormats(AcceptedFormats);
    feed->SetKeepExtensions(KeepExtensions);
    try {
        LoadFromHTTPBody(*feed, std::move(Body), ContentType);
    } catch (const Exception& e) {
        ErrorClass = e.ClassName();
        Error = e.Message();
        return;
    }
    // Reached only after a successful load; a failed one hands the seen keys back untouched.
    NewItems = MarkNewItems(feed->Items(), SeenItems);
    Feed = std::move(feed);
}

std::unique_ptr<TBodyLoad> LoadFor(const TPollerOptions& options, TFeedState& state, http::THttpResponse* response)
{
    if (response == nullptr || response->Result.NotModified) return nullptr;
    auto load = std::make_unique<TBodyLoad>();
    load->Body = std::move(response->Body);
    load->ContentType = response->Result.ContentType;
    load->ReadMode = options.ReadMode;
    load->AcceptedFormats = options.AcceptedFormats;
    load->KeepExtensions = options.KeepExtensions;
    load->LastHash = state.BodyHash;
    load->SeenItems = std::move(state.SeenItems);
    return load;
}

void JudgeAnswer(const TAnswerRules& rules, TJudged& j, http::THttpResponse* response, TBodyLoad* load,
                 const std::exception_ptr& failure)
{
    j.State.LastPoll = rules.Now;
    j.Result = TPollResult{};
    // Points into `j` itself, so `j` must stay in place while the result is in use.
    j.Result.State = &j.State;
    if (response != nullptr) {
        j.State.LastStatus = response->Result.Status;
        j.Result.Status = response->Result.Status;
        Succeeded(rules, j, *response, load);
        return;
    }
    try {
        // Without a response, `failure` must hold an exception: rethrowing a null pointer is
        // undefined.
        std::rethrow_exception(failure);
    } catch (const EFetchError& e) {
        j.State.LastStatus = e.Status();
        j.Result.Status = e.Status();
        Failed(rules, j, e.ClassName(), e.Message(), e.Status(), e.RetryAfter());
    } catch (const Exception& e) {
        j.State.LastStatus = 0;
        Failed(rules, j, e.ClassName(), e.Message(), 0, std::nullopt);
    }
}

void Count(TPollRound& round, const TPollResult& result)
{
    ++round.Polled;
    switch (result.Outcome) {
    case poLoaded: ++round.Loaded; break;
    case poNotModified: ++round.NotModified; break;
    case poFailed: ++round.Failed; break;
    case poGone: ++round.Gone; break;
    }
    round.NewItems += result.NewItems.size();
}

} // namespace corvane::poll
