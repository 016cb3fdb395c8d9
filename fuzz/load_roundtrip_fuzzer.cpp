// Arbitrary bytes as a feed file. A load may fail, but only with one of the
// library's own exceptions. A load that succeeds must survive the round trip:
// save, load that file, save again, and the two saved files hold the same
// bytes; the same feed saved indented reads back to the same bytes too.
// Anything else aborts, so that libFuzzer keeps the input.
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <filesystem>
#include <string>
#include <string_view>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "component/Corvane.h"

namespace {

struct TScratch {
    std::string Dir;
    std::string Input;
    std::string FirstSave;
    std::string SecondSave;
    std::string IndentedSave;
};

TScratch Scratch;

void RemoveScratch() noexcept
{
    std::error_code ignored;
    if (!Scratch.Dir.empty()) std::filesystem::remove_all(Scratch.Dir, ignored);
}

// libFuzzer keeps the input of an abort; exit handlers do not run, so the
// scratch folder goes first.
[[noreturn]] void Fail(const char* what, std::string_view detail = {})
{
    std::fprintf(stderr, "\n*** %s\n%.*s\n", what, static_cast<int>(detail.size()), detail.data());
    RemoveScratch();
    std::abort();
}

// Files go to a folder of this process under $TMPDIR, else /dev/shm, else
// /tmp: a run writes three files per input, so memory-backed folders keep it fast.
void MakeScratch()
{
    const char* base = std::getenv("TMPDIR");
    if (base == nullptr || *base == '\0') base = ::access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
    std::string pattern = std::string(base) + "/corvane-fuzz.XXXXXX";
    if (::mkdtemp(pattern.data()) == nullptr) Fail("cannot make a scratch folder", std::strerror(errno));
    Scratch.Dir = pattern;
    Scratch.Input = Scratch.Dir + "/input.xml";
    Scratch.FirstSave = Scratch.Dir + "/first.xml";
    Scratch.SecondSave = Scratch.Dir + "/second.xml";
    Scratch.IndentedSave = Scratch.Dir + "/indented.xml";
    std::atexit(RemoveScratch);
}

void WriteBytes(const std::string& path, const std::uint8_t* data, std::size_t size)
{
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) Fail("cannot write the input file", std::strerror(errno));
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) Fail("cannot write the input file", std::strerror(errno));
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    ::close(fd);
}

std::string ReadBytes(const std::string& path)
{
    std::string bytes;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) Fail("a saved file cannot be opened", path);
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) Fail("a saved file cannot be read", path);
        if (n == 0) break;
        bytes.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return bytes;
}

// Runs step; true when it succeeded, false when it raised one of the library's
// exceptions and mayFail allows that.
template <class Step> bool Attempt(const char* what, bool mayFail, Step step)
{
    try {
        step();
        return true;
    } catch (const corvane::Exception& e) {
        if (mayFail) return false;
        Fail(what, std::string(e.ClassName()) + ": " + e.Message());
    } catch (const std::exception& e) {
        Fail("an exception that is not the library's escaped", e.what());
    } catch (...) {
        Fail("an exception that is not the library's escaped");
    }
}

std::string FirstDifference(const std::string& a, const std::string& b)
{
    std::size_t at = 0;
    while (at < a.size() && at < b.size() && a[at] == b[at]) ++at;
    const std::size_t from = at > 40 ? at - 40 : 0;
    return "at byte " + std::to_string(at) + "\nfirst:  " + a.substr(from, 120) + "\nsecond: " + b.substr(from, 120);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    MakeScratch();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    WriteBytes(Scratch.Input, data, size);
    {
        corvane::TCorvane feed;
        if (!Attempt("load", true, [&] { feed.LoadFromFile(Scratch.Input); })) return 0;
        Attempt("a feed that loaded cannot be saved", false, [&] { feed.SaveToFile(Scratch.FirstSave); });
        // The same feed written indented must carry the same tree.
        feed.XMLFileOptions().SetOptions(feed.XMLFileOptions().Options().Include(corvane::doNodeAutoIndent));
        Attempt("a feed that loaded cannot be saved indented", false,
                [&] { feed.SaveToFile(Scratch.IndentedSave); });
    }
    const auto loadAndSave = [](const std::string& from, const std::string& to) {
        corvane::TCorvane feed;
        Attempt("a saved feed does not load again", false, [&] { feed.LoadFromFile(from); });
        Attempt("a feed loaded from its own save cannot be saved", false, [&] { feed.SaveToFile(to); });
        return ReadBytes(to);
    };
    const std::string first = ReadBytes(Scratch.FirstSave);
    const std::string second = loadAndSave(Scratch.FirstSave, Scratch.SecondSave);
    if (first != second) Fail("the second save differs from the first", FirstDifference(first, second));
    const std::string fromIndented = loadAndSave(Scratch.IndentedSave, Scratch.SecondSave);
    if (first != fromIndented)
        Fail("the feed read from the indented save differs", FirstDifference(first, fromIndented));
    return 0;
}
