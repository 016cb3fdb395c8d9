// corvane poll against a local server: what it prints, and what a process
// killed in the middle of a round leaves in its store.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <fcntl.h>
#include <limits>
#include <map>
#include <random>
#include <set>
#include <spawn.h>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>

#include "support/LocalHttpServer.h"
#include "support/TestSupport.h"
#include "support/ToolRun.h"
#include <corvane/fetch/SQLitePollStore.h>

extern char** environ;

using namespace corvane;
using namespace corvane::test;
using namespace std::chrono_literals;

namespace {

constexpr int Feeds = 300;
constexpr int ItemsPerFeed = 5;

std::string Guid(int feed, int item) { return "urn:" + std::to_string(feed) + ":" + std::to_string(item); }

// With a cap, the answers past it stall until the server stops: a round
// cannot end, however fast the machine polls, until the cap is lifted.
class TFeeds {
public:
    TFeeds()
    {
        Server_.Routes().set_tcp_nodelay(true);
        // Room beside the stalled answers, two a killed run at most.
        Server_.Routes().new_task_queue = [] { return new httplib::ThreadPool(32); };
        Server_.Routes().Get(R"(/(\d+))", [this](const httplib::Request& req, httplib::Response& res) {
            if (++Answers_ > Cap_) {
                Server_.Stall();
                return;
            }
            const int id = std::stoi(req.matches[1]);
            std::this_thread::sleep_for(1ms); // a round takes long enough to be cut
            std::string xml = "<rss version=\"2.0\"><channel><title>F</title><link>http://e/</link><description>d</description>";
            for (int i = 0; i < ItemsPerFeed; ++i)
                xml += "<item><title>T" + std::to_string(i) + "</title><guid>" + Guid(id, i) +
                       "</guid><pubDate>Mon, 21 Dec 2026 10:00:00 +0100</pubDate>"
                       "<enclosure url=\"http://e/a.mp3\" length=\"12\" type=\"audio/mpeg\"/></item>";
            res.set_content(xml + "</channel></rss>", "application/rss+xml");
        });
        Server_.Start();
    }
    std::string URL(int id) const { return Server_.URL("/" + std::to_string(id)); }
    void CapAnswers(int cap) { Cap_ = cap; }

private:
    std::atomic<int> Answers_{0};
    std::atomic<int> Cap_{std::numeric_limits<int>::max()};
    TLocalHttpServer Server_; // stopped first, while the handler's members live
};

// Starts `corvane poll --db DB ARGS...` with standard output appended to `out`.
pid_t StartPoll(const std::string& db, const std::vector<std::string>& args, const std::string& out,
                const std::string& err)
{
    std::vector<std::string> argv = {CORVANE_TOOL, "poll", "--db", db};
    argv.insert(argv.end(), args.begin(), args.end());
    std::vector<char*> raw;
    for (std::string& a : argv) raw.push_back(a.data());
    raw.push_back(nullptr);
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, 1, out.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    posix_spawn_file_actions_addopen(&files, 2, err.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    pid_t pid = -1;
    const int rc = posix_spawn(&pid, raw[0], &files, nullptr, raw.data(), environ);
    posix_spawn_file_actions_destroy(&files);
    return rc == 0 ? pid : -1;
}

int Wait(pid_t pid)
{
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {}
    return status;
}

std::string IntegrityCheck(const std::string& db)
{
    sqlite3* handle = nullptr;
    std::string result = "cannot open";
    if (sqlite3_open_v2(db.c_str(), &handle, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_exec(
            handle, "PRAGMA integrity_check",
            [](void* to, int, char** values, char**) {
                *static_cast<std::string*>(to) = values[0] != nullptr ? values[0] : "";
                return 0;
            },
            &result, nullptr);
    }
    sqlite3_close(handle);
    return result;
}

// Every feed is either untouched or wholly polled; returns how many were.
int CheckWhole(const std::string& db)
{
    int polled = 0;
    TSQLitePollStore store(db);
    store.ForEach([&](const TFeedState& f) {
        SCOPED_TRACE(f.URL);
        if (f.LastPoll == TPollTime{}) {
            EXPECT_EQ(f.NextPoll, TPollTime{});
            EXPECT_TRUE(f.SeenItems.empty());
            EXPECT_EQ(f.BodyHash, 0u);
            return;
        }
        ++polled;
        EXPECT_EQ(f.LastStatus, 200);
        EXPECT_EQ(f.SeenItems.size(), static_cast<std::size_t>(ItemsPerFeed));
        EXPECT_NE(f.BodyHash, 0u);
        EXPECT_EQ(f.NextPoll - f.LastPoll, std::chrono::seconds(900));
    });
    return polled;
}

TEST(PollCommand, KilledMidRoundLeavesEveryResultWholeAndLosesNoItem)
{
    TFeeds server;
    TempDir dir;
    const std::string db = dir.File("feeds.db"), out = dir.File("out.jsonl"), err = dir.File("err.txt");
    std::string add = "poll --db " + db + " add";
    for (int id = 0; id < Feeds; ++id) add.append(" ").append(server.URL(id));
    ASSERT_EQ(RunTool(add).code, 0);

    // The last kill falls in the middle of a round, even where the runs
    // before it would have polled everything in their time.
    server.CapAnswers(Feeds - Feeds / 10);
    std::mt19937 random(7);
    int polledBefore = 0;
    for (int kill = 0; kill < 6; ++kill) {
        const pid_t pid = StartPoll(db, {"run", "--once"}, out, err);
        ASSERT_GT(pid, 0);
        std::this_thread::sleep_for(std::chrono::milliseconds(20 + random() % 60));
        ::kill(pid, SIGKILL);
        Wait(pid);
        ASSERT_EQ(IntegrityCheck(db), "ok") << "after kill " << kill;
        const int polled = CheckWhole(db);
        EXPECT_GE(polled, polledBefore);
        polledBefore = polled;
    }
    EXPECT_LT(polledBefore, Feeds) << "no kill fell in the middle of a round";

    // A last run polls what is left; every item of every feed was printed.
    server.CapAnswers(std::numeric_limits<int>::max());
    const int status = Wait(StartPoll(db, {"run", "--once"}, out, err));
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << ReadFile(err);
    EXPECT_EQ(CheckWhole(db), Feeds);
    std::set<std::string> printed;
    std::istringstream lines(ReadFile(out));
    for (std::string line; std::getline(lines, line);) {
        if (line.empty()) continue; // a line cut by the kill carries no item we count
        const nlohmann::json item = nlohmann::json::parse(line, nullptr, false);
        if (item.is_discarded()) continue;
        printed.insert(item["guid"].get<std::string>());
    }
    for (int id = 0; id < Feeds; ++id)
        for (int i = 0; i < ItemsPerFeed; ++i) EXPECT_TRUE(printed.contains(Guid(id, i))) << Guid(id, i);
}

TEST(PollCommand, RunPrintsItemsAndStopsCleanlyOnSigterm)
{
    TFeeds server;
    TempDir dir;
    const std::string db = dir.File("feeds.db"), out = dir.File("out.jsonl"), err = dir.File("err.txt");
    ASSERT_EQ(RunTool("poll --db " + db + " add " + server.URL(1) + " " + server.URL(2)).code, 0);

    const pid_t pid = StartPoll(db, {"run", "--contact", "mailto:ops@reader.example"}, out, err);
    ASSERT_GT(pid, 0);
    // The round is over once its summary is on standard error; the command
    // then sleeps until the next feed is due, 15 minutes on.
    for (int wait = 0; wait < 500 && ReadFile(err).find("polled") == std::string::npos; ++wait)
        std::this_thread::sleep_for(10ms);
    ::kill(pid, SIGTERM);
    const int status = Wait(pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << ReadFile(err);
    EXPECT_NE(ReadFile(err).find("corvane: poll: 2 polled, 2 loaded, 10 new items, 0 not modified, 0 failed, 0 gone; next poll "),
              std::string::npos)
        << ReadFile(err);
    // The two feeds' items may come in either order, each feed's in its own.
    std::istringstream lines(ReadFile(out));
    std::vector<nlohmann::json> items;
    for (std::string line; std::getline(lines, line);) items.push_back(nlohmann::json::parse(line));
    ASSERT_EQ(items.size(), 10u);
    const auto first = std::find_if(items.begin(), items.end(), [](const nlohmann::json& i) { return i["guid"] == "urn:1:0"; });
    ASSERT_NE(first, items.end());
    EXPECT_EQ(first[1]["guid"], "urn:1:1");
    EXPECT_EQ(*first,
              nlohmann::json::parse(R"({"feed":")" + server.URL(1) +
                                    R"(","guid":"urn:1:0","title":"T0","link":null,"date":"2026-12-21T09:00:00Z",)"
                                    R"("enclosure":{"url":"http://e/a.mp3","length":12,"type":"audio/mpeg"}})"));
    EXPECT_EQ(CheckWhole(db), 2);

    // Nothing is due again so soon, unless forced; a forced round of the same
    // bodies finds nothing new.
    ToolRun again = RunTool("poll --db " + db + " run --once");
    EXPECT_NE(again.err.find("0 polled"), std::string::npos) << again.err;
    again = RunTool("poll --db " + db + " run --once --force --concurrency 1");
    EXPECT_NE(again.err.find("2 polled, 0 loaded, 0 new items, 2 not modified"), std::string::npos) << again.err;
    EXPECT_EQ(again.out, "");

    const ToolRun list = RunTool("poll --db " + db + " list --json");
    const nlohmann::json feeds = nlohmann::json::parse(list.out);
    ASSERT_EQ(feeds.size(), 2u);
    EXPECT_EQ(feeds[0]["url"], server.URL(1));
    EXPECT_EQ(feeds[0]["lastStatus"], 200);
    EXPECT_EQ(feeds[0]["failures"], 0);
    EXPECT_TRUE(feeds[0]["etag"].is_null());
}

TEST(PollCommand, WrongUsageAndUnknownFeeds)
{
    TempDir dir;
    const std::string db = " --db " + dir.File("f.db") + " ";
    struct Case {
        std::string args;
        int code;
        std::string err;
    };
    const Case cases[] = {
        {"poll" + db + "add", 2, "corvane: poll: add needs at least one URL; see corvane --help\n"},
        {"poll" + db + "remove", 2, "corvane: poll: remove needs exactly one URL; see corvane --help\n"},
        {"poll" + db + "list http://x/", 2, "corvane: poll: list and run take no URL; see corvane --help\n"},
        {"poll" + db + "run --json", 2, "corvane: poll: --json is for list; see corvane --help\n"},
        {"poll" + db + "list --once", 2, "corvane: poll: --once, --force and --contact are for run; see corvane --help\n"},
        {"poll" + db + "add ftp://x/feed", 1, "corvane: EFetchError: Cannot fetch ftp://x/feed: not an http or https URL\n"},
        {"poll" + db + "remove http://x/", 1, "corvane: no feed http://x/ in " + dir.File("f.db") + "\n"},
    };
    for (const Case& c : cases) {
        const ToolRun run = RunTool(c.args);
        EXPECT_EQ(run.code, c.code) << c.args;
        EXPECT_EQ(run.err, c.err) << c.args;
    }
    EXPECT_EQ(RunTool("poll add http://x/").code, 2); // --db is required
}

} // namespace
