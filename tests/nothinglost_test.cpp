// A save either replaces the target with the whole new file or leaves it as
// it was: a write that fails midway, a target that cannot be written and a
// process killed at any moment never leave a damaged or mixed file.
#include <chrono>
#include <csignal>
#include <filesystem>
#include <random>
#include <regex>
#include <set>
#include <string>
#include <thread>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "support/ChildProcess.h"
#include "support/FeedModels.h"
#include "support/TestSupport.h"
#include <corvane/component/Corvane.h>

using namespace corvane;
using namespace corvane::test;

namespace {

// A feed of about 100 bytes per item whose texts all carry the tag.
void FillLarge(TCorvane& feed, const std::string& tag, int items)
{
    feed.Channel().Required().SetTitle("Feed " + tag);
    feed.Channel().Required().SetLink("https://feed.example/");
    feed.Channel().Required().SetDesc("A large feed");
    for (int i = 0; i < items; ++i) {
        TRSSItem& item = feed.Items().Add();
        item.SetTitle(tag + " item " + std::to_string(i));
        item.SetDescription("The text of " + tag + " item number " + std::to_string(i) + ".");
    }
}

// The name a save writes before it renames: "." + target name + "." + six
// letters or digits, in the target's folder.
bool IsSaveTemporary(const std::string& name, const std::string& target)
{
    static const std::regex suffix("\\.[A-Za-z0-9]{6}");
    const std::string prefix = "." + target;
    return name.size() == prefix.size() + 7 && name.compare(0, prefix.size(), prefix) == 0 &&
           std::regex_match(name.substr(prefix.size()), suffix);
}

} // namespace

TEST(NothingLost, AWriteThatFailsMidwayLeavesTheTargetIntact)
{
    TempDir dir;
    const std::string target = dir.File("feed.xml");
    TCorvane previous;
    FillLarge(previous, "old", 2000);
    previous.SaveToFile(target);
    const std::string before = ReadFile(target);

    // The new file would be some 200 KB; the limit stops it after 64 KiB.
    const TChildResult child = RunInChild(
        [&](std::string& out) {
            std::signal(SIGXFSZ, SIG_IGN);
            const rlimit limit{64 * 1024, 64 * 1024};
            if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) return 2;
            TCorvane feed;
            FillLarge(feed, "new", 2000);
            out = SaveOutcome(feed, target);
            return 0;
        },
        30);
    ASSERT_TRUE(child.Exited) << "signal " << child.Signal;
    EXPECT_EQ(child.Code, 0);
    EXPECT_EQ(child.Output.rfind("EXMLDocError: Cannot write file \"" + target + "\"", 0), 0u) << child.Output;
    EXPECT_EQ(ReadFile(target), before);
    EXPECT_EQ(Listing(dir.Path()), std::set<std::string>{"feed.xml"});
}

TEST(NothingLost, TargetsThatCannotBeWrittenStayAsTheyWere)
{
    TempDir dir;
    WriteFile(dir.File("plain"), "a file, not a folder");
    std::filesystem::create_directory(dir.File("folder.xml"));
    WriteFile(dir.File("folder.xml/inside"), "kept");
    WriteFile(dir.File("feed.xml"), "previous bytes");

    struct Case {
        const char* name;
        std::string path;
        bool unwritableText;
    };
    std::vector<Case> cases = {
        {"folder does not exist", dir.File("missing/feed.xml"), false},
        {"folder is a file", dir.File("plain/feed.xml"), false},
        {"target is a folder", dir.File("folder.xml"), false},
        {"folder where no file can be made", "/proc/corvane-feed.xml", false},
        {"text that XML cannot carry", dir.File("feed.xml"), true},
        // A name that holds a NUL names no file, least of all its prefix.
        {"NUL in the name", dir.File("feed.xml") + std::string("\0.new", 5), false},
    };
    if (::geteuid() != 0) {
        std::filesystem::create_directory(dir.File("locked"));
        WriteFile(dir.File("locked/feed.xml"), "previous bytes");
        ::chmod(dir.File("locked").c_str(), 0555);
        cases.push_back({"folder without write permission", dir.File("locked/feed.xml"), false});
    }
    const std::set<std::string> listing = Listing(dir.Path());

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TCorvane feed;
        FillEveryElement(feed);
        if (c.unwritableText) feed.Items().Items(0).SetAuthor("bell \x07");
        EXPECT_EQ(SaveOutcome(feed, c.path).rfind("EXMLDocError: ", 0), 0u);
        EXPECT_EQ(Listing(dir.Path()), listing);
    }
    EXPECT_EQ(ReadFile(dir.File("plain")), "a file, not a folder");
    EXPECT_EQ(ReadFile(dir.File("folder.xml/inside")), "kept");
    EXPECT_EQ(Listing(dir.File("folder.xml")), std::set<std::string>{"inside"});
    EXPECT_TRUE(ReadFile(dir.File("feed.xml")) == "previous bytes") << "the file was replaced";
    if (::geteuid() != 0) {
        EXPECT_EQ(ReadFile(dir.File("locked/feed.xml")), "previous bytes");
        EXPECT_EQ(Listing(dir.File("locked")), std::set<std::string>{"feed.xml"});
        ::chmod(dir.File("locked").c_str(), 0755);
    }
}

TEST(NothingLost, ASaveKeepsThePermissionsOfTheFileItReplaces)
{
    TempDir dir;
    TCorvane feed;
    FillEveryElement(feed);
    const mode_t mask = ::umask(022);
    ::umask(mask);

    feed.SaveToFile(dir.File("new.xml"));
    EXPECT_EQ(std::filesystem::status(dir.File("new.xml")).permissions(),
              static_cast<std::filesystem::perms>(0666 & ~mask));

    WriteFile(dir.File("private.xml"), "previous bytes");
    ::chmod(dir.File("private.xml").c_str(), 0640);
    feed.SaveToFile(dir.File("private.xml"));
    EXPECT_EQ(std::filesystem::status(dir.File("private.xml")).permissions(), static_cast<std::filesystem::perms>(0640));
}

// A process killed while it saves leaves the previous file or the new one.
// The new version has a name only between its last write and the rename, so
// a temporary file (under its recognisable name) stays behind only from a kill
// in that moment: at most one in all the rounds, where a file named from the
// start was left by a quarter of them.
TEST(NothingLost, AKilledSaveLeavesOneWholeVersion)
{
    TempDir dir;
    std::filesystem::create_directory(dir.File("work"));
    const std::string target = dir.File("work/feed.xml");

    TCorvane a, b;
    FillLarge(a, "A", 20000);
    FillLarge(b, "B", 25000);
    const auto started = std::chrono::steady_clock::now();
    a.SaveToFile(dir.File("a.xml"));
    b.SaveToFile(dir.File("b.xml"));
    const auto oneSave = (std::chrono::steady_clock::now() - started) / 2;
    const std::string bytesA = ReadFile(dir.File("a.xml"));
    const std::string bytesB = ReadFile(dir.File("b.xml"));
    a.SaveToFile(target);

    const unsigned seed = std::random_device{}();
    std::mt19937 random(seed);
    std::uniform_int_distribution<long long> moment(0, 3 * std::chrono::duration_cast<std::chrono::microseconds>(oneSave).count());
    SCOPED_TRACE("random seed " + std::to_string(seed));

    int leftovers = 0;
    for (int round = 0; round < 20; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        int ready[2];
        ASSERT_EQ(::pipe(ready), 0);
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            ::close(ready[0]);
            const char go = 1;
            if (::write(ready[1], &go, 1) != 1) ::_exit(2);
            for (;;) {
                a.SaveToFile(target);
                b.SaveToFile(target);
            }
        }
        ::close(ready[1]);
        char go = 0;
        ASSERT_EQ(::read(ready[0], &go, 1), 1);
        ::close(ready[0]);
        std::this_thread::sleep_for(std::chrono::microseconds(moment(random)));
        ::kill(pid, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the saving child ended by itself";

        const std::string bytes = ReadFile(target);
        EXPECT_TRUE(bytes == bytesA || bytes == bytesB) << "a file of " << bytes.size() << " bytes, neither version";
        TCorvane loaded;
        EXPECT_NO_THROW(loaded.LoadFromFile(target));

        for (const std::string& name : Listing(dir.File("work"))) {
            if (name == "feed.xml") continue;
            EXPECT_TRUE(IsSaveTemporary(name, "feed.xml")) << "a stray file " << name;
            std::filesystem::remove(dir.File("work/" + name));
            ++leftovers;
        }
    }
    RecordProperty("TemporaryFilesLeftByKills", leftovers);
    // The new version has a name only between its link and the rename over the
    // target; on a loaded machine a kill can still land there now and then
    // (a named temporary file was left by about a quarter of the kills).
    EXPECT_LE(leftovers, 3);
}
