#include "xml/XMLFile.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

#include "xml/XMLConst.h"
#include "xml/XMLParseError.h"
#include "platform/Exceptions.h"
#include "platform/Format.h"

namespace corvane::xml {

namespace {

constexpr std::size_t WriteBufferSize = 64 * 1024;
constexpr std::size_t ReadChunk = 64 * 1024;
constexpr int TemporaryNameAttempts = 100;
constexpr mode_t NewFileMode = 0666; // the umask is applied by open()

[[noreturn]] void ThrowCannotRead(const std::string& path, const std::string& reason)
{
    xml::ThrowParseError(Format(XmlMsg::MsgCannotRead, path, reason), 0, {});
}

void CloseQuietly(int fd) noexcept
{
    if (fd >= 0) ::close(fd);
}

// Six characters of the kind mkstemp uses, different on every call.
std::string RandomSuffix()
{
    static std::atomic<std::uint64_t> calls{0};
    std::uint64_t x = static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    x ^= static_cast<std::uint64_t>(::getpid()) << 32;
    x += (calls.fetch_add(1, std::memory_order_relaxed) + 1) * 0x9E3779B97F4A7C15ULL;
    // splitmix64 finaliser
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ULL;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBULL;
    x ^= x >> 31;
    static constexpr char Alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    std::string s(6, 'X');
    for (char& c : s) {
        c = Alphabet[x % 62];
        x /= 62;
    }
    return s;
}

// The file that a save replaces: the target itself, or the file a symbolic
// link points to.
std::string FinalPath(const std::string& target)
{
    struct stat st {};
    if (::lstat(target.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
        if (char* resolved = ::realpath(target.c_str(), nullptr)) {
            std::string path(resolved);
            std::free(resolved);
            return path;
        }
    }
    return target;
}

void SyncFolder(const std::string& folder) noexcept
{
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    (void)::fsync(fd); // durability of the rename; the file itself is already complete
    ::close(fd);
}

std::string FolderOf(const std::string& path)
{
    const std::size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

} // namespace

std::string SystemErrorText(int error) { return std::error_code(error, std::generic_category()).message(); }

xml::TTextBuffer ReadWholeFile(const std::string& path)
{
    // The system would read the name only up to a NUL, and so open another file.
    if (path.find('\0') != std::string::npos) ThrowCannotRead(path, SystemErrorText(EINVAL));
    // O_NONBLOCK keeps a FIFO from blocking the open; it is refused below.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) ThrowCannotRead(path, SystemErrorText(errno));
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        const int error = errno;
        CloseQuietly(fd);
        ThrowCannotRead(path, SystemErrorText(error));
    }
    if (!S_ISREG(st.st_mode)) {
        CloseQuietly(fd);
        ThrowCannotRead(path, S_ISDIR(st.st_mode) ? SystemErrorText(EISDIR) : std::string(XmlMsg::NotARegularFile));
    }
    xml::TTextBuffer content;
    try {
        // One read for a file that keeps its size; one byte more shows the end.
        content = xml::TTextBuffer(static_cast<std::size_t>(st.st_size) + 1, xml::TTextBuffer::TFill::Whole);
        std::size_t used = 0;
        for (;;) {
            if (used == content.Room()) {
                content.SetSize(used);
                content.Reserve(used + std::max(ReadChunk, used / 2));
            }
            const ssize_t n = ::read(fd, content.Data() + used, content.Room() - used);
            if (n < 0) {
                if (errno == EINTR) continue;
                const int error = errno;
                CloseQuietly(fd);
                ThrowCannotRead(path, SystemErrorText(error));
            }
            if (n == 0) break;
            used += static_cast<std::size_t>(n);
        }
        content.SetSize(used);
    } catch (const std::bad_alloc&) {
        CloseQuietly(fd);
        throw;
    }
    CloseQuietly(fd);
    return content;
}

TAtomicFileWriter::TAtomicFileWriter(std::string target) : Target_(std::move(target))
{
    if (Target_.empty()) Fail(ENOENT);
    if (Target_.find('\0') != std::string::npos) Fail(EINVAL); // would name another file
    FinalPath_ = FinalPath(Target_);
    OpenTemporary(FinalPath_);
    Buffer_.resize(WriteBufferSize);
}

TAtomicFileWriter::~TAtomicFileWriter()
{
    if (!Committed_) Discard();
}

void TAtomicFileWriter::OpenTemporary(const std::string& path)
{
    struct stat existing {};
    bool exists = false;
    if (::stat(path.c_str(), &existing) == 0) {
        if (S_ISDIR(existing.st_mode)) Fail(EISDIR);
        if (!S_ISREG(existing.st_mode)) Fail(std::string(XmlMsg::NotARegularFile));
        exists = true;
    } else if (errno != ENOENT) {
        Fail(errno);
    }

    const std::size_t slash = path.find_last_of('/');
    const std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
    if (base.empty()) Fail(EISDIR);
    const std::string prefix = (slash == std::string::npos ? std::string() : path.substr(0, slash + 1)) + "." + base + ".";
    for (int attempt = 0; attempt < TemporaryNameAttempts && Fd_ < 0; ++attempt) {
        std::string candidate = prefix + RandomSuffix();
        Fd_ = ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, NewFileMode);
        if (Fd_ >= 0) TempPath_ = std::move(candidate);
        else if (errno != EEXIST) Fail(errno);
    }
    if (Fd_ < 0) Fail(EEXIST);

    if (exists) {
        struct stat created {};
        if (::fstat(Fd_, &created) == 0 && (created.st_uid != existing.st_uid || created.st_gid != existing.st_gid))
            (void)::fchown(Fd_, existing.st_uid, existing.st_gid); // only a privileged process may; the bits below still apply
        if (::fchmod(Fd_, existing.st_mode & 07777) != 0) Fail(errno);
    }
}

void TAtomicFileWriter::write(const void* data, std::size_t size)
{
    if (Error_ != 0 || size == 0) return;
    const char* bytes = static_cast<const char*>(data);
    if (size > Buffer_.size() - Used_) {
        WriteOut(Buffer_.data(), Used_);
        Used_ = 0;
        if (Error_ != 0) return;
    }
    if (size >= Buffer_.size()) {
        WriteOut(bytes, size);
        return;
    }
    std::memcpy(Buffer_.data() + Used_, bytes, size);
    Used_ += size;
}

void TAtomicFileWriter::WriteOut(const char* data, std::size_t size)
{
    while (size > 0 && Error_ == 0) {
        const ssize_t n = ::write(Fd_, data, size);
        if (n < 0) {
            if (errno != EINTR) Error_ = errno;
            continue;
        }
        if (n == 0) {
            Error_ = EIO;
            break;
        }
        data += n;
        size -= static_cast<std::size_t>(n);
    }
}

void TAtomicFileWriter::Commit()
{
    WriteOut(Buffer_.data(), Used_);
    Used_ = 0;
    if (Error_ != 0) Fail(Error_);
    // EINVAL: a file system that cannot sync this kind of file; nothing to wait for.
    if (::fsync(Fd_) != 0 && errno != EINVAL) Fail(errno);
    const int fd = Fd_;
    Fd_ = -1;
    if (::close(fd) != 0 && errno != EINTR) Fail(errno); // Linux has released the descriptor even on EINTR
    if (::rename(TempPath_.c_str(), FinalPath_.c_str()) != 0) Fail(errno);
    Committed_ = true;
    SyncFolder(FolderOf(FinalPath_));
}

void TAtomicFileWriter::Discard() noexcept
{
    CloseQuietly(Fd_);
    Fd_ = -1;
    if (!TempPath_.empty()) ::unlink(TempPath_.c_str());
    TempPath_.clear();
}

void TAtomicFileWriter::Fail(int error) { Fail(SystemErrorText(error)); }

void TAtomicFileWriter::Fail(const std::string& reason)
{
    Discard();
    throw EXMLDocError(Format(XmlMsg::MsgCannotWrite, Target_, reason));
}

} // namespace corvane::xml
