#include <corvane/xml/XMLFile.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

#include <corvane/platform/Exceptions.h>
#include <corvane/platform/Format.h>
#include <corvane/xml/XMLConst.h>
#include <corvane/xml/XMLParseError.h>

namespace corvane::xml {

namespace {

constexpr std::size_t WriteBufferSize = 64 * 1024;
constexpr std::size_t ReadChunk = 64 * 1024;
constexpr int TemporaryNameAttempts = 100;
constexpr mode_t NewFileMode = 0666; // the umask is applied by open()
constexpr mode_t PrivateFileMode = 0600;
constexpr int MaxLinkHops = 40; // as many as the kernel follows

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

std::string FolderOf(const std::string& path)
{
    const std::size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

std::string BaseOf(const std::string& path)
{
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The kernel's rule for links in sticky folders that everybody may write
// (fs.protected_symlinks): there a link is followed only when it belongs to
// the caller or to the owner of the folder, so that another user cannot point
// a privileged save at a file of their choosing.
bool MayFollow(const struct stat& link, const std::string& folder) noexcept
{
    if (link.st_uid == ::geteuid()) return true;
    struct stat dir {};
    if (::stat(folder.c_str(), &dir) != 0) return false;
    if ((dir.st_mode & (S_ISVTX | S_IWOTH)) != (S_ISVTX | S_IWOTH)) return true;
    return dir.st_uid == link.st_uid;
}

// The text of a symbolic link, or "" when it cannot be read.
std::string LinkText(const std::string& link)
{
    std::string text(256, '\0');
    for (;;) {
        const ssize_t n = ::readlink(link.c_str(), text.data(), text.size());
        if (n < 0) return {};
        if (static_cast<std::size_t>(n) < text.size()) {
            text.resize(static_cast<std::size_t>(n));
            return text;
        }
        text.resize(text.size() * 2);
    }
}

// The name of a temporary file beside `base`: "." + base + "." + six
// characters, with base shortened where the whole would exceed the longest
// name a folder holds.
std::string TemporaryName(const std::string& base)
{
    constexpr std::size_t Extra = 8; // the two dots and the suffix
    std::size_t keep = base.size();
    if (keep + Extra > NAME_MAX) {
        keep = NAME_MAX - Extra;
        while (keep > 0 && (static_cast<unsigned char>(base[keep]) & 0xC0) == 0x80) --keep; // whole UTF-8 sequences
    }
    std::string name;
    name.reserve(keep + Extra);
    name.push_back('.');
    name.append(base, 0, keep);
    name.push_back('.');
    name += RandomSuffix();
    return name;
}

std::string ProcFdPath(int fd) { return "/proc/self/fd/" + std::to_string(fd); }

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

TAtomicFileWriter::TAtomicFileWriter(std::string target, bool syncToDisk)
    : Target_(std::move(target)),
      SyncFile_(syncToDisk),
      SyncFolder_(syncToDisk)
{
    if (Target_.empty()) Fail(ENOENT);
    if (Target_.find('\0') != std::string::npos) Fail(EINVAL); // would name another file
    const std::string path = FinalPath();
    Name_ = BaseOf(path);
    if (Name_.empty()) Fail(EISDIR);
    OpenFolder(FolderOf(path));
    OpenTemporary();
    Buffer_.resize(WriteBufferSize);
}

TAtomicFileWriter::~TAtomicFileWriter()
{
    if (!Committed_) Discard();
    CloseQuietly(Folder_);
}

std::string TAtomicFileWriter::FinalPath()
{
    std::string path = Target_;
    for (int hops = 0;; ++hops) {
        struct stat st {};
        // A name that is missing is created; other faults show when its folder is opened.
        if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
        if (hops == MaxLinkHops) Fail(ELOOP);
        const std::string folder = FolderOf(path);
        if (!MayFollow(st, folder)) Fail(Format(XmlMsg::LinkNotFollowed, path));
        const std::string to = LinkText(path);
        if (to.empty()) Fail(errno != 0 ? errno : ENOENT);
        if (to.front() == '/') path = to;
        else path = (folder == "/" ? std::string() : folder) + "/" + to;
    }
}

void TAtomicFileWriter::OpenFolder(const std::string& folder)
{
    Folder_ = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (Folder_ < 0 && errno == EACCES) {
        // A folder the caller may write but not read: usable, but not for a sync.
        Folder_ = ::open(folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
        SyncFolder_ = false;
    }
    if (Folder_ < 0) Fail(errno);
}

void TAtomicFileWriter::OpenTemporary()
{
    struct stat existing {};
    bool exists = false;
    if (::fstatat(Folder_, Name_.c_str(), &existing, AT_SYMLINK_NOFOLLOW) == 0) {
        if (S_ISDIR(existing.st_mode)) Fail(EISDIR);
        if (!S_ISREG(existing.st_mode)) Fail(std::string(XmlMsg::NotARegularFile));
        exists = true;
    } else if (errno != ENOENT) {
        Fail(errno);
    }
    // Nobody else may read the new content of an existing file before it has
    // that file's permissions.
    const mode_t mode = exists ? PrivateFileMode : NewFileMode;

    // A file without a name until it is complete: a process killed meanwhile
    // leaves nothing behind. It is named through /proc, so that needs to be there.
    Fd_ = ::openat(Folder_, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, mode);
    if (Fd_ >= 0 && ::access(ProcFdPath(Fd_).c_str(), F_OK) != 0) {
        CloseQuietly(Fd_);
        Fd_ = -1;
        errno = EOPNOTSUPP;
    }
    if (Fd_ < 0) {
        // Refused by the kernel or the file system: a named temporary file.
        if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) Fail(errno);
        for (int attempt = 0; attempt < TemporaryNameAttempts && Fd_ < 0; ++attempt) {
            std::string candidate = TemporaryName(Name_);
            Fd_ = ::openat(Folder_, candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, mode);
            if (Fd_ >= 0) TempName_ = std::move(candidate);
            else if (errno != EEXIST) Fail(errno);
        }
        if (Fd_ < 0) Fail(EEXIST);
    }

    if (exists) {
        struct stat created {};
        if (::fstat(Fd_, &created) == 0 && (created.st_uid != existing.st_uid || created.st_gid != existing.st_gid)) {
            // Only a privileged process may; the bits below still apply.
            [[maybe_unused]] const int owned = ::fchown(Fd_, existing.st_uid, existing.st_gid);
        }
        if (::fchmod(Fd_, existing.st_mode & 07777) != 0) Fail(errno);
    }
}

void TAtomicFileWriter::NameTemporary()
{
    const std::string proc = ProcFdPath(Fd_);
    for (int attempt = 0; attempt < TemporaryNameAttempts; ++attempt) {
        std::string candidate = TemporaryName(Name_);
        if (::linkat(AT_FDCWD, proc.c_str(), Folder_, candidate.c_str(), AT_SYMLINK_FOLLOW) == 0) {
            TempName_ = std::move(candidate);
            return;
        }
        if (errno != EEXIST) Fail(errno);
    }
    Fail(EEXIST);
}

void TAtomicFileWriter::Write(const char* bytes, std::size_t size)
{
    if (Error_ != 0 || size == 0) return;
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
    if (SyncFile_ && ::fsync(Fd_) != 0 && errno != EINVAL) Fail(errno);
    // A name only now, and replacing the target right after: the moment in
    // which a kill leaves the temporary name behind is kept short.
    if (TempName_.empty()) NameTemporary();
    const int fd = Fd_;
    Fd_ = -1;
    if (::close(fd) != 0 && errno != EINTR) Fail(errno); // Linux has released the descriptor even on EINTR
    if (::renameat(Folder_, TempName_.c_str(), Folder_, Name_.c_str()) != 0) Fail(errno);
    TempName_.clear();
    Committed_ = true;
    // The rename is durable only once the folder is; the new file is in place
    // all the same, but the caller learns that a crash could still undo it.
    if (SyncFolder_ && ::fsync(Folder_) != 0 && errno != EINVAL) Fail(errno);
}

void TAtomicFileWriter::Discard() noexcept
{
    CloseQuietly(Fd_);
    Fd_ = -1;
    if (!TempName_.empty()) ::unlinkat(Folder_, TempName_.c_str(), 0);
    TempName_.clear();
}

void TAtomicFileWriter::Fail(int error) { Fail(SystemErrorText(error)); }

void TAtomicFileWriter::Fail(const std::string& reason)
{
    Discard();
    throw EXMLDocError(Format(XmlMsg::MsgCannotWrite, Target_, reason));
}

} // namespace corvane::xml
