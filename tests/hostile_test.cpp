// Files from the internet are hostile: every one of these ends in one clear
// exception of the library or in a correct result, never in a crash, a hang,
// a runaway allocation or a read of anything but the named file.
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "support/ChildProcess.h"
#include "support/FeedModels.h"
#include "support/TestSupport.h"
#include <corvane/component/Corvane.h>

using namespace corvane;
using namespace corvane::test;

namespace {

// With these three children alone a channel loads, so a case that adds something hostile to them
// and fails must have failed over the addition.
const char* const Required = "<title>T</title><link>L</link><description>D</description>";

// The prolog lands between the XML declaration and the root, the one place where a document type
// or a style sheet instruction may stand. Nothing is escaped, so callers can pass broken markup on
// purpose. The declaration is 21 characters long, and the cases below that call substr(21) to
// strip or replace it depend on that length.
std::string Feed(const std::string& channelChildren, const std::string& prolog = "")
{
    return "<?xml version=\"1.0\"?>" + prolog + "<rss version=\"2.0\"><channel>" + channelChildren +
           "</channel></rss>";
}

// "" when the load succeeded, else "Class: message".
std::string LoadOutcome(TCorvane& feed, const std::string& path)
{
    // Only Exception and the classes derived from it become text. Anything else, such as a
    // std::bad_alloc, leaves this function, so it can't pass for an orderly refusal.
    try {
        feed.LoadFromFile(path);
        return "";
    } catch (const Exception& e) {
        return std::string(e.ClassName()) + ": " + e.Message();
    }
}

// The same for a document in memory.
std::string LoadTextOutcome(TCorvane& feed, const std::string& text)
{
    try {
        feed.LoadFromString(text);
        return "";
    } catch (const Exception& e) {
        return std::string(e.ClassName()) + ": " + e.Message();
    }
}

// "EDOMParseError: text" gives "EDOMParseError". Without a colon, find returns npos and the whole
// outcome comes back, so the "" of a successful load stays "" and never equals a class name.
std::string ClassOf(const std::string& outcome)
{
    return outcome.substr(0, outcome.find(':'));
}

std::string Repeat(const std::string& text, std::size_t times)
{
    std::string out;
    // The exact final size is reserved up front, so even a million copies are appended without the
    // buffer being moved.
    out.reserve(text.size() * times);
    for (std::size_t i = 0; i < times; ++i) out += text;
    return out;
}

// A feed whose channel has been loaded; a load that fails to parse must leave
// exactly this model in place.
struct TKeptFeed {
    TCorvane Feed;
    TRSSChannel* Channel = nullptr;

    TKeptFeed()
    {
        // Inside this struct the member Feed hides the function of the same name, hence the ::
        // before the call.
        Feed.LoadFromString(::Feed("<title>kept</title><link>L</link><description>D</description>"));
        // The address is taken only after the load, because it stands for the model that this load
        // left behind.
        Channel = &Feed.Channel();
    }
    // The address shows that the channel object wasn't exchanged, the title that it wasn't altered
    // in place. The stored pointer is dereferenced only once it equals the current channel's
    // address, so it is never followed into a model that has been replaced.
    bool Unchanged() const { return &Feed.Channel() == Channel && Channel->Required().Title() == "kept"; }
};

// A TCP port on the loopback that counts the connections made to it.
class TListener {
public:
    TListener()
    {
        // The socket doesn't block, so that Contacted can ask for a connection and get an answer
        // at once when there is none.
        Fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        // The zeroed structure leaves the port at 0, which makes the system choose a free one.
        // getsockname then writes the chosen port back into the same structure, so it has to come
        // after bind and before Port_ is read.
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (Fd_ < 0 || ::bind(Fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
            ::listen(Fd_, 16) != 0 || ::getsockname(Fd_, reinterpret_cast<sockaddr*>(&address), &length) != 0)
            throw std::runtime_error(std::string("cannot listen on the loopback: ") + std::strerror(errno));
        Port_ = ntohs(address.sin_port);
    }
    ~TListener() { ::close(Fd_); }
    std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(Port_) + "/" + path; }
    // Takes at most one waiting connection off the queue and tells whether there was one. The
    // system completes connections into the backlog by itself, so one made by a child that has
    // already ended is still found here.
    bool Contacted() const
    {
        const int client = ::accept4(Fd_, nullptr, nullptr, SOCK_CLOEXEC);
        if (client < 0) return false;
        ::close(client);
        return true;
    }

private:
    int Fd_ = -1;
    int Port_ = 0;
};

// The kept inputs live outside the fixtures folder, in one subfolder for each fuzz target; target
// is the name of that subfolder.
std::string KeptReproducers(const char* target)
{
    return std::string(CORVANE_FIXTURES) + "/../../fuzz/regressions/" + target;
}

std::vector<std::filesystem::path> FilesIn(const std::string& folder)
{
    std::vector<std::filesystem::path> files;
    // With an error code the iterator doesn't throw: a folder that is missing or can't be opened
    // yields an empty list, and the loops over it do nothing.
    std::error_code ignored;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ignored))
        if (entry.is_regular_file() && entry.path().filename().string()[0] != '.') files.push_back(entry.path());
    // The order of a directory listing is unspecified; sorting makes each run go through the files
    // in the same order.
    std::sort(files.begin(), files.end());
    return files;
}

} // namespace

TEST(Hostile, EntitiesAreNeverExpanded)
{
    TempDir dir;
    // One entity of 64 KiB named 20 000 times: a 1.3 GB text if it were expanded.
    const std::string quadratic =
        "<?xml version=\"1.0\"?><!DOCTYPE rss [<!ENTITY big \"" + std::string(65536, 'x') + "\">]>" +
        "<rss version=\"2.0\"><channel><title>" + Repeat("&big;", 20000) +
        "</title><link>L</link><description>D</description></channel></rss>";
    WriteFile(dir.File("quadratic.xml"), quadratic);
    WriteFile(dir.File("in-attribute.xml"),
              "<?xml version=\"1.0\"?><!DOCTYPE rss [<!ENTITY v \"2.0\">]><rss version=\"&v;\"><channel>" +
                  std::string(Required) + "</channel></rss>");
    WriteFile(dir.File("undeclared.xml"), Feed("<title>caf&eacute;</title><link>L</link><description>D</description>"));

    for (const std::string& path : {Fixture("hostile/billion-laughs.xml"), dir.File("quadratic.xml"),
                                    dir.File("in-attribute.xml"), dir.File("undeclared.xml")}) {
        SCOPED_TRACE(path);
        const auto size = static_cast<long>(std::filesystem::file_size(path));
        const TChildResult child = RunInChild(
            [&](std::string& out) {
                TCorvane feed;
                out = LoadOutcome(feed, path);
                return 0;
            },
            30);
        ASSERT_TRUE(child.Exited) << "signal " << child.Signal;
        EXPECT_EQ(ClassOf(child.Output), "EDOMParseError") << child.Output;
        EXPECT_LT(child.PeakGrowthKB, 64 * 1024 + 4 * size / 1024) << "KiB of peak memory for a file of " << size << " bytes";
    }

    // Declarations that nothing refers to are harmless: the document type is
    // skipped, and nothing of it reaches the model or the next save.
    TCorvane feed;
    ASSERT_EQ(LoadOutcome(feed, Fixture("hostile/dtd-unused.xml")), "");
    EXPECT_EQ(feed.Channel().Required().Title(), "Declared, never referenced");
    EXPECT_EQ(feed.Version(), "2.0");
    feed.SaveToFile(dir.File("saved.xml"));
    const std::string saved = ReadFile(dir.File("saved.xml"));
    EXPECT_EQ(saved.find("DOCTYPE"), std::string::npos);
    EXPECT_EQ(saved.find("injected"), std::string::npos);
}

// Memory that runs out, and the model's own size limits, fail a load with
// the library's EOutOfMemory in every mode: a caller that catches
// corvane::Exception is never ended by std::bad_alloc or std::length_error.
TEST(Hostile, MemoryAndSizeLimitsRaiseTheLibrarysOwnException)
{
    // A kept text or list longer than the model holds fails before a byte of it is read.
    TExtensionElements list;
    TExtensionElement& element = list.Add("urn:a", "x");
    static const char byte = 'x';
    EXPECT_EQ(MessageOf<EOutOfMemory>([&] { element.SetText(std::string_view(&byte, std::size_t{5} << 30)); }),
              "Extension text of 5368709120 bytes is longer than the 4 GiB a kept text may hold");
    EXPECT_THROW(list.Reserve(std::size_t{1} << 33), EOutOfMemory);

// AddressSanitizer and ThreadSanitizer reserve more address space than
// any such limit leaves.
#if !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
    // Under a limit of the address space, a million nested kept elements
    // need more than there is, wherever the load runs out.
    std::string text = "<rss version='2.0' xmlns:d='urn:deep'><channel><title>t</title><link>l</link><description>d</description>";
    for (int i = 0; i < 1000000; ++i) text += "<d:e>";
    for (int i = 0; i < 1000000; ++i) text += "</d:e>";
    text += "</channel></rss>";
    for (const TReadMode mode : {rmStrict, rmLenient}) {
        const TChildResult child = RunInChild(
            [&](std::string& out) {
                long pages = 0;
                if (std::FILE* statm = std::fopen("/proc/self/statm", "r")) {
                    if (std::fscanf(statm, "%ld", &pages) != 1) pages = 0;
                    std::fclose(statm);
                }
                const rlimit limit{static_cast<rlim_t>(pages * sysconf(_SC_PAGESIZE)) + (48u << 20), RLIM_INFINITY};
                if (pages == 0 || setrlimit(RLIMIT_AS, &limit) != 0) return 2;
                TCorvane feed;
                feed.SetKeepExtensions(true);
                feed.SetReadMode(mode);
                try {
                    feed.LoadFromString(text);
                    out = "loaded";
                } catch (const Exception& e) {
                    out = std::string(e.ClassName()) + ": " + e.Message() + " / " +
                          (feed.Findings().empty() ? "" : feed.Findings().back().Code);
                }
                return 0;
            },
            30);
        ASSERT_TRUE(child.Exited) << "signal " << child.Signal;
        EXPECT_EQ(child.Code, 0) << child.Output;
        EXPECT_EQ(child.Output, "EOutOfMemory: Out of memory / LoadFailed");
    }
#endif
}

TEST(Hostile, NothingOutsideTheFileIsReadOrFetched)
{
    TempDir dir;
    const std::string secretText = "corvane-secret-7f3a9";
    const std::string secret = dir.File("secret.txt");
    WriteFile(secret, "<title>" + secretText + "</title>");
    // Opening a FIFO that has no writer blocks: a loader that touches it hangs
    // until the child's alarm ends it.
    const std::string fifo = dir.File("secret.fifo");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0) << std::strerror(errno);
    TListener web;

    struct Case {
        const char* name;
        std::string prolog;
        std::string channel;
    };
    const std::string entityTitle = "<title>&ext;</title><link>L</link><description>D</description>";
    const std::vector<Case> cases = {
        {"general entity, local file", "<!DOCTYPE rss [<!ENTITY ext SYSTEM \"file://" + secret + "\">]>", entityTitle},
        {"general entity, relative name", "<!DOCTYPE rss [<!ENTITY ext SYSTEM \"secret.txt\">]>", entityTitle},
        {"general entity, FIFO", "<!DOCTYPE rss [<!ENTITY ext SYSTEM \"" + fifo + "\">]>", entityTitle},
        {"general entity, URL", "<!DOCTYPE rss [<!ENTITY ext SYSTEM \"" + web.Url("e") + "\">]>", entityTitle},
        {"public entity, URL", "<!DOCTYPE rss [<!ENTITY ext PUBLIC \"-//X//EN\" \"" + web.Url("p") + "\">]>", entityTitle},
        {"declared, not referenced", "<!DOCTYPE rss [<!ENTITY ext SYSTEM \"" + fifo + "\">]>", Required},
        {"parameter entity", "<!DOCTYPE rss [<!ENTITY % ext SYSTEM \"" + fifo + "\"> %ext;]>", Required},
        {"parameter entity, URL", "<!DOCTYPE rss [<!ENTITY % ext SYSTEM \"" + web.Url("pe") + "\"> %ext;]>", Required},
        {"external document type", "<!DOCTYPE rss SYSTEM \"" + fifo + "\">", Required},
        {"external document type, URL", "<!DOCTYPE rss PUBLIC \"-//X//EN\" \"" + web.Url("dtd") + "\">", Required},
        {"XInclude", "", std::string(Required) + "<xi:include xmlns:xi=\"http://www.w3.org/2001/XInclude\" href=\"" + secret + "\"/>"},
        {"style sheet", "<?xml-stylesheet type=\"text/xsl\" href=\"" + web.Url("s.xsl") + "\"?>", Required},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteFile(dir.File("feed.xml"), Feed(c.channel, c.prolog));
        const TChildResult child = RunInChild(
            [&](std::string& out) {
                TCorvane feed;
                out = LoadOutcome(feed, dir.File("feed.xml"));
                if (!out.empty()) return 0;
                feed.SaveToFile(dir.File("saved.xml"));
                out = ReadFile(dir.File("saved.xml"));
                return 1;
            },
            10);
        ASSERT_TRUE(child.Exited) << "the load did not end (signal " << child.Signal << "): it opened the FIFO";
        EXPECT_FALSE(web.Contacted()) << "the load connected to " << web.Url("");
        EXPECT_EQ(child.Output.find(secretText), std::string::npos) << child.Output;
        // A reference to an entity that is never expanded cannot be read; a
        // declaration alone is skipped.
        if (c.channel == entityTitle) EXPECT_EQ(ClassOf(child.Output), "EDOMParseError") << child.Output;
        else EXPECT_EQ(child.Code, 1) << child.Output;
    }
}

TEST(Hostile, DeepNestingDoesNotOverflowTheStack)
{
    // A million levels make a nest of about 7 MB. Code that recursed once per level, while
    // parsing, reading the model or freeing the tree, would need a million stack frames.
    constexpr std::size_t Depth = 1000000;
    const std::string nest = Repeat("<x>", Depth) + "deep" + Repeat("</x>", Depth);

    // Elements the reader does not know are skipped, however deep.
    TCorvane feed;
    // These loads run in the test process itself, so an overflow of the stack would end the whole
    // test program.
    ASSERT_EQ(LoadTextOutcome(feed, Feed(std::string(Required) + nest)), "");
    EXPECT_EQ(feed.Channel().Required().Title(), "T");
    EXPECT_EQ(feed.SaveToString().find("deep"), std::string::npos);

    // The nest now sits inside an item, after its title: skipping it must neither lose the item
    // nor disturb the title already read.
    ASSERT_EQ(LoadTextOutcome(feed, Feed(std::string(Required) + "<item><title>I</title>" + nest + "</item>")), "");
    ASSERT_EQ(feed.Items().Count(), 1);
    EXPECT_EQ(feed.Items().Items(0).Title(), "I");

    // Where a text is expected, the nest is an element that holds no single text.
    EXPECT_EQ(ClassOf(LoadTextOutcome(feed, Feed("<title>" + nest + "</title><link>L</link><description>D</description>"))),
              "EXMLDocError");
}

TEST(Hostile, BytesThatAreNotAWellFormedFeed)
{
    TKeptFeed kept;
    // The length is given because a string built from the bare literal would end at the NUL and be
    // empty.
    const std::string nul("\0", 1);
    struct Case {
        const char* name;
        std::string bytes;
    };
    // Several cases are built by the byte. C0 AF spells the slash, 0x2F, in two bytes where UTF-8
    // demands one; ED A0 80 would be the surrogate U+D800. The twenty-digit reference exceeds 64
    // bits, so a parser that let its sum wrap around could land on a valid character. The UTF-16
    // text has 9 bytes: the mark, three whole units and half of a fourth. Where substr(21) is
    // used, the usual declaration gives way to another one or to a NUL placed behind it.
    const Case cases[] = {
        {"empty file", ""},
        {"only whitespace", " \r\n\t \n"},
        {"only a byte order mark", "\xEF\xBB\xBF"},
        {"only the declaration", "<?xml version=\"1.0\"?>"},
        {"NUL in a text", Feed("<title>a" + nul + "b</title><link>L</link><description>D</description>")},
        {"NUL before the root", "<?xml version=\"1.0\"?>" + nul + Feed(Required).substr(21)},
        {"NUL in an attribute", "<?xml version=\"1.0\"?><rss version=\"2" + nul + "\"><channel>" + Required + "</channel></rss>"},
        {"byte 0xFF", Feed("<title>caf\xFF</title><link>L</link><description>D</description>")},
        {"Latin-1 byte in a UTF-8 file", Feed("<title>caf\xE9</title><link>L</link><description>D</description>")},
        {"overlong slash", Feed("<title>\xC0\xAF</title><link>L</link><description>D</description>")},
        {"encoded surrogate", Feed("<title>\xED\xA0\x80</title><link>L</link><description>D</description>")},
        {"code point past U+10FFFF", Feed("<title>\xF4\x90\x80\x80</title><link>L</link><description>D</description>")},
        {"U+FFFE", Feed("<title>\xEF\xBF\xBE</title><link>L</link><description>D</description>")},
        {"sequence cut short", Feed("<title>\xE2\x82</title><link>L</link><description>D</description>")},
        {"control character", Feed("<title>a\x01</title><link>L</link><description>D</description>")},
        {"escape in an attribute", Feed(std::string(Required) + "<category domain=\"\x1B[31m\">c</category>")},
        {"reference to U+0001", Feed("<title>&#1;</title><link>L</link><description>D</description>")},
        {"reference to NUL", Feed("<title>&#0;</title><link>L</link><description>D</description>")},
        {"reference to a surrogate", Feed("<title>&#xD800;</title><link>L</link><description>D</description>")},
        {"reference past U+10FFFF", Feed("<title>&#x110000;</title><link>L</link><description>D</description>")},
        {"reference with many digits", Feed("<title>&#99999999999999999999;</title><link>L</link><description>D</description>")},
        {"reference in an attribute", Feed(std::string(Required) + "<category domain=\"&#x1B;\">c</category>")},
        {"undeclared entity", Feed("<title>a&nbsp;b</title><link>L</link><description>D</description>")},
        {"unknown encoding", "<?xml version=\"1.0\" encoding=\"x-klingon\"?>" + Feed(Required).substr(21)},
        {"UTF-16 cut in a code unit", std::string("\xFF\xFE<\0r\0s\0s\0", 9)},
        {"two roots", Feed(Required) + "<rss version=\"2.0\"/>"},
        {"unclosed channel", "<?xml version=\"1.0\"?><rss version=\"2.0\"><channel>" + std::string(Required) + "</rss>"},
    };
    // All cases go through the same component, so state left over from one failed load would show
    // in the cases after it.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ClassOf(LoadTextOutcome(kept.Feed, c.bytes)), "EDOMParseError");
        EXPECT_TRUE(kept.Unchanged());
    }
    // None of it left the component unusable.
    EXPECT_EQ(LoadTextOutcome(kept.Feed, kept.Feed.SaveToString()), "");
}

TEST(Hostile, EveryTruncationOfAFeedFailsToParse)
{
    TCorvane full;
    // The longest feed is wanted here, so that the cuts fall inside as many kinds of element as
    // possible.
    FillEveryElement(full);
    const std::string bytes = full.SaveToString();
    const std::size_t end = bytes.rfind("</rss>");
    ASSERT_NE(end, std::string::npos);

    TKeptFeed kept;
    std::vector<std::size_t> misread;
    // "</rss>" has six characters, so the longest cut, end + 5, lacks only the final ">". One byte
    // more would complete the root element, and the load would rightly succeed.
    for (std::size_t cut = 0; cut < end + 6; ++cut) {
        // Failing cuts are collected instead of reported one by one, which gives a single message
        // with their number and the first position.
        if (ClassOf(LoadTextOutcome(kept.Feed, bytes.substr(0, cut))) != "EDOMParseError" || !kept.Unchanged())
            misread.push_back(cut);
    }
    // The message is evaluated only when the check fails, so front() is never called on an empty
    // vector.
    EXPECT_TRUE(misread.empty()) << misread.size() << " cuts were not refused, the first at byte " << misread.front();
    EXPECT_EQ(LoadTextOutcome(kept.Feed, bytes), "");
}

TEST(Hostile, NamesThatAreNotAReadableFile)
{
    TempDir dir;
    TKeptFeed kept;
    WriteFile(dir.File("feed.xml"), Feed(Required));
    std::filesystem::create_directory(dir.File("folder.xml"));
    WriteFile(dir.File("locked.xml"), Feed(Required));
    ::chmod(dir.File("locked.xml").c_str(), 0);

    struct Case {
        const char* name;
        std::string path;
        // Read in three ways: a text with a colon must match the outcome in full, a bare class
        // name must match the class, and "" accepts any failure.
        std::string outcome;
    };
    std::vector<Case> cases = {
        {"empty name", "", "EXMLDocError: FileName cannot be blank"},
        {"missing file", dir.File("missing.xml"), "EDOMParseError"},
        {"missing folder", dir.File("missing/feed.xml"), "EDOMParseError"},
        {"a folder", dir.File("folder.xml"), "EDOMParseError"},
        // Opens, but every read fails (nothing is mapped at address 0).
        {"a file whose reads fail", "/proc/self/mem", "EDOMParseError"},
        // A name that holds a NUL names no file, least of all its prefix.
        {"NUL in the name", dir.File("feed.xml") + std::string("\0.txt", 5), ""},
    };
    // The superuser may read a file whatever its permission bits say, so as root this load would
    // succeed and the case is left out.
    if (::geteuid() != 0) cases.push_back({"no permission to read", dir.File("locked.xml"), "EDOMParseError"});

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string outcome = LoadOutcome(kept.Feed, c.path);
        if (c.outcome.find(':') != std::string::npos) EXPECT_EQ(outcome, c.outcome);
        else if (!c.outcome.empty()) EXPECT_EQ(ClassOf(outcome), c.outcome) << outcome;
        else EXPECT_NE(outcome, "") << "the load read another file than the one named";
        EXPECT_TRUE(kept.Unchanged());
    }

    // Neither waits for a writer nor reads without end: a FIFO, an endless device.
    ASSERT_EQ(::mkfifo(dir.File("feed.fifo").c_str(), 0600), 0) << std::strerror(errno);
    for (const std::string& path : {dir.File("feed.fifo"), std::string("/dev/zero")}) {
        SCOPED_TRACE(path);
        // Opening the FIFO could block and reading the device could go on for ever, so the load
        // runs in a child that can be ended.
        const TChildResult child = RunInChild(
            [&](std::string& out) {
                TCorvane feed;
                out = LoadOutcome(feed, path);
                return 0;
            },
            10);
        ASSERT_TRUE(child.Exited) << "the load did not return (signal " << child.Signal << ")";
        EXPECT_EQ(ClassOf(child.Output), "EDOMParseError") << child.Output;
    }
}

// A large file that fails to parse is quoted from the text already in memory:
// never read or held twice, and the line named is the one in the file
// although the parser rewrites the text before it (line ends, references).
// A text cut off inside the document element is known to fail before the
// tree is built: it costs one copy of the text.
TEST(Hostile, AFailingLargeFileIsHeldOnceAndQuotedExactly)
{
    TempDir dir;
    std::string body(Required);
    constexpr int Lines = 400000;
    for (int i = 0; i < Lines; ++i) body += "\r\n<category domain=\"d&amp;e\">c" + std::to_string(i) + " &lt;&gt;</category>";
    const int lastLine = Lines + 1;
    struct Case {
        const char* what;
        std::string text;
        std::string message;
        double peakPerByte;
    };
    const std::string feed = Feed(body);
    const Case cases[] = {
        {"cut off", feed.substr(0, feed.size() - 20),
         "Start-end tags mismatch\r\nLine: " + std::to_string(lastLine) + "\r\n<category domain=\"d&amp;e\">c399999 &lt;&",
         1.5},
        {"a bad attribute at the end", Feed(body + "\r\n<x y=1/>"),
         "Error parsing element attribute\r\nLine: " + std::to_string(lastLine + 1) + "\r\n<x y=1/></channel></rss>", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = dir.File("large.xml");
        WriteFile(path, c.text);
        const TChildResult child = RunInChild(
            [&](std::string& text) {
                TCorvane loaded;
                text = LoadOutcome(loaded, path);
                return 0;
            },
            120);
        ASSERT_TRUE(child.Exited) << child.Signal;
        EXPECT_EQ(child.Output, "EDOMParseError: " + c.message);
        RecordProperty(std::string("PeakKB ") + c.what, std::to_string(child.PeakGrowthKB) + " of " + std::to_string(c.text.size() / 1024));
        // AddressSanitizer's redzones and its quarantine of freed blocks
        // make the peak its own rather than the load's.
#if !defined(__SANITIZE_ADDRESS__)
        if (c.peakPerByte > 0) {
            EXPECT_LT(child.PeakGrowthKB, static_cast<long>(c.peakPerByte * static_cast<double>(c.text.size()) / 1024))
                << "KiB of peak memory for a file of " << c.text.size() << " bytes";
        }
#endif
    }
}

TEST(Hostile, HugeValuesAndCounts)
{
    TempDir dir;
    TCorvane feed;

    // A 50 MB attribute is carried whole, both ways.
    constexpr std::size_t Big = 50u * 1024 * 1024;
    WriteFile(dir.File("attribute.xml"), "<?xml version=\"1.0\"?><rss version=\"" + std::string(Big, 'v') +
                                             "\"><channel>" + Required + "</channel></rss>");
    ASSERT_EQ(LoadOutcome(feed, dir.File("attribute.xml")), "");
    EXPECT_EQ(feed.Version().size(), Big);
    feed.SaveToFile(dir.File("attribute-saved.xml"));
    ASSERT_EQ(LoadOutcome(feed, dir.File("attribute-saved.xml")), "");
    EXPECT_EQ(feed.Version().size(), Big);

    // A million attributes on one element: the one that is read comes last.
    constexpr int Million = 1000000;
    std::string attributes;
    attributes.reserve(14u * Million);
    // The names differ, a0 to a999999, because repeating an attribute on one element would make
    // the document ill-formed.
    for (int i = 0; i < Million; ++i) attributes += " a" + std::to_string(i) + "=\"\"";
    WriteFile(dir.File("attributes.xml"), "<?xml version=\"1.0\"?><rss" + attributes + " version=\"2.0\"><channel>" +
                                              Required + "</channel></rss>");
    ASSERT_EQ(LoadOutcome(feed, dir.File("attributes.xml")), "");
    EXPECT_EQ(feed.Version(), "2.0");

    // A million categories are all read, in order, and all written back.
    std::string categories(Required);
    // The longest entry, with c999999, takes 28 characters, so 30 for each is enough and the text
    // grows without being copied.
    categories.reserve(categories.size() + 30u * Million);
    for (int i = 0; i < Million; ++i) categories += "<category>c" + std::to_string(i) + "</category>";
    WriteFile(dir.File("categories.xml"), Feed(categories));
    ASSERT_EQ(LoadOutcome(feed, dir.File("categories.xml")), "");
    const TRSSChannelCategories& read = feed.Channel().Optional().Categories();
    ASSERT_EQ(read.Count(), Million);
    EXPECT_EQ(read.Items(0).Category(), "c0");
    EXPECT_EQ(read.Items(Million - 1).Category(), "c999999");
    feed.SaveToFile(dir.File("categories-saved.xml"));
    // The saved file is read into a fresh component, so the count and the last category can only
    // come from that file.
    TCorvane again;
    ASSERT_EQ(LoadOutcome(again, dir.File("categories-saved.xml")), "");
    ASSERT_EQ(again.Channel().Optional().Categories().Count(), Million);
    EXPECT_EQ(again.Channel().Optional().Categories().Items(Million - 1).Category(), "c999999");
}

// Every input that fuzzing found at fault is kept and must stay fixed: the
// same properties as the fuzz targets, in the ordinary build.
TEST(Hostile, KeptFuzzFindingsStayFixed)
{
    TempDir dir;
    for (const auto& path : FilesIn(KeptReproducers("load_roundtrip"))) {
        SCOPED_TRACE(path.string());
        TCorvane feed;
        // A refusal with a library exception is a correct result for a kept input; only those that
        // load go on to the round trip.
        if (!LoadOutcome(feed, path.string()).empty()) continue;
        feed.SaveToFile(dir.File("first.xml"));
        // The option is added after the first save, so the same model is written once plain and
        // once indented.
        feed.XMLFileOptions().SetOptions(feed.XMLFileOptions().Options().Include(doNodeAutoIndent));
        feed.SaveToFile(dir.File("indented.xml"));
        const std::string first = ReadFile(dir.File("first.xml"));
        for (const char* saved : {"first.xml", "indented.xml"}) {
            TCorvane again;
            ASSERT_EQ(LoadOutcome(again, dir.File(saved)), "") << saved;
            again.SaveToFile(dir.File("again.xml"));
            // The component that reads back has no indent option set, so both files must lead to
            // the same bytes as the plain save. Indentation that was taken for content would show
            // up as a difference here.
            EXPECT_EQ(ReadFile(dir.File("again.xml")), first) << "read back from " << saved;
        }
    }
    for (const auto& path : FilesIn(KeptReproducers("rfc822"))) {
        SCOPED_TRACE(path.string());
        TRFC822DateTime date;
        try {
            // Only EConvertError counts as a refusal; any other exception leaves the loop and
            // fails the test.
            date.SetRFC822Text(ReadFile(path.string()));
        } catch (const EConvertError&) {
            continue;
        }
        TRFC822DateTime again;
        again.SetRFC822Text(date.RFC822Text());
        // The comparison is between two texts the class wrote itself, not with the input, because
        // a valid date may be spelled differently from the form in which it is written back.
        EXPECT_EQ(again.RFC822Text(), date.RFC822Text());
    }
}
