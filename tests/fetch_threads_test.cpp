// Separate components fetching from separate threads at once: libcurl's
// global set-up happens once under the first of them, and each transfer keeps
// to its own handle. Run it under ThreadSanitizer: scripts/test --tsan.
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "support/LocalHttpServer.h"
#include <corvane/fetch/Fetch.h>

using namespace corvane;
using namespace corvane::test;

TEST(FetchThreads, SeparateComponentsFetchAtOnce)
{
    // The server listens with a backlog of 5: more connections at once would
    // wait for the kernel's SYN retry (a second), not for the library.
    constexpr int Threads = 4;
    constexpr int Fetches = 50;
    TLocalHttpServer server;
    server.Routes().Get(R"(/feed/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
        const std::string name = req.matches[1].str();
        std::string xml = "<rss version=\"2.0\"><channel><title>Feed " + name +
                          "</title><link>http://example.org/</link><description>d</description>";
        for (int i = 0; i < 10; ++i) xml += "<item><title>Item</title></item>";
        res.set_header("ETag", "\"" + name + "\"");
        res.set_content(xml + "</channel></rss>", "application/rss+xml");
    });
    server.Start();

    std::vector<std::string> faults(Threads);
    std::vector<std::thread> threads;
    for (int t = 0; t < Threads; ++t)
        threads.emplace_back([&, t] {
            TCorvane feed;
            for (int i = 0; i < Fetches && faults[t].empty(); ++i) {
                const std::string name = std::to_string(t * Fetches + i);
                try {
                    const TFetchResult r = LoadFromURL(feed, server.URL("/feed/" + name));
                    if (feed.Channel().Required().Title() != "Feed " + name || feed.Items().Count() != 10 ||
                        r.ETag != "\"" + name + "\"")
                        faults[t] = "fetch " + name + " loaded " + feed.Channel().Required().Title();
                } catch (const Exception& e) {
                    faults[t] = e.what();
                }
            }
        });
    for (std::thread& t : threads) t.join();
    for (int t = 0; t < Threads; ++t) EXPECT_EQ(faults[t], "") << "thread " << t;
}
