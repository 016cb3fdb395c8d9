// The poller against a bare libcurl multi loop: 10^4 feeds of 10 items each
// on a local cpp-httplib server, fetched with the same number of transfers
// in flight by the bare loop (a URL and a write callback per handle, handles
// reused, connections kept), by the same loop with the HTTP layer's requests,
// and polled by TPoller, which also sends its
// headers, judges each answer, loads each feed, tells its new items and
// stores its state, in memory and in a SQLite file. Then the peak memory of
// a poller in a fresh process, for growing numbers of feeds.
//
//   corvane_poll_bench [--feeds N] [--rounds R] [--concurrency C] [--load-threads T] [--only CASE]
//       prints feeds per second and the ratios to the bare loop; exits 1 when
//       the poller with its state in memory misses its target (0.8x), 2 on
//       bad arguments. --only runs that case alone (for a profiler), without
//       the peaks.
#include <sys/socket.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include <curl/curl.h>
#include <httplib.h>
#include <unistd.h>

#include "PeakMemory.h"
#include "Timing.h"
#include <corvane/fetch/HttpGet.h>
#include <corvane/fetch/Poller.h>
#include <corvane/fetch/SQLitePollStore.h>

namespace {

using corvane::bench::SecondsSince;
using corvane::bench::Summarise;

constexpr double Target = 0.8;

// CPU time of the calling thread: on a shared machine the wall clock of a
// round moves with the other work, its own CPU time far less.
double ThreadCpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

std::string TenItemFeed(const std::string& id)
{
    std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<rss version=\"2.0\"><channel>"
                      "<title>Bench " +
                      id + "</title><link>http://example.org/</link><description>Ten items</description>\n";
    for (int i = 0; i < 10; ++i)
        xml += "<item><title>Item " + std::to_string(i) + "</title><link>http://example.org/" + id + "/" +
               std::to_string(i) + "</link><description>The description of item " + std::to_string(i) +
               ", long enough to look like a real one &amp; a little more.</description>"
               "<pubDate>Mon, 21 Dec 2026 10:00:00 GMT</pubDate><guid>http://example.org/" +
               id + "/" +
               std::to_string(i) + "</guid></item>\n";
    return xml + "</channel></rss>\n";
}

class TServer {
public:
    explicit TServer(std::size_t threads)
    {
        Server_.new_task_queue = [threads] { return new httplib::ThreadPool(threads); };
        Server_.set_tcp_nodelay(true);
        Server_.set_keep_alive_max_count(1 << 30);
        Server_.set_socket_options([this](socket_t fd) {
            const int yes = 1;
            ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
            Listening_ = fd;
        });
        Server_.Get(R"(/f/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
            res.set_content(TenItemFeed(req.matches[1]), "application/rss+xml");
        });
        Port_ = Server_.bind_to_any_port("127.0.0.1");
        // The library's listen queue of 5 would drop the first burst of connections.
        ::listen(Listening_, 1024);
        Thread_ = std::thread([this] { Server_.listen_after_bind(); });
        while (!Server_.is_running()) std::this_thread::yield();
    }
    ~TServer()
    {
        Server_.stop();
        Thread_.join();
    }
    std::string URL(int id) const { return "http://127.0.0.1:" + std::to_string(Port_) + "/f/" + std::to_string(id); }

private:
    httplib::Server Server_;
    socket_t Listening_ = -1;
    int Port_ = 0;
    std::thread Thread_;
};

std::size_t Append(char* data, std::size_t size, std::size_t count, void* user)
{
    static_cast<std::string*>(user)->append(data, size * count);
    return size * count;
}

// Every URL once through one multi handle, `concurrency` at a time, each
// transfer on a slot of its own: `start` readies a slot's handle for a URL,
// `finish` returns the bytes of its body.
template <class TSlot, class TStart, class TFinish>
std::size_t MultiLoop(const std::vector<std::string>& urls, std::size_t concurrency, TStart start, TFinish finish)
{
    CURLM* multi = curl_multi_init();
    std::vector<std::unique_ptr<TSlot>> slots;
    std::vector<TSlot*> idle;
    for (std::size_t i = 0; i < concurrency; ++i) {
        slots.push_back(std::make_unique<TSlot>());
        slots.back()->Easy = curl_easy_init();
        idle.push_back(slots.back().get());
    }
    std::size_t next = 0, done = 0, bytes = 0;
    while (done < urls.size()) {
        while (!idle.empty() && next < urls.size()) {
            TSlot* s = idle.back();
            idle.pop_back();
            curl_easy_reset(s->Easy);
            start(*s, urls[next++]);
            curl_easy_setopt(s->Easy, CURLOPT_PRIVATE, s);
            curl_multi_add_handle(multi, s->Easy);
        }
        int running = 0;
        curl_multi_perform(multi, &running);
        int queued = 0;
        while (CURLMsg* m = curl_multi_info_read(multi, &queued)) {
            if (m->msg != CURLMSG_DONE) continue;
            TSlot* s = nullptr;
            curl_easy_getinfo(m->easy_handle, CURLINFO_PRIVATE, &s);
            curl_multi_remove_handle(multi, s->Easy);
            bytes += finish(*s, m->data.result);
            idle.push_back(s);
            ++done;
        }
        if (running > 0) curl_multi_poll(multi, nullptr, 0, 100, nullptr);
    }
    for (auto& s : slots) curl_easy_cleanup(s->Easy);
    curl_multi_cleanup(multi);
    return bytes;
}

// The floor: a URL and a write callback per handle.
std::size_t BareMultiLoop(const std::vector<std::string>& urls, std::size_t concurrency)
{
    struct TSlot {
        CURL* Easy = nullptr;
        std::string Body;
    };
    return MultiLoop<TSlot>(
        urls, concurrency,
        [](TSlot& s, const std::string& url) {
            s.Body.clear();
            curl_easy_setopt(s.Easy, CURLOPT_URL, url.c_str());
            curl_easy_setopt(s.Easy, CURLOPT_WRITEFUNCTION, &Append);
            curl_easy_setopt(s.Easy, CURLOPT_WRITEDATA, &s.Body);
        },
        [](TSlot& s, CURLcode code) {
            if (code != CURLE_OK) {
                std::fprintf(stderr, "bare fetch failed: %s\n", curl_easy_strerror(code));
                std::exit(1);
            }
            return s.Body.size();
        });
}

// The same loop with the poller's requests: every option, header and check
// of the HTTP layer, none of the poller's own work.
std::size_t HttpLayerLoop(const std::vector<std::string>& urls, std::size_t concurrency)
{
    struct TSlot {
        CURL* Easy = nullptr;
        corvane::http::THttpTransfer Transfer;
    };
    const corvane::TFetchOptions options = corvane::PollFetchOptions();
    return MultiLoop<TSlot>(
        urls, concurrency, [&](TSlot& s, const std::string& url) { s.Transfer.Prepare(s.Easy, url, options); },
        [](TSlot& s, CURLcode code) { return s.Transfer.Finish(code).Body.size(); });
}

std::size_t LoadThreads = corvane::TPollerOptions{}.LoadThreads;

corvane::TPollerOptions Options(std::size_t concurrency, std::size_t loadThreads)
{
    corvane::TPollerOptions o;
    o.LoadThreads = loadThreads;
    o.MaxTransfers = concurrency;
    o.MaxPerHost = concurrency; // one host serves every feed, as for the bare loop
    return o;
}

// The seconds and the CPU time of the round's thread of one timed run.
struct TRun {
    double Seconds = 0;
    double Cpu = 0;
};

template <class TBody>
TRun Timed(TBody body)
{
    const double cpu = ThreadCpuSeconds();
    const auto start = std::chrono::steady_clock::now();
    body();
    TRun run{SecondsSince(start), 0};
    run.Cpu = ThreadCpuSeconds() - cpu;
    return run;
}

// One timed round over every feed: every body loads (a feed's first poll),
// or with `unchanged` every body is the one the feed's last poll loaded, so
// that it is hashed and found the same, not loaded (a forced round of feeds
// that send no validators). Exits when a feed fails or brings the wrong
// number of new items.
TRun PollRound(corvane::TPollStore* store, const std::vector<std::string>& urls, std::size_t concurrency,
               bool unchanged = false, std::size_t loadThreads = LoadThreads)
{
    const corvane::TPollerOptions options = Options(concurrency, loadThreads);
    std::unique_ptr<corvane::TPoller> poller = store != nullptr ? std::make_unique<corvane::TPoller>(*store, options)
                                                                : std::make_unique<corvane::TPoller>(options);
    for (const std::string& url : urls) poller->Add(url);
    std::size_t items = 0, failed = 0;
    const auto check = [&](const corvane::TPollResult& r) {
        items += r.NewItems.size();
        const corvane::TPollOutcome expected = unchanged ? corvane::poNotModified : corvane::poLoaded;
        if (r.Outcome != expected && failed++ == 0)
            std::fprintf(stderr, "poll failed: outcome %d, %s\n", static_cast<int>(r.Outcome), r.Error.c_str());
    };
    if (unchanged) poller->RunDue([](const corvane::TPollResult&) {});
    const TRun run = Timed([&] { unchanged ? poller->RunAll(check) : poller->RunDue(check); });
    if (failed != 0 || items != (unchanged ? 0 : urls.size() * 10)) {
        std::fprintf(stderr, "poll round: %zu failed, %zu new items\n", failed, items);
        std::exit(1);
    }
    return run;
}

// A round of `feeds` feeds in this process, with the state in a SQLite file
// when `file` is not empty; prints its peak for the parent.
int PeakChild(int feeds, std::size_t concurrency, const std::string& file)
{
    TServer server(concurrency + 8);
    std::vector<std::string> urls;
    for (int i = 0; i < feeds; ++i) urls.push_back(server.URL(i));
    std::unique_ptr<corvane::TSQLitePollStore> store;
    if (!file.empty()) store = std::make_unique<corvane::TSQLitePollStore>(file);
    PollRound(store.get(), urls, concurrency);
    corvane::bench::ReportPeak(corvane::bench::PeakResidentBytes());
    return 0;
}

struct TCase {
    const char* Key; // for --only
    const char* Name;
    std::function<TRun(int round)> Run;
    bool Target = false;
};

} // namespace

int main(int argc, char** argv)
{
    int feeds = 10000, rounds = 5;
    std::size_t concurrency = 64;
    std::string only;
    if (const char* threads = std::getenv("CORVANE_POLL_LOAD_THREADS")) LoadThreads = std::strtoul(threads, nullptr, 10);
    if (argc == 6 && std::string(argv[1]) == "--peak") // --peak poll FEEDS CONCURRENCY FILE|-
        return PeakChild(std::atoi(argv[3]), std::strtoul(argv[4], nullptr, 10),
                         std::string(argv[5]) == "-" ? "" : argv[5]);
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--feeds" && i + 1 < argc) feeds = std::atoi(argv[++i]);
        else if (arg == "--rounds" && i + 1 < argc) rounds = std::atoi(argv[++i]);
        else if (arg == "--concurrency" && i + 1 < argc) concurrency = std::strtoul(argv[++i], nullptr, 10);
        else if (arg == "--load-threads" && i + 1 < argc) LoadThreads = std::strtoul(argv[++i], nullptr, 10);
        else if (arg == "--only" && i + 1 < argc) only = argv[++i];
        else {
            std::fprintf(stderr, "usage: corvane_poll_bench [--feeds N] [--rounds R] [--concurrency C] [--load-threads T] "
                                 "[--only bare|layer|memory|threaded|unchanged|sqlite]\n");
            return 2;
        }
    }
    if (feeds <= 0 || rounds <= 0 || concurrency == 0) return 2;

    curl_global_init(CURL_GLOBAL_DEFAULT);
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("corvane-poll-bench." + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    std::vector<TCase> cases;
    std::vector<std::vector<double>> seconds, cpuSeconds; // per case, per round
    {
        TServer server(concurrency + 8);
        std::vector<std::string> urls;
        for (int i = 0; i < feeds; ++i) urls.push_back(server.URL(i));
        const auto fetched = [](std::size_t bytes) {
            if (bytes == 0) std::exit(1);
        };
        cases.push_back({"bare", "bare libcurl multi loop",
                         [&](int) { return Timed([&] { fetched(BareMultiLoop(urls, concurrency)); }); }});
        cases.push_back({"layer", "the same with the HTTP layer",
                         [&](int) { return Timed([&] { fetched(HttpLayerLoop(urls, concurrency)); }); }});
        cases.push_back({"memory", "TPoller, state in memory", [&](int) { return PollRound(nullptr, urls, concurrency); },
                         true});
        if (LoadThreads == 0)
            cases.push_back({"threaded", "TPoller, in memory, a load thread",
                             [&](int) { return PollRound(nullptr, urls, concurrency, false, 1); }});
        cases.push_back({"unchanged", "TPoller, in memory, bodies unchanged",
                         [&](int) { return PollRound(nullptr, urls, concurrency, true); }});
        cases.push_back({"sqlite", "TPoller, state in a SQLite file", [&](int round) {
                             const std::string file = (dir / ("round" + std::to_string(round) + ".db")).string();
                             corvane::TSQLitePollStore store(file);
                             return PollRound(&store, urls, concurrency);
                         }});
        cases.push_back({"sqlite256", "TPoller, SQLite file, 256 saves queued", [&](int round) {
                             const std::string file = (dir / ("queued" + std::to_string(round) + ".db")).string();
                             corvane::TSQLitePollStore store(file, 256);
                             return PollRound(&store, urls, concurrency);
                         }});
        if (!only.empty()) {
            std::erase_if(cases, [&](const TCase& c) { return only != c.Key; });
            if (cases.empty()) return 2;
        }
        seconds.resize(cases.size());
        cpuSeconds.resize(cases.size());
        BareMultiLoop(urls, concurrency); // warm-up
        // In rotation, each round starting one case further, so that no case
        // always runs right after the same other one.
        for (int round = 0; round < rounds; ++round)
            for (std::size_t i = 0; i < cases.size(); ++i) {
                const std::size_t c = (i + static_cast<std::size_t>(round)) % cases.size();
                const TRun run = cases[c].Run(round);
                seconds[c].push_back(run.Seconds);
                cpuSeconds[c].push_back(run.Cpu);
            }
    }
    std::printf("%d feeds of 10 items, %zu transfers in flight, %zu load threads, %d rounds in rotation; feeds per "
                "second, median (slowest .. fastest), the median of the ratios of each round to the bare loop's, and "
                "the CPU time of the round's thread:\n",
                feeds, concurrency, LoadThreads, rounds);
    bool missed = false;
    const corvane::bench::TTiming floor = Summarise(seconds.front());
    const corvane::bench::TTiming floorCpu = Summarise(cpuSeconds.front());
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const TCase& c = cases[i];
        const auto t = Summarise(seconds[i]);
        const auto cpu = Summarise(cpuSeconds[i]);
        // Throughput: the floor's seconds over the case's.
        const double ratio = 1.0 / corvane::bench::RoundRatio(t, floor);
        std::printf("  %-38s %7.0f /s  (%.0f .. %.0f)  %.2fx   CPU %5.1f us/feed  %.2fx\n", c.Name,
                    feeds / t.MedianSeconds, feeds / t.MaxSeconds, feeds / t.MinSeconds, ratio,
                    cpu.MedianSeconds / feeds * 1e6, corvane::bench::RoundRatio(cpu, floorCpu));
        if (c.Target && std::string(cases.front().Key) == "bare") {
            missed = ratio < Target;
            std::printf("  target %.1fx: %s\n", Target, missed ? "MISS" : "PASS");
        }
    }
    if (only.empty()) {
        std::printf("peak resident memory of one round in a fresh process (%zu in flight):\n", concurrency);
        for (const int n : {1000, 10000, 100000}) {
            if (n > 10 * feeds) break;
            const std::string file = (dir / ("peak" + std::to_string(n) + ".db")).string();
            const long long inMemory = corvane::bench::PeakOfCaseInChild("poll", {std::to_string(n), std::to_string(concurrency), "-"});
            const long long inFile = corvane::bench::PeakOfCaseInChild("poll", {std::to_string(n), std::to_string(concurrency), file});
            std::printf("  %6d feeds: %6.1f MiB with the state in memory, %6.1f MiB in a SQLite file\n", n,
                        static_cast<double>(inMemory) / (1 << 20), static_cast<double>(inFile) / (1 << 20));
        }
    }
    std::filesystem::remove_all(dir);
    curl_global_cleanup();
    return missed ? 1 : 0;
}
