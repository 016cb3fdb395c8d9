// The cost of fetching over a bare libcurl fetch: a 10-item feed served by a
// local cpp-httplib server, fetched many times in a row by the bare fetch (a
// new handle with a URL and a write callback, nothing else), by the same with
// one handle kept for all fetches (each on a new connection, as the HTTP layer
// keeps the thread's handle), by the HTTP layer with all its limits, and by
// LoadFromURL, which also loads the model.
//
//   corvane_fetch_bench [--fetches N] [--rounds R]
//       prints per-fetch times and the ratios to the bare fetch; exits 1 when
//       LoadFromURL misses its target (1.1x), 2 on bad arguments.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include <curl/curl.h>
#include <httplib.h>

#include "Timing.h"
#include <corvane/component/Corvane.h>
#include <corvane/fetch/Fetch.h>
#include <corvane/fetch/HttpGet.h>

namespace {

using corvane::bench::SecondsSince;
using corvane::bench::Summarise;
using corvane::bench::TTiming;

constexpr double Target = 1.1;

std::string TenItemFeed()
{
    std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<rss version=\"2.0\"><channel>"
                      "<title>Bench</title><link>http://example.org/</link><description>Ten items</description>\n";
    for (int i = 0; i < 10; ++i)
        xml += "<item><title>Item " + std::to_string(i) + "</title><link>http://example.org/" + std::to_string(i) +
               "</link><description>The description of item " + std::to_string(i) +
               ", long enough to look like a real one &amp; a little more.</description>"
               "<pubDate>Mon, 21 Dec 2026 10:00:00 GMT</pubDate><guid>http://example.org/" +
               std::to_string(i) + "</guid></item>\n";
    return xml + "</channel></rss>\n";
}

std::size_t Append(char* data, std::size_t size, std::size_t count, void* user)
{
    static_cast<std::string*>(user)->append(data, size * count);
    return size * count;
}

std::size_t BareFetch(const std::string& url)
{
    std::string body;
    CURL* h = curl_easy_init();
    curl_easy_setopt(h, CURLOPT_URL, url.c_str());
    curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, &Append);
    curl_easy_setopt(h, CURLOPT_WRITEDATA, &body);
    const CURLcode code = curl_easy_perform(h);
    curl_easy_cleanup(h);
    if (code != CURLE_OK) {
        std::fprintf(stderr, "bare fetch failed: %s\n", curl_easy_strerror(code));
        std::exit(1);
    }
    return body.size();
}

// One handle for every fetch of the thread, each fetch on a connection of its own.
std::size_t BareFetchKeptHandle(const std::string& url)
{
    static CURL* const kept = curl_easy_init();
    std::string body;
    curl_easy_reset(kept);
    curl_easy_setopt(kept, CURLOPT_URL, url.c_str());
    curl_easy_setopt(kept, CURLOPT_FORBID_REUSE, 1L);
    curl_easy_setopt(kept, CURLOPT_WRITEFUNCTION, &Append);
    curl_easy_setopt(kept, CURLOPT_WRITEDATA, &body);
    const CURLcode code = curl_easy_perform(kept);
    if (code != CURLE_OK) {
        std::fprintf(stderr, "bare fetch failed: %s\n", curl_easy_strerror(code));
        std::exit(1);
    }
    return body.size();
}

struct TCase {
    const char* Name;
    std::function<std::size_t()> Fetch;
    std::vector<double> PerFetch;
};

} // namespace

int main(int argc, char** argv)
{
    int fetches = 1000, rounds = 3;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if ((arg == "--fetches" || arg == "--rounds") && i + 1 < argc) {
            (arg == "--fetches" ? fetches : rounds) = std::atoi(argv[++i]);
        } else {
            std::fprintf(stderr, "usage: corvane_fetch_bench [--fetches N] [--rounds R]\n");
            return 2;
        }
    }
    if (fetches <= 0 || rounds <= 0) return 2;

    httplib::Server server;
    const std::string feed = TenItemFeed();
    server.Get("/feed", [&feed](const httplib::Request&, httplib::Response& res) {
        res.set_content(feed, "application/rss+xml");
    });
    const int port = server.bind_to_any_port("127.0.0.1");
    std::thread serving([&server] { server.listen_after_bind(); });
    while (!server.is_running()) std::this_thread::yield();
    const std::string url = "http://127.0.0.1:" + std::to_string(port) + "/feed";

    curl_global_init(CURL_GLOBAL_DEFAULT);
    corvane::TCorvane component;
    std::vector<TCase> cases = {
        {"bare libcurl fetch", [&] { return BareFetch(url); }, {}},
        {"bare libcurl fetch, handle kept", [&] { return BareFetchKeptHandle(url); }, {}},
        {"HTTP layer (limits, headers)", [&] { return corvane::http::HttpGet(url, {}).Body.size(); }, {}},
        // One component for all fetches, as a poller keeps it.
        {"LoadFromURL (fetch and load)", [&] {
             const std::size_t bytes = corvane::LoadFromURL(component, url).Bytes;
             return component.Items().Count() == 10 ? bytes : 0;
         },
         {}},
    };
    // The cases take turns in blocks of a few fetches, so that the drift of a
    // shared machine hits all of them alike; the median block gives the figure.
    for (TCase& c : cases) c.Fetch(); // warm-up
    constexpr int Block = 50;
    for (int round = 0; round < rounds; ++round) {
        for (int done = 0; done < fetches; done += Block) {
            const int n = std::min(Block, fetches - done);
            for (TCase& c : cases) {
                const auto start = std::chrono::steady_clock::now();
                for (int i = 0; i < n; ++i)
                    if (c.Fetch() != feed.size()) {
                        std::fprintf(stderr, "%s: short body\n", c.Name);
                        return 1;
                    }
                c.PerFetch.push_back(SecondsSince(start) / n);
            }
        }
    }
    server.stop();
    serving.join();

    std::printf("%d fetches of a %zu-byte 10-item feed per case and round, %d rounds; per fetch, median "
                "(fastest .. slowest) of blocks of %d:\n",
                fetches, feed.size(), rounds, Block);
    const double bare = Summarise(cases[0].PerFetch).MedianSeconds;
    bool missed = false;
    for (const TCase& c : cases) {
        const TTiming t = Summarise(c.PerFetch);
        const double ratio = t.MedianSeconds / bare;
        std::printf("  %-32s %8.1f us  (%.1f .. %.1f)  %.3fx\n", c.Name, t.MedianSeconds * 1e6, t.MinSeconds * 1e6,
                    t.MaxSeconds * 1e6, ratio);
        if (&c == &cases.back()) {
            missed = ratio > Target;
            std::printf("target %.1fx: %s\n", Target, missed ? "MISS" : "PASS");
        }
    }
    curl_global_cleanup();
    return missed ? 1 : 0;
}
