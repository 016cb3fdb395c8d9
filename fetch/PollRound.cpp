#include <corvane/fetch/PollRound.h>

#include <algorithm>
#include <deque>
#include <unordered_map>
#include <vector>

#include <curl/curl.h>

#include <corvane/fetch/FetchConst.h>
#include <corvane/fetch/FetchError.h>
#include <corvane/fetch/HttpGet.h>
#include <corvane/fetch/HttpText.h>
#include <corvane/fetch/PollAnswer.h>
#include <corvane/fetch/PollLoader.h>
#include <corvane/fetch/ThreadHandle.h>

namespace corvane::poll {

namespace {

struct TMultiCleanup {
    void operator()(CURLM* multi) const noexcept { curl_multi_cleanup(multi); }
};

bool IsPlainHostCharacter(char c) noexcept
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '-';
}

// The host of an http or https URL of the usual form, "scheme://host" then
// the end, a port, a path, a query or a fragment, with a host of letters,
// digits, dots and hyphens; "" for anything else (user names, IP
// literals, escapes, other letters), which libcurl's parser reads instead.
std::string_view PlainHostOf(std::string_view url) noexcept
{
    std::size_t start = 0;
    if (http::EqualsIgnoringCase(url.substr(0, 7), "http://")) start = 7;
    else if (http::EqualsIgnoringCase(url.substr(0, 8), "https://")) start = 8;
    else return {};
    std::size_t end = start;
    while (end < url.size() && IsPlainHostCharacter(url[end])) ++end;
    if (end == start || (end < url.size() && std::string_view(":/?#").find(url[end]) == std::string_view::npos))
        return {};
    return url.substr(start, end - start);
}

// The host name a URL names, in lower case; "" when it names none (its
// transfer then fails on its own). Asked of every feed of every round.
std::string HostOf(const std::string& url)
{
    if (const std::string_view plain = PlainHostOf(url); !plain.empty()) {
        std::string host(plain);
        for (char& c : host)
            if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        return host;
    }
    CURLU* u = curl_url();
    if (u == nullptr) return {};
    std::string host;
    char* part = nullptr;
    if (curl_url_set(u, CURLUPART_URL, url.c_str(), 0) == CURLUE_OK &&
        curl_url_get(u, CURLUPART_HOST, &part, 0) == CURLUE_OK) {
        host = part;
        curl_free(part);
    }
    curl_url_cleanup(u);
    for (char& c : host)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return host;
}

bool IsHttps(std::string_view url)
{
    return http::EqualsIgnoringCase(url.substr(0, 6), "https:");
}

// Each step of the loop waits at most this long for libcurl, so that Stop()
// is seen soon even while every transfer stalls.
constexpr int PollStepMs = 100;

} // namespace

struct TTransferPool::TImpl {
    std::unique_ptr<CURLM, TMultiCleanup> Multi;
    std::vector<http::TEasy> Idle;
};

TTransferPool::TTransferPool(std::size_t maxTransfers) : Impl_(std::make_unique<TImpl>())
{
    http::InitLibcurlOnce({});
    Impl_->Multi.reset(curl_multi_init());
    if (!Impl_->Multi) throw EFetchError({}, FetchMsg::NoHandle);
    CURLM* m = Impl_->Multi.get();
    curl_multi_setopt(m, CURLMOPT_PIPELINING, CURLPIPE_MULTIPLEX);
    // Idle connections kept for the next requests, one per transfer slot.
    curl_multi_setopt(m, CURLMOPT_MAXCONNECTS, static_cast<long>(std::max<std::size_t>(maxTransfers, 1)));
}

TTransferPool::~TTransferPool() = default;

namespace {

struct TSlot {
    http::TEasy Easy;
    http::THttpTransfer Transfer;
    TJudged Judged;
    std::string Host;
    http::THttpResponse Response; // while its body loads
};

class TRound {
public:
    TRound(TTransferPool::TImpl& pool, const TRoundSetup& setup, const TPollCallback& onResult)
        : Pool_(pool),
          Setup_(setup),
          OnResult_(onResult),
          MaxTransfers_(std::max<std::size_t>(setup.Options.MaxTransfers, 1)),
          MaxPerHost_(std::max<std::size_t>(setup.Options.MaxPerHost, 1)),
          Cutoff_(setup.Force ? TPollTime::max() : Now())
    {
        if (setup.Options.LoadThreads > 0)
            Loader_ = std::make_unique<TLoader>(setup.Options.LoadThreads, [this] { curl_multi_wakeup(Multi()); });
    }

    ~TRound()
    {
        // Loads and transfers still under way (Stop, an exception) are
        // dropped unjudged.
        Loader_.reset();
        for (auto& [easy, slot] : Running_) Release(*slot);
    }

    TPollRound Run()
    {
        while (!Setup_.Stopping.load()) {
            Start();
            if (Running_.empty() && Loading_.empty()) break;
            int running = 0;
            if (curl_multi_perform(Multi(), &running) != CURLM_OK) throw EFetchError({}, FetchMsg::OutOfMemory);
            int queued = 0;
            while (CURLMsg* msg = curl_multi_info_read(Multi(), &queued))
                if (msg->msg == CURLMSG_DONE) Finish(msg->easy_handle, msg->data.result);
            JudgeLoaded();
            if ((!Running_.empty() || !Loading_.empty()) && !Setup_.Stopping.load())
                curl_multi_poll(Multi(), nullptr, 0, PollStepMs, nullptr);
        }
        Setup_.Store.Flush();
        Round_.Stopped = Setup_.Stopping.load();
        return Round_;
    }

private:
    CURLM* Multi() const noexcept { return Pool_.Multi.get(); }
    TPollTime Now() const { return Setup_.Options.Clock(); }

    // Takes the next page of due feeds when the queue runs short; the queue
    // never holds more than a few pages, whatever the number of feeds.
    void Refill()
    {
        if (Exhausted_ || Waiting_ >= 4 * MaxTransfers_) return;
        if (Waiting_ >= MaxTransfers_ && !Ready_.empty()) return;
        const std::size_t page = std::max<std::size_t>(4 * MaxTransfers_, 64);
        std::vector<TFeedState> due = Setup_.Store.Due(Cutoff_, After_, page);
        if (due.size() < page) Exhausted_ = true;
        if (!due.empty()) After_ = due.back().URL;
        for (TFeedState& state : due) {
            std::string host = HostOf(state.FetchURL());
            THost& h = Hosts_[host];
            h.Queue.push_back(std::move(state));
            ++Waiting_;
            MarkReady(host, h);
        }
    }

    struct THost {
        std::deque<TFeedState> Queue;
        std::size_t Running = 0;
        bool Ready = false;
    };

    void MarkReady(const std::string& name, THost& h)
    {
        if (h.Ready || h.Queue.empty() || h.Running >= MaxPerHost_) return;
        h.Ready = true;
        Ready_.push_back(name);
    }

    void Start()
    {
        // Bodies waiting for their load count against the limit: memory
        // stays bounded by it however fast the transfers are.
        while (Running_.size() + Loading_.size() < MaxTransfers_) {
            Refill();
            if (Ready_.empty()) break;
            const std::string name = std::move(Ready_.front());
            Ready_.pop_front();
            THost& h = Hosts_[name];
            h.Ready = false;
            if (h.Queue.empty() || h.Running >= MaxPerHost_) continue;
            TFeedState state = std::move(h.Queue.front());
            h.Queue.pop_front();
            --Waiting_;
            ++h.Running;
            Launch(name, std::move(state));
            MarkReady(name, h);
        }
    }

    void Launch(const std::string& host, TFeedState state)
    {
        auto slot = std::make_unique<TSlot>();
        if (!Pool_.Idle.empty()) {
            slot->Easy = std::move(Pool_.Idle.back());
            Pool_.Idle.pop_back();
        } else {
            slot->Easy.reset(curl_easy_init());
            if (!slot->Easy) throw EFetchError(state.FetchURL(), FetchMsg::NoHandle);
        }
        slot->Host = host;
        slot->Judged.State = std::move(state);
        CURL* easy = slot->Easy.get();
        TFetchOptions fetch = Setup_.Fetch;
        fetch.ETag = slot->Judged.State.ETag;
        fetch.LastModified = slot->Judged.State.LastModified;
        try {
            slot->Transfer.Prepare(easy, slot->Judged.State.FetchURL(), fetch);
            // Over TLS, where ALPN tells at once whether the server speaks
            // HTTP/2, a second transfer to a server waits to learn whether
            // the first one's connection multiplexes rather than open another.
            // Plain http has no such answer until the first response is over.
            curl_easy_setopt(easy, CURLOPT_HTTP_VERSION, static_cast<long>(CURL_HTTP_VERSION_2TLS));
            if (IsHttps(slot->Judged.State.FetchURL())) curl_easy_setopt(easy, CURLOPT_PIPEWAIT, 1L);
        } catch (...) {
            // Validators that cannot be sent fail this feed alone.
            Judge(*slot, nullptr, nullptr, std::current_exception());
            Release(*slot);
            return;
        }
        if (curl_multi_add_handle(Multi(), easy) != CURLM_OK) throw EFetchError(slot->Judged.State.FetchURL(), FetchMsg::OutOfMemory);
        Running_.emplace(easy, std::move(slot));
    }

    void Finish(CURL* easy, CURLcode code)
    {
        const auto found = Running_.find(easy);
        if (found == Running_.end()) return;
        std::unique_ptr<TSlot> slot = std::move(found->second);
        Running_.erase(found);
        curl_multi_remove_handle(Multi(), easy);
        std::exception_ptr failure;
        http::THttpResponse response;
        try {
            response = slot->Transfer.Finish(code);
        } catch (...) {
            failure = std::current_exception();
        }
        Release(*slot);
        std::unique_ptr<TBodyLoad> load = LoadFor(Setup_.Options, slot->Judged.State, failure ? nullptr : &response);
        if (!load) {
            Judge(*slot, failure ? nullptr : &response, nullptr, failure);
            return;
        }
        // The hash of a body costs a small part of a hand-over to a load
        // thread: a body that is the same as last time is judged at once.
        load->HashBody();
        if (!Loader_ || load->Unchanged) {
            load->Run();
            Judge(*slot, &response, load.get(), nullptr);
            return;
        }
        slot->Response = std::move(response);
        const std::size_t ticket = ++Tickets_;
        Loader_->Push(ticket, std::move(load));
        Loading_.emplace(ticket, std::move(slot));
    }

    void JudgeLoaded()
    {
        if (!Loader_ || Loading_.empty()) return;
        for (auto& [ticket, load] : Loader_->TakeDone()) {
            const auto found = Loading_.find(ticket);
            std::unique_ptr<TSlot> slot = std::move(found->second);
            Loading_.erase(found);
            Judge(*slot, &slot->Response, load.get(), nullptr);
        }
    }

    // Hands the result over, then stores it: a result whose callback ran but
    // that was not stored is handed over again next time, never lost.
    void Judge(TSlot& slot, http::THttpResponse* response, TBodyLoad* load, const std::exception_ptr& failure)
    {
        const TAnswerRules rules{Setup_.Options, Now(), Setup_.Random};
        JudgeAnswer(rules, slot.Judged, response, load, failure);
        OnResult_(slot.Judged.Result);
        Setup_.Store.Save(slot.Judged.State);
        Count(Round_, slot.Judged.Result);
        if (Loader_ && slot.Judged.Feed) Loader_->Recycle(std::move(slot.Judged.Feed));
        slot.Judged.Feed.reset();
    }

    void Release(TSlot& slot)
    {
        if (slot.Easy) {
            curl_multi_remove_handle(Multi(), slot.Easy.get());
            if (http::HandlesMayBeKept()) {
                curl_easy_reset(slot.Easy.get());
                Pool_.Idle.push_back(std::move(slot.Easy));
            } else {
                slot.Easy.reset();
            }
        }
        THost& h = Hosts_[slot.Host];
        if (h.Running > 0) --h.Running;
        MarkReady(slot.Host, h);
    }

    TTransferPool::TImpl& Pool_;
    const TRoundSetup& Setup_;
    const TPollCallback& OnResult_;
    const std::size_t MaxTransfers_;
    const std::size_t MaxPerHost_;
    const TPollTime Cutoff_;
    std::string After_;
    bool Exhausted_ = false;
    std::size_t Waiting_ = 0;
    std::unordered_map<std::string, THost> Hosts_;
    std::deque<std::string> Ready_;
    std::unordered_map<CURL*, std::unique_ptr<TSlot>> Running_;
    std::unordered_map<std::size_t, std::unique_ptr<TSlot>> Loading_;
    std::size_t Tickets_ = 0;
    std::unique_ptr<TLoader> Loader_; // last: its threads wake the multi handle
    TPollRound Round_;
};

} // namespace

TPollRound RunRound(TTransferPool& pool, const TRoundSetup& setup, const TPollCallback& onResult)
{
    return TRound(pool.Impl(), setup, onResult).Run();
}

} // namespace corvane::poll
