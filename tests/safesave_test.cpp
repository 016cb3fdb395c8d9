// Saves that cannot be turned against the program that makes them: symbolic
// links followed only where the kernel would, a new version that nobody else
// can read before it has the file's permissions and that has no name until it
// is complete, names of any length a folder holds, and a folder sync that is
// checked. Faults of the system are made in forked children (SyscallFault.h).
#include <filesystem>
#include <set>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "support/ChildProcess.h"
#include "support/FeedModels.h"
#include "support/SyscallFault.h"
#include "support/TestSupport.h"
#include <corvane/component/Corvane.h>

using namespace corvane;
using namespace corvane::test;
namespace fs = std::filesystem;

namespace {

constexpr uid_t OtherUser = 65534;

void Fill(TCorvane& feed, const std::string& title)
{
    feed.Channel().Required().SetTitle(title);
    feed.Channel().Required().SetLink("https://feed.example/");
    feed.Channel().Required().SetDesc("d");
}

std::string SavedAs(const std::string& title)
{
    TempDir dir;
    TCorvane feed;
    Fill(feed, title);
    feed.SaveToFile(dir.File("f.xml"));
    return ReadFile(dir.File("f.xml"));
}

// The unnamed temporary file refused, as by a file system without it.
const TSyscallFault NoUnnamedFiles{SYS_openat, 2, O_TMPFILE, O_TMPFILE, EOPNOTSUPP};

} // namespace

TEST(SafeSave, LinksInSharedStickyFoldersAreFollowedOnlyAsTheKernelWould)
{
    if (::geteuid() != 0) GTEST_SKIP() << "giving a link to another user needs root";
    struct Case {
        const char* what;
        mode_t folderMode;
        uid_t folderOwner;
        uid_t linkOwner;
        bool followed;
    };
    const Case cases[] = {
        {"the caller's link in a shared sticky folder", 01777, 0, 0, true},
        {"another user's link in a shared sticky folder", 01777, 0, OtherUser, false},
        {"the folder owner's link in a shared sticky folder", 01777, OtherUser, OtherUser, true},
        {"another user's link in a shared folder that is not sticky", 0777, 0, OtherUser, true},
        {"another user's link in a sticky folder only its owner writes", 01755, 0, OtherUser, true},
    };
    TCorvane feed;
    Fill(feed, "new");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        WriteFile(dir.File("victim.xml"), "secret");
        fs::create_directory(dir.File("shared"));
        ASSERT_EQ(::chmod(dir.File("shared").c_str(), c.folderMode), 0);
        ASSERT_EQ(::chown(dir.File("shared").c_str(), c.folderOwner, c.folderOwner), 0);
        const std::string link = dir.File("shared/feed.xml");
        fs::create_symlink("../victim.xml", link);
        ASSERT_EQ(::lchown(link.c_str(), c.linkOwner, c.linkOwner), 0);

        const std::string outcome = SaveOutcome(feed, link);
        EXPECT_TRUE(fs::is_symlink(link));
        EXPECT_EQ(Listing(dir.File("shared")), std::set<std::string>{"feed.xml"});
        if (c.followed) {
            EXPECT_EQ(outcome, "");
            EXPECT_EQ(ReadFile(dir.File("victim.xml")), SavedAs("new"));
        } else {
            EXPECT_EQ(outcome, "EXMLDocError: Cannot write file \"" + link + "\": Symbolic link \"" + link +
                                   "\" in a sticky folder that others may write belongs to neither the caller nor the "
                                   "folder's owner, and is not followed");
            EXPECT_EQ(ReadFile(dir.File("victim.xml")), "secret");
        }
    }
}

TEST(SafeSave, LinksLeadToTheFileTheyName)
{
    TempDir dir;
    TCorvane feed;
    Fill(feed, "new");
    // A dangling link: the file it names is made, and the link stays.
    fs::create_symlink("made.xml", dir.File("dangling.xml"));
    EXPECT_EQ(SaveOutcome(feed, dir.File("dangling.xml")), "");
    EXPECT_TRUE(fs::is_symlink(dir.File("dangling.xml")));
    EXPECT_EQ(ReadFile(dir.File("made.xml")), SavedAs("new"));

    // A chain through another folder, each link relative to its own.
    fs::create_directory(dir.File("sub"));
    WriteFile(dir.File("sub/end.xml"), "old");
    fs::create_symlink("end.xml", dir.File("sub/middle.xml"));
    fs::create_symlink("sub/middle.xml", dir.File("start.xml"));
    EXPECT_EQ(SaveOutcome(feed, dir.File("start.xml")), "");
    EXPECT_EQ(ReadFile(dir.File("sub/end.xml")), SavedAs("new"));
    EXPECT_TRUE(fs::is_symlink(dir.File("sub/middle.xml")));

    fs::create_symlink("loop-b.xml", dir.File("loop-a.xml"));
    fs::create_symlink("loop-a.xml", dir.File("loop-b.xml"));
    EXPECT_EQ(SaveOutcome(feed, dir.File("loop-a.xml")),
              "EXMLDocError: Cannot write file \"" + dir.File("loop-a.xml") + "\": Too many levels of symbolic links");
    EXPECT_EQ(Listing(dir.Path()), (std::set<std::string>{"dangling.xml", "made.xml", "sub", "start.xml", "loop-a.xml",
                                                          "loop-b.xml"}));
}

// With the change of mode made to do nothing, the saved file shows the mode
// its new version was created with.
TEST(SafeSave, TheNewVersionOfAnExistingFileIsPrivateFromTheStart)
{
    for (bool unnamed : {true, false}) {
        SCOPED_TRACE(unnamed ? "unnamed temporary file" : "named temporary file");
        TempDir dir;
        WriteFile(dir.File("private.xml"), "old");
        ::chmod(dir.File("private.xml").c_str(), 0640);
        const TChildResult result = RunInChild(
            [&](std::string& text) {
                ::umask(022);
                const TSyscallFault noChmod{SYS_fchmod, -1, 0, 0, 0};
                if (!(unnamed ? InjectFaults({noChmod}) : InjectFaults({noChmod, NoUnnamedFiles}))) return 3;
                TCorvane feed;
                Fill(feed, "private");
                text = SaveOutcome(feed, dir.File("private.xml"));
                return text.empty() ? 0 : 1;
            },
            30);
        ASSERT_TRUE(result.Exited) << result.Signal;
        if (result.Code == 3) GTEST_SKIP() << "no seccomp filters here";
        EXPECT_EQ(result.Code, 0) << result.Output;
        EXPECT_EQ(ReadFile(dir.File("private.xml")), SavedAs("private"));
        EXPECT_EQ(fs::status(dir.File("private.xml")).permissions(), fs::perms(0600));
    }
}

TEST(SafeSave, NamesOfAnyLengthAFolderHoldsSave)
{
    const std::string longest = std::string(251, 'n') + ".xml";
    // Two-byte letters, so that a shortened temporary name must not cut one in half.
    std::string longestMultibyte;
    for (int i = 0; i < 125; ++i) longestMultibyte += "\xC3\xA9";
    longestMultibyte += "n.xml";
    for (bool unnamed : {true, false}) {
        for (const std::string& name : {longest, longestMultibyte}) {
            for (bool exists : {false, true}) {
                SCOPED_TRACE(std::string(unnamed ? "unnamed" : "named") + (exists ? ", replacing" : ", new") + ", " +
                             std::to_string(name.size()) + " bytes");
                TempDir dir;
                if (exists) WriteFile(dir.File(name), "old");
                const TChildResult result = RunInChild(
                    [&](std::string& text) {
                        if (!unnamed && !InjectFaults({NoUnnamedFiles})) return 3;
                        TCorvane feed;
                        Fill(feed, "long");
                        text = SaveOutcome(feed, dir.File(name));
                        return text.empty() ? 0 : 1;
                    },
                    30);
                ASSERT_TRUE(result.Exited) << result.Signal;
                if (result.Code == 3) GTEST_SKIP() << "no seccomp filters here";
                EXPECT_EQ(result.Code, 0) << result.Output;
                EXPECT_EQ(ReadFile(dir.File(name)), SavedAs("long"));
                EXPECT_EQ(Listing(dir.Path()), std::set<std::string>{name});
            }
        }
    }
}

TEST(SafeSave, AFailedSyncOfTheFolderIsReported)
{
    TempDir dir;
    WriteFile(dir.File("feed.xml"), "old");
    const TChildResult result = RunInChild(
        [&](std::string& text) {
            // The save opens the folder first: it gets the lowest free descriptor.
            const int folder = ::dup(0);
            ::close(folder);
            if (!InjectFaults({{SYS_fsync, 0, ~0u, static_cast<std::uint32_t>(folder), EIO}})) return 3;
            TCorvane feed;
            Fill(feed, "synced");
            text = SaveOutcome(feed, dir.File("feed.xml"));
            return 0;
        },
        30);
    ASSERT_TRUE(result.Exited) << result.Signal;
    if (result.Code == 3) GTEST_SKIP() << "no seccomp filters here";
    EXPECT_EQ(result.Output, "EXMLDocError: Cannot write file \"" + dir.File("feed.xml") + "\": Input/output error");
    // The file was replaced all the same; only its durability is in doubt.
    EXPECT_EQ(ReadFile(dir.File("feed.xml")), SavedAs("synced"));
    EXPECT_EQ(Listing(dir.Path()), std::set<std::string>{"feed.xml"});
}

// Without the syncs a save needs no fsync at all, and still replaces the file
// whole; by default a failing fsync fails the save.
TEST(SafeSave, SkipSyncSavesWithoutAnyFsync)
{
    for (const bool skip : {false, true}) {
        SCOPED_TRACE(skip);
        TempDir dir;
        WriteFile(dir.File("feed.xml"), "old");
        const TChildResult result = RunInChild(
            [&](std::string& text) {
                if (!InjectFaults({{SYS_fsync, -1, 0, 0, EIO}, {SYS_fdatasync, -1, 0, 0, EIO}})) return 3;
                TCorvane feed;
                feed.XMLFileOptions().SetSkipSync(skip);
                Fill(feed, "unsynced");
                text = SaveOutcome(feed, dir.File("feed.xml"));
                return 0;
            },
            30);
        ASSERT_TRUE(result.Exited) << result.Signal;
        if (result.Code == 3) GTEST_SKIP() << "no seccomp filters here";
        if (skip) {
            EXPECT_EQ(result.Output, "");
            EXPECT_EQ(ReadFile(dir.File("feed.xml")), SavedAs("unsynced"));
        } else {
            EXPECT_EQ(result.Output, "EXMLDocError: Cannot write file \"" + dir.File("feed.xml") + "\": Input/output error");
            EXPECT_EQ(ReadFile(dir.File("feed.xml")), "old");
        }
        EXPECT_EQ(Listing(dir.Path()), std::set<std::string>{"feed.xml"});
    }
}
