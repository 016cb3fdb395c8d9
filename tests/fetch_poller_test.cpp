// The poller against a local server of a thousand feeds with scripted
// answers, under a clock the test moves: what each feed is handed over as,
// when it is due next and what the store keeps, round after round.
#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "support/LocalHttpServer.h"
#include "support/RawAnswer.h"
#include "support/TestSupport.h"
#include <corvane/fetch/FetchError.h>
#include <corvane/fetch/Poller.h>
#include <corvane/fetch/SQLitePollStore.h>

using namespace corvane;
using namespace corvane::test;
using namespace std::chrono_literals;
using std::chrono::seconds;

namespace {

constexpr int Feeds = 1000;

// What feed N answers, by N % 10 (feed 7 alone stalls; the other 7s declare
// a ttl).
enum TKind {
    kValidators,  // 200 with ETag, Last-Modified and max-age=3600; 304 when they match
    kTooMany,     // 429 Retry-After: 7200
    kUnavailable, // 503
    kMoved,       // 301 to /moved/N
    kFound,       // 302 to /temp/N
    kGone,        // 410
    kSlowBody,    // 200 in chunks that take a while
    kStallOrTTL,  // feed 7 never answers in time; the others carry <ttl>180</ttl>
    kUnchanged,   // 200, the same body each time, no validators
    kChanged,     // 200, one more item each version, no validators
};

TKind KindOf(int id) { return static_cast<TKind>(id % 10); }

std::string Body(int id, int items, bool ttl = false)
{
    std::string xml = "<?xml version=\"1.0\"?><rss version=\"2.0\"><channel><title>Feed " + std::to_string(id) +
                      "</title><link>http://example.org/" + std::to_string(id) + "</link><description>d</description>";
    if (ttl) xml += "<ttl>180</ttl>";
    for (int i = items - 1; i >= 0; --i)
        xml += "<item><title>Item " + std::to_string(i) + "</title><guid>urn:" + std::to_string(id) + ":" +
               std::to_string(i) + "</guid></item>";
    return xml + "</channel></rss>";
}

class TFeedServer {
public:
    TFeedServer()
    {
        httplib::Server& s = Server_.Routes();
        s.new_task_queue = [] { return new httplib::ThreadPool(48); };
        s.set_keep_alive_max_count(100000);
        s.set_tcp_nodelay(true);
        s.set_socket_options([this](socket_t fd) {
            const int yes = 1;
            ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
            Listening_ = fd;
        });
        s.Get(R"(/feed/(\d+))", [this](const httplib::Request& req, httplib::Response& res) { Answer(req, res); });
        s.Get(R"(/(moved|temp)/(\d+))", [this](const httplib::Request& req, httplib::Response& res) {
            const int id = std::stoi(req.matches[2]);
            ++(req.matches[1] == "moved" ? MovedHits_ : TempHits_)[static_cast<std::size_t>(id)];
            res.set_content(Body(id, 2), "application/rss+xml");
        });
        Server_.Start();
        // The burst of connections a round opens would overflow the library's
        // listen queue of 5, and libcurl tries a dropped one again only after
        // a second.
        ::listen(Listening_, 1024);
    }

    std::string URL(int id) const { return Server_.URL("/feed/" + std::to_string(id)); }
    std::string MovedURL(int id) const { return Server_.URL("/moved/" + std::to_string(id)); }
    int Hits(int id) const { return Hits_[static_cast<std::size_t>(id)]; }
    int MovedHits(int id) const { return MovedHits_[static_cast<std::size_t>(id)]; }
    int TempHits(int id) const { return TempHits_[static_cast<std::size_t>(id)]; }
    void SetVersion(int v) { Version_ = v; }
    std::string UserAgent()
    {
        const std::lock_guard lock(Mutex_);
        return UserAgent_;
    }
    std::string Accept()
    {
        const std::lock_guard lock(Mutex_);
        return Accept_;
    }
    std::string AcceptEncoding()
    {
        const std::lock_guard lock(Mutex_);
        return AcceptEncoding_;
    }

private:
    void Answer(const httplib::Request& req, httplib::Response& res)
    {
        const int id = std::stoi(req.matches[1]);
        ++Hits_[static_cast<std::size_t>(id)];
        {
            const std::lock_guard lock(Mutex_);
            UserAgent_ = req.get_header_value("User-Agent");
            Accept_ = req.get_header_value("Accept");
            AcceptEncoding_ = req.get_header_value("Accept-Encoding");
        }
        const std::string etag = "\"" + std::to_string(id) + "-1\"";
        switch (KindOf(id)) {
        case kValidators:
            if (req.get_header_value("If-None-Match") == etag) {
                res.status = 304;
            } else {
                res.set_header("ETag", etag);
                res.set_header("Last-Modified", "Mon, 21 Dec 2026 10:00:00 GMT");
                res.set_content(Body(id, 3), "application/rss+xml");
            }
            res.set_header("Cache-Control", "public, max-age=3600");
            return;
        case kTooMany:
            res.status = 429;
            res.set_header("Retry-After", "7200");
            return;
        case kUnavailable: res.status = 503; return;
        case kMoved: res.set_redirect("/moved/" + std::to_string(id), 301); return;
        case kFound: res.set_redirect("/temp/" + std::to_string(id), 302); return;
        case kGone: res.status = 410; return;
        case kSlowBody: {
            auto body = std::make_shared<std::string>(Body(id, 2));
            res.set_chunked_content_provider("application/rss+xml", [body](std::size_t offset, httplib::DataSink& sink) {
                if (offset >= body->size()) {
                    sink.done();
                    return true;
                }
                std::this_thread::sleep_for(10ms);
                const std::size_t n = std::min<std::size_t>(body->size() - offset, body->size() / 3 + 1);
                return sink.write(body->data() + offset, n);
            });
            return;
        }
        case kStallOrTTL:
            if (id == 7) Server_.Stall();
            res.set_content(Body(id, 1, true), "application/rss+xml");
            return;
        case kUnchanged: res.set_content(Body(id, 2), "text/xml"); return;
        case kChanged: res.set_content(Body(id, 1 + Version_), "text/xml"); return;
        }
    }

    TLocalHttpServer Server_;
    socket_t Listening_ = -1;
    std::array<std::atomic<int>, Feeds> Hits_{}, MovedHits_{}, TempHits_{};
    std::atomic<int> Version_{1};
    std::mutex Mutex_;
    std::string UserAgent_, Accept_, AcceptEncoding_;
};

struct TSeen {
    TPollOutcome Outcome;
    std::size_t NewItems;
    long Status;
    std::string Error;
};

class PollerRounds : public ::testing::Test {
protected:
    const TPollTime Start = TPollTime(seconds(1'800'000'000));
    TPollTime Now = Start;
    TempDir Dir;
    TFeedServer Server;

    TPollerOptions Options()
    {
        TPollerOptions o;
        o.Clock = [this] { return Now; };
        o.Random = [] { return 0.5; }; // jitter 1 + 0.25 * 0.5
        o.MaxPerHost = 32;             // every feed is on 127.0.0.1
        o.Fetch.Timeout = 400ms;
        o.Contact = "https://reader.example/bot";
        return o;
    }

    std::map<int, TSeen> Round(TPoller& poller, bool force = false)
    {
        std::map<int, TSeen> seen;
        const auto record = [&](const TPollResult& r) {
            const std::string& url = r.State->URL;
            const int id = std::stoi(url.substr(url.rfind('/') + 1));
            EXPECT_FALSE(seen.contains(id)) << url;
            seen[id] = {r.Outcome, r.NewItems.size(), r.Status, r.Error};
        };
        const TPollRound round = force ? poller.RunAll(record) : poller.RunDue(record);
        EXPECT_EQ(round.Polled, seen.size());
        return seen;
    }

    seconds Due(TPoller& poller, int id) { return poller.State(Server.URL(id))->NextPoll - Now; }
};

// 15 minutes * 2^(n-1) * (1 + 0.25 * 0.5), to the second below.
constexpr seconds Backoff(int failures) { return seconds(900 * (1 << (failures - 1)) * 9 / 8); }

TEST_F(PollerRounds, EveryAnswerSetsOutcomeStateAndNextPoll)
{
    TSQLitePollStore store(Dir.File("feeds.db"));
    TPoller poller(store, Options());
    for (int id = 0; id < Feeds; ++id) ASSERT_TRUE(poller.Add(Server.URL(id)));
    EXPECT_FALSE(poller.Add(Server.URL(0)));

    // Round 1: every feed is new and due.
    std::map<int, TSeen> r1 = Round(poller);
    ASSERT_EQ(r1.size(), static_cast<std::size_t>(Feeds));
    for (int id = 0; id < Feeds; ++id) {
        const TSeen& s = r1[id];
        const TFeedState st = *poller.State(Server.URL(id));
        SCOPED_TRACE("feed " + std::to_string(id) + ": " + s.Error);
        EXPECT_EQ(st.LastPoll, Start);
        switch (KindOf(id)) {
        case kValidators:
            EXPECT_EQ(s.Outcome, poLoaded);
            EXPECT_EQ(s.NewItems, 3u);
            EXPECT_EQ(st.ETag, "\"" + std::to_string(id) + "-1\"");
            EXPECT_EQ(st.LastModified, "Mon, 21 Dec 2026 10:00:00 GMT");
            EXPECT_EQ(Due(poller, id), 3600s); // max-age over the 15 minutes
            break;
        case kTooMany:
            EXPECT_EQ(s.Outcome, poFailed);
            EXPECT_EQ(s.Status, 429);
            EXPECT_EQ(st.Failures, 1);
            EXPECT_EQ(Due(poller, id), 7200s); // Retry-After over the back-off
            break;
        case kUnavailable:
            EXPECT_EQ(s.Outcome, poFailed);
            EXPECT_EQ(st.LastStatus, 503);
            EXPECT_EQ(st.LastError, "Cannot fetch " + Server.URL(id) + ": HTTP 503 Service Unavailable");
            EXPECT_EQ(Due(poller, id), Backoff(1));
            break;
        case kMoved:
            EXPECT_EQ(s.Outcome, poLoaded);
            EXPECT_EQ(st.MovedTo, Server.MovedURL(id));
            EXPECT_EQ(Due(poller, id), 900s);
            break;
        case kFound:
            EXPECT_EQ(s.Outcome, poLoaded);
            EXPECT_EQ(st.MovedTo, "");
            break;
        case kGone:
            EXPECT_EQ(s.Outcome, poGone);
            EXPECT_TRUE(st.Gone);
            break;
        case kSlowBody:
            EXPECT_EQ(s.Outcome, poLoaded);
            EXPECT_EQ(s.NewItems, 2u);
            break;
        case kStallOrTTL:
            if (id == 7) {
                EXPECT_EQ(s.Outcome, poFailed);
                EXPECT_EQ(s.Status, 0);
                EXPECT_EQ(st.LastError, "Cannot fetch " + Server.URL(id) + ": timed out after 0.4 s");
                EXPECT_EQ(Due(poller, id), Backoff(1));
            } else {
                EXPECT_EQ(s.Outcome, poLoaded);
                EXPECT_EQ(st.TTL, 10800s);
                EXPECT_EQ(Due(poller, id), 10800s);
            }
            break;
        case kUnchanged:
        case kChanged:
            EXPECT_EQ(s.Outcome, poLoaded);
            EXPECT_EQ(st.ETag, "");
            EXPECT_NE(st.BodyHash, 0u);
            EXPECT_EQ(Due(poller, id), 900s);
            break;
        }
    }
    EXPECT_EQ(Server.UserAgent(), "corvane/" CORVANE_VERSION_STRING " (feed poller; +https://reader.example/bot)");
    EXPECT_EQ(Server.Accept(), PollAccept);
    EXPECT_NE(Server.AcceptEncoding().find("gzip"), std::string::npos);
    EXPECT_NE(Server.AcceptEncoding().find("br"), std::string::npos);

    // A second later nothing is due: no feed is asked twice per 15 minutes.
    Now = Start + 1s;
    EXPECT_TRUE(Round(poller).empty());

    // An hour on, with feed 9 and its kind bringing one item more.
    Server.SetVersion(2);
    Now = Start + 3600s;
    std::map<int, TSeen> r2 = Round(poller);
    for (int id = 0; id < Feeds; ++id) {
        SCOPED_TRACE("feed " + std::to_string(id));
        const TFeedState st = *poller.State(Server.URL(id));
        const bool polled = r2.contains(id);
        switch (KindOf(id)) {
        case kValidators:
            ASSERT_TRUE(polled);
            EXPECT_EQ(r2[id].Outcome, poNotModified);
            EXPECT_EQ(r2[id].Status, 304);
            EXPECT_EQ(st.ETag, "\"" + std::to_string(id) + "-1\""); // kept through the 304
            EXPECT_EQ(Due(poller, id), 3600s);
            break;
        case kTooMany: EXPECT_FALSE(polled); break;
        case kUnavailable:
            ASSERT_TRUE(polled);
            EXPECT_EQ(st.Failures, 2);
            EXPECT_EQ(Due(poller, id), Backoff(2));
            break;
        case kMoved:
            ASSERT_TRUE(polled);
            EXPECT_EQ(r2[id].Outcome, poNotModified); // the same body, now from its new home
            EXPECT_EQ(Server.Hits(id), 1);
            EXPECT_EQ(Server.MovedHits(id), 2);
            break;
        case kFound:
            EXPECT_EQ(Server.Hits(id), 2);
            EXPECT_EQ(Server.TempHits(id), 2);
            break;
        case kGone:
            EXPECT_FALSE(polled);
            EXPECT_EQ(Server.Hits(id), 1);
            break;
        case kSlowBody: EXPECT_EQ(r2[id].Outcome, poNotModified); break;
        case kStallOrTTL:
            EXPECT_EQ(polled, id == 7);
            EXPECT_EQ(st.Failures, id == 7 ? 2 : 0);
            break;
        case kUnchanged:
            ASSERT_TRUE(polled);
            EXPECT_EQ(r2[id].Outcome, poNotModified);
            EXPECT_EQ(Due(poller, id), 1350s); // quiet: 15 minutes * 1.5
            break;
        case kChanged:
            ASSERT_TRUE(polled);
            EXPECT_EQ(r2[id].Outcome, poLoaded);
            EXPECT_EQ(r2[id].NewItems, 1u);
            EXPECT_EQ(Due(poller, id), 900s); // posting: kept at the minimum
            break;
        }
    }

    // A forced round asks every feed that is not gone, still with validators.
    Now = Start + 3601s;
    std::map<int, TSeen> r3 = Round(poller, true);
    EXPECT_EQ(r3.size(), static_cast<std::size_t>(Feeds - Feeds / 10));
    EXPECT_EQ(r3[10].Outcome, poNotModified);
    EXPECT_EQ(r3[11].Status, 429);

    // What the store holds is what the poller saw, for another process too.
    TSQLitePollStore reopened(Dir.File("feeds.db"));
    std::size_t count = 0;
    reopened.ForEach([&](const TFeedState& f) {
        ++count;
        const TFeedState st = *poller.State(f.URL);
        EXPECT_EQ(f.NextPoll, st.NextPoll);
        EXPECT_EQ(f.ETag, st.ETag);
        EXPECT_EQ(f.SeenItems, st.SeenItems);
        EXPECT_EQ(f.MovedTo, st.MovedTo);
        EXPECT_EQ(f.Failures, st.Failures);
        EXPECT_EQ(f.Gone, st.Gone);
    });
    EXPECT_EQ(count, static_cast<std::size_t>(Feeds));
    // The earliest: feeds that were quiet once since their first poll.
    EXPECT_EQ(reopened.NextPoll(), Now + 1350s);
}

} // namespace

namespace {

// A server whose answers take a moment, counting how many are in progress.
// With a peak to wait for, the first answers are held until that many are in
// progress at once (or for 10 s at most), so that a loaded machine that is
// slow to send the requests still shows the peak the client allows.
class TCountingServer {
public:
    explicit TCountingServer(int awaitedPeak = 0) : AwaitedPeak_(awaitedPeak)
    {
        Server_.Routes().new_task_queue = [] { return new httplib::ThreadPool(16); };
        Server_.Routes().set_tcp_nodelay(true);
        Server_.Routes().Get(R"(/f/(\d+))", [this](const httplib::Request& req, httplib::Response& res) {
            const int now = ++InFlight_;
            for (int seen = Peak_; now > seen && !Peak_.compare_exchange_weak(seen, now);) {}
            {
                std::unique_lock lock(Mutex_);
                if (Peak_ >= AwaitedPeak_) Reached_.notify_all();
                Reached_.wait_for(lock, 10s, [this] { return Peak_ >= AwaitedPeak_; });
            }
            std::this_thread::sleep_for(20ms);
            --InFlight_;
            res.set_content(Body(std::stoi(req.matches[1]), 1), "application/rss+xml");
        });
        Server_.Start();
    }
    // The same server under two host names.
    std::string URL(int id, bool otherHost = false) const
    {
        return "http://" + std::string(otherHost ? "localhost" : "127.0.0.1") + ":" + std::to_string(Server_.Port()) +
               "/f/" + std::to_string(id);
    }
    int Peak() const { return Peak_; }

private:
    const int AwaitedPeak_;
    std::atomic<int> InFlight_{0}, Peak_{0};
    std::mutex Mutex_;
    std::condition_variable Reached_;
    TLocalHttpServer Server_; // stopped first, while the handlers' members live
};

TEST(Poller, KeepsToItsLimitsInAllAndPerHost)
{
    TCountingServer server(3);
    TPollerOptions options;
    options.MaxTransfers = 3;
    options.MaxPerHost = 2;
    TPoller poller(options);
    for (int id = 0; id < 12; ++id) poller.Add(server.URL(id, id % 2 == 1));
    std::size_t loaded = 0;
    poller.RunDue([&](const TPollResult& r) { loaded += r.Outcome == poLoaded; });
    EXPECT_EQ(loaded, 12u);
    EXPECT_EQ(server.Peak(), 3);

    TCountingServer one(2);
    TPoller perHost(options);
    for (int id = 0; id < 8; ++id) perHost.Add(one.URL(id));
    perHost.RunDue([](const TPollResult&) {});
    EXPECT_EQ(one.Peak(), 2);
}

TEST(Poller, StopAndAFailingCallbackLeaveTheRestDue)
{
    TCountingServer server;
    TPoller poller;
    for (int id = 0; id < 10; ++id) poller.Add(server.URL(id));
    const auto unpolled = [&] {
        int count = 0;
        poller.Store().ForEach([&](const TFeedState& f) { count += f.LastPoll == TPollTime{}; });
        return count;
    };

    // The result whose callback fails is not stored: it comes again.
    EXPECT_THROW(poller.RunDue([](const TPollResult&) { throw std::runtime_error("full disk"); }), std::runtime_error);
    EXPECT_EQ(unpolled(), 10);

    const TPollRound round = poller.RunDue([&](const TPollResult&) { poller.Stop(); });
    EXPECT_TRUE(round.Stopped);
    EXPECT_GE(round.Polled, 1u);
    EXPECT_EQ(unpolled(), 10 - static_cast<int>(round.Polled));
    EXPECT_GT(unpolled(), 0);
    EXPECT_EQ(poller.RunDue([](const TPollResult&) {}).Polled, 0u); // stopped for good
}

// One transfer at a time, so that the second feed's transfer runs on the
// handle of the first: an answer whose first header line is folded reads
// nothing of the transfer before (the sanitizer build sees it).
TEST(Poller, AFoldedFirstHeaderAfterAnotherTransfer)
{
    TCountingServer server;
    const std::string body = Body(1, 1);
    TRawAnswer raw("HTTP/1.1 200 OK\r\n\tX-Folded: 1\r\nContent-Type: application/rss+xml\r\nContent-Length: " +
                   std::to_string(body.size()) + "\r\n\r\n" + body);
    TPollerOptions options;
    options.MaxTransfers = 1;
    TPoller poller(options);
    poller.Add(server.URL(0));
    EXPECT_EQ(poller.RunDue([](const TPollResult&) {}).Loaded, 1u);
    poller.Add(raw.URL());
    const TPollRound round = poller.RunDue([](const TPollResult& r) {
        if (r.Outcome == poLoaded) {
            EXPECT_EQ(r.Feed->Channel().Required().Title(), "Feed 1");
        }
    });
    EXPECT_EQ(round.Polled, 1u);
}

TEST(Poller, AddTakesHttpAndHttpsURLsOnly)
{
    TPoller poller;
    for (const char* url : {"file:///etc/passwd", "ftp://example.org/feed", "not a url", ""})
        EXPECT_EQ(MessageOf<EFetchError>([&] { poller.Add(url); }),
                  std::string("Cannot fetch ") + url + ": not an http or https URL");
    EXPECT_TRUE(poller.Add("HTTPS://Example.org/feed.xml"));
    EXPECT_TRUE(poller.Remove("HTTPS://Example.org/feed.xml"));
    EXPECT_FALSE(poller.Remove("HTTPS://Example.org/feed.xml"));
    EXPECT_FALSE(poller.NextPoll());
}

} // namespace

namespace {

// Bodies loaded on threads of their own give what the round's thread gives,
// their callbacks still on the round's thread; unchanged bodies too.
TEST(PollerThreads, LoadThreadsHandTheSameResultsToTheRoundsThread)
{
    TCountingServer server;
    for (const std::size_t threads : {std::size_t{0}, std::size_t{3}}) {
        TPollerOptions options;
        options.LoadThreads = threads;
        options.MaxPerHost = 8;
        TPoller poller(options);
        for (int id = 0; id < 40; ++id) poller.Add(server.URL(id));
        const std::thread::id round = std::this_thread::get_id();
        std::size_t items = 0;
        const TPollRound r = poller.RunDue([&](const TPollResult& result) {
            EXPECT_EQ(std::this_thread::get_id(), round);
            ASSERT_EQ(result.Outcome, poLoaded);
            EXPECT_EQ(result.Feed->Channel().Required().Title(), "Feed " + result.State->URL.substr(result.State->URL.rfind('/') + 1));
            items += result.NewItems.size();
        });
        EXPECT_EQ(r.Loaded, 40u) << threads << " load threads";
        EXPECT_EQ(items, 40u);
        EXPECT_EQ(poller.State(server.URL(5))->SeenItems.size(), 1u);

        // The same bodies again, without validators: told by their hash, never loaded.
        const TPollRound again = poller.RunAll([&](const TPollResult& result) {
            EXPECT_EQ(std::this_thread::get_id(), round);
            EXPECT_EQ(result.Outcome, poNotModified);
            EXPECT_EQ(result.Feed, nullptr);
        });
        EXPECT_EQ(again.NotModified, 40u) << threads << " load threads";
        EXPECT_EQ(poller.State(server.URL(5))->SeenItems.size(), 1u);
    }
}

} // namespace
