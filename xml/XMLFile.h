// The file system side of loading and saving: a file read whole into memory,
// and a file replaced only once its new content is completely on disk.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include <corvane/xml/XMLBuffer.h>
#include <corvane/xml/XMLByteSink.h>
#include <corvane/xml/XMLConst.h>

namespace corvane::xml {

// The system's text for an errno value.
std::string SystemErrorText(int error);

// The whole content of a regular file. A file that cannot be opened or read,
// a directory or a device raises EDOMParseError with line 0.
xml::TTextBuffer ReadWholeFile(const std::string& path);

// Writes a new version of a file beside it, checking every write, then
// flushes it to disk and renames it over the target. Where the system allows
// (Linux O_TMPFILE) the new file has no name until it is complete and is named
// ".name.XXXXXX" only for the rename, so that a killed process leaves nothing
// behind; elsewhere it is written under that name. Until Commit has succeeded
// the target is untouched, and a failure or destruction without Commit removes
// the temporary file. An existing target keeps its permission bits (and, where
// allowed, its owner), and its new content is readable by nobody else before;
// a new file gets 0666 less the umask. A symbolic link is followed, so the
// file it names is replaced (or created) and the link stays, but only where
// the kernel's fs.protected_symlinks rule would follow it: in a sticky folder
// that everybody may write, a link that belongs neither to the caller nor to
// the folder's owner fails the save, naming the link. The folder is synced
// after the rename; a failure there is reported although the file has been
// replaced. Failures raise EXMLDocError XmlMsg::MsgCannotWrite naming the
// target. With `syncToDisk` false neither the file nor the folder is synced:
// the replacement stays atomic (a reader sees the old file or the new one,
// whole), but after a power loss or a crash of the system the old content,
// or an empty file, may come back. A file size limit (RLIMIT_FSIZE) fails the write with "File too
// large" only in a process that ignores SIGXFSZ; otherwise the signal ends it.
class TAtomicFileWriter final : public TByteSink {
public:
    explicit TAtomicFileWriter(std::string target, bool syncToDisk = true);
    ~TAtomicFileWriter() override;
    TAtomicFileWriter(const TAtomicFileWriter&) = delete;
    TAtomicFileWriter& operator=(const TAtomicFileWriter&) = delete;

    // Buffered; the first failing write is remembered and reported by Commit.
    void Write(const char* data, std::size_t size) override;
    void Commit();

private:
    [[noreturn]] void Fail(int error);
    [[noreturn]] void Fail(const std::string& reason);
    std::string FinalPath(); // the target, through the links that may be followed
    void OpenFolder(const std::string& folder);
    void OpenTemporary();
    void NameTemporary(); // gives the unnamed file its temporary name
    void WriteOut(const char* data, std::size_t size);
    void Discard() noexcept;

    std::string Target_;   // as the caller named it, for messages
    std::string Name_;     // of the file replaced, in Folder_
    std::string TempName_; // "" while the file has no name
    int Folder_ = -1;
    bool SyncFile_ = true;
    bool SyncFolder_ = true;
    int Fd_ = -1;
    int Error_ = 0;
    bool Committed_ = false;
    std::vector<char> Buffer_;
    std::size_t Used_ = 0;
};

} // namespace corvane::xml
