// The file system side of loading and saving: a file read whole into memory,
// and a file replaced only once its new content is completely on disk.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "xml/XMLBuffer.h"
#include "xml/XMLConst.h"

namespace corvane::xml {

// The system's text for an errno value.
std::string SystemErrorText(int error);

// The whole content of a regular file. A file that cannot be opened or read,
// a directory or a device raises EDOMParseError with line 0.
xml::TTextBuffer ReadWholeFile(const std::string& path);

// Writes a new version of a file beside it (".name.XXXXXX" in the same
// folder), checking every write, then flushes it to disk and renames it over
// the target. Until Commit has succeeded the target is untouched, and a
// failure or destruction without Commit removes the temporary file. An
// existing target keeps its permission bits (and, where allowed, its owner);
// a new file gets 0666 less the umask. A symbolic link is followed, so the
// file it points to is replaced and the link stays. Failures raise
// EXMLDocError XmlMsg::MsgCannotWrite naming the target.
class TAtomicFileWriter final : public pugi::xml_writer {
public:
    explicit TAtomicFileWriter(std::string target);
    ~TAtomicFileWriter() override;
    TAtomicFileWriter(const TAtomicFileWriter&) = delete;
    TAtomicFileWriter& operator=(const TAtomicFileWriter&) = delete;

    // Buffered; the first failing write is remembered and reported by Commit.
    void write(const void* data, std::size_t size) override;
    void Commit();

private:
    [[noreturn]] void Fail(int error);
    [[noreturn]] void Fail(const std::string& reason);
    void OpenTemporary(const std::string& path);
    void WriteOut(const char* data, std::size_t size);
    void Discard() noexcept;

    std::string Target_;  // as the caller named it, for messages
    std::string TempPath_;
    int Fd_ = -1;
    int Error_ = 0;
    bool Committed_ = false;
    std::vector<char> Buffer_;
    std::size_t Used_ = 0;
    std::string FinalPath_;
};

} // namespace corvane::xml
