// The message of a load that fails: the reason, the line where it failed and
// the start of that line's text, as EDOMParseError carries them.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace corvane::xml {

// Where a loaded text goes wrong (a byte offset into that text) and why.
struct TSourceFault {
    std::size_t Offset = 0;
    std::string Reason;
};

// The 1-based number of the line holding the byte at `offset`; "\r\n", "\r"
// and "\n" each end a line, as XML 1.0 reads them.
int LineAt(std::string_view text, std::size_t offset);

// The 1-based column of the byte at `offset` on its line, in characters.
int ColumnAt(std::string_view text, std::size_t offset);

// The first 40 characters of the line holding the byte at `offset`; bytes
// that are no XML character (the likely cause of the failure) show as U+FFFD
// so that the message itself stays valid text.
std::string LineExcerpt(std::string_view text, std::size_t offset);

// What a message needs to quote any offset from `at` to a little after it:
// taken while the text is as it was read, for a parser that rewrites the
// text as it goes and may fail there.
class TQuoteWindow {
public:
    TQuoteWindow(std::string_view text, std::size_t at);
    bool Holds(std::size_t offset) const noexcept { return offset >= At_ && offset - At_ <= After_.size(); }
    // Only for an offset that Holds.
    int LineOf(std::size_t offset) const;
    int ColumnOf(std::size_t offset) const;
    std::string ExcerptOf(std::size_t offset) const;

private:
    static constexpr std::size_t Reach = 64 * 1024;
    std::size_t At_;
    int Line_;            // of the byte at At_
    int Column_;          // of the byte at At_
    std::string Excerpt_; // of that line
    std::string After_;   // the bytes from At_ on
};

[[noreturn]] void ThrowParseError(const std::string& reason, int line, std::string_view excerpt, int column = 0);
[[noreturn]] void ThrowParseError(std::string_view text, const TSourceFault& fault);

} // namespace corvane::xml
