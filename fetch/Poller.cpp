/*
 * Sets up what a polling round needs and hands it to poll::RunRound. Construction settles the
 * store, clock, random source and User-Agent once; RunDue and RunAll then differ only in the force
 * flag. Adding, removing and looking up feeds go straight to the store that the rounds use. Stop
 * touches nothing but an atomic flag, which each round receives by reference.
 */
#include <corvane/fetch/Poller.h>

#include <random>

#include <curl/curl.h>

#include <corvane/fetch/FetchConst.h>
#include <corvane/fetch/FetchError.h>
#include <corvane/fetch/PollRound.h>
#include <corvane/platform/Format.h>

namespace corvane {

namespace {

bool IsHttpURL(const std::string& url)
{
    CURLU* u = curl_url();
    if (u == nullptr) throw EFetchError(url, FetchMsg::OutOfMemory);
    char* scheme = nullptr;
    char* host = nullptr;
    const bool parsed = curl_url_set(u, CURLUPART_URL, url.c_str(), 0) == CURLUE_OK &&
                        curl_url_get(u, CURLUPART_SCHEME, &scheme, 0) == CURLUE_OK &&
                        curl_url_get(u, CURLUPART_HOST, &host, 0) == CURLUE_OK;
    // `parsed` must be tested first: after a failed parse `scheme` may still be null, and a
    // string_view cannot be built from null. The comparison also has to come before curl_free,
    // because the views point into libcurl's buffers.
    const bool http = parsed && (std::string_view(scheme) == "http" || std::string_view(scheme) == "https");
    curl_free(scheme);
    curl_free(host);
    curl_url_cleanup(u);
    return http;
}

} // namespace

TFetchOptions PollFetchOptions()
{
    TFetchOptions options;
    options.Accept = PollAccept;
    options.AcceptEncoding = "";
    options.ReuseConnections = true;
    return options;
}

struct TPoller::TImpl {
    // Set only when the caller passed no store; Store then points into it. A caller's store is not
    // owned.
    std::unique_ptr<TMemoryPollStore> OwnStore;
    TPollStore* Store = nullptr;
    TPollerOptions Options;
    TFetchOptions Fetch;
    std::function<double()> Random;
    std::unique_ptr<poll::TTransferPool> Pool;

    TImpl(TPollStore* store, TPollerOptions options) : Store(store),
                                                       Options(std::move(options))
    {
        if (Store == nullptr) {
            OwnStore = std::make_unique<TMemoryPollStore>();
            Store = OwnStore.get();
        }
        if (!Options.Clock)
            Options.Clock = [] { return std::chrono::time_point_cast<std::chrono::seconds>(std::chrono::system_clock::now()); };
        Random = Options.Random;
        if (!Random) {
            // std::function needs a copyable callable, so the engine sits behind a shared_ptr;
            // copies of Random then draw from one sequence instead of each repeating it.
            auto engine = std::make_shared<std::mt19937_64>(std::random_device{}());
            Random = [engine] { return std::uniform_real_distribution<double>(0.0, 1.0)(*engine); };
        }
        Fetch = Options.Fetch;
        // Appended to the private copy in Fetch, so Options.Fetch keeps the User-Agent as the
        // caller gave it.
        Fetch.UserAgent += Options.Contact.empty() ? std::string(PollMsg::UserAgentNote)
                                                   : Format(PollMsg::UserAgentContact, Options.Contact);
    }

    TPollRound Run(const TPollCallback& onResult, bool force, const std::atomic<bool>& stopping)
    {
        // Made on the first round and kept, so that later rounds find the connections of earlier
        // ones.
        if (!Pool) Pool = std::make_unique<poll::TTransferPool>(Options.MaxTransfers);
        const poll::TRoundSetup setup{*Store, Options, Fetch, Random, stopping, force};
        return poll::RunRound(*Pool, setup, onResult);
    }
};

TPoller::TPoller(TPollerOptions options) : Impl_(std::make_unique<TImpl>(nullptr, std::move(options))) {}

TPoller::TPoller(TPollStore& store, TPollerOptions options)
    : Impl_(std::make_unique<TImpl>(&store, std::move(options)))
{
}

TPoller::~TPoller() = default;

bool TPoller::Add(const std::string& url)
{
    // The check comes before the store is touched, so a refused URL leaves no state behind.
    if (!IsHttpURL(url)) throw EFetchError(url, PollMsg::NotHttpURL);
    if (Impl_->Store->Find(url)) return false;
    TFeedState state;
    state.URL = url;
    Impl_->Store->Save(state);
    return true;
}

bool TPoller::Remove(const std::string& url)
{
    return Impl_->Store->Remove(url);
}

std::optional<TFeedState> TPoller::State(const std::string& url)
{
    return Impl_->Store->Find(url);
}

std::optional<TPollTime> TPoller::NextPoll()
{
    return Impl_->Store->NextPoll();
}

TPollStore& TPoller::Store() noexcept
{
    return *Impl_->Store;
}

TPollRound TPoller::RunDue(const TPollCallback& onResult)
{
    return Impl_->Run(onResult, false, Stopping_);
}

TPollRound TPoller::RunAll(const TPollCallback& onResult)
{
    return Impl_->Run(onResult, true, Stopping_);
}

void TPoller::Stop() noexcept
{
    // No code here clears the flag, so a stopped poller stays stopped.
    Stopping_.store(true);
}

} // namespace corvane
