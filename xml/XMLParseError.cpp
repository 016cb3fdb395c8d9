/*
 * Turns a byte offset in an XML text into the line, column and excerpt that a parse error carries,
 * and throws that error. The free functions work on the text itself; TQuoteWindow runs them once
 * for a fixed offset, copies the bytes that follow, and later answers for offsets within that copy
 * by combining both.
 */
#include <corvane/xml/XMLParseError.h>

#include <algorithm>
#include <climits>

#include <corvane/platform/Exceptions.h>
#include <corvane/platform/Format.h>
#include <corvane/xml/XMLConst.h>
#include <corvane/xml/XMLText.h>

namespace corvane::xml {

namespace {

constexpr std::size_t ExcerptChars = 40;
constexpr std::string_view ReplacementChar = "\xEF\xBF\xBD";

} // namespace

int LineAt(std::string_view text, std::size_t offset)
{
    const std::string_view before = text.substr(0, std::min(offset, text.size()));
    std::size_t lines = static_cast<std::size_t>(std::count(before.begin(), before.end(), '\n'));
    for (std::size_t pos = before.find('\r'); pos != std::string_view::npos; pos = before.find('\r', pos + 1))
        if (pos + 1 >= text.size() || text[pos + 1] != '\n') ++lines;
    return lines >= static_cast<std::size_t>(INT_MAX) ? INT_MAX : static_cast<int>(lines + 1);
}

int ColumnAt(std::string_view text, std::size_t offset)
{
    offset = std::min(offset, text.size());
    // At offset 0 nothing comes before, and offset - 1 would wrap round and search the whole text.
    const std::size_t lastBreak = offset == 0 ? std::string_view::npos : text.find_last_of("\r\n", offset - 1);
    std::size_t chars = 1;
    for (std::size_t pos = lastBreak == std::string_view::npos ? 0 : lastBreak + 1; pos < offset; ++pos)
        chars += (static_cast<unsigned char>(text[pos]) & 0xC0) != 0x80; // UTF-8 continuation bytes add no character
    return chars >= static_cast<std::size_t>(INT_MAX) ? INT_MAX : static_cast<int>(chars);
}

std::string LineExcerpt(std::string_view text, std::size_t offset)
{
    offset = std::min(offset, text.size());
    const std::size_t lastBreak = offset == 0 ? std::string_view::npos : text.find_last_of("\r\n", offset - 1);
    std::size_t pos = lastBreak == std::string_view::npos ? 0 : lastBreak + 1;
    std::string excerpt;
    for (std::size_t chars = 0; chars < ExcerptChars && pos < text.size(); ++chars) {
        const char c = text[pos];
        if (c == '\r' || c == '\n') break;
        const std::size_t length = xml::XmlCharLength(text, pos);
        if (length == 0) {
            // A byte that starts no XML character is stepped over singly and uses up one of the 40
            // characters.
            excerpt += ReplacementChar;
            ++pos;
        } else {
            excerpt.append(text.substr(pos, length));
            pos += length;
        }
    }
    return excerpt;
}

// At_ is declared first in the class, so it is already clamped when the other initialisers use it.
TQuoteWindow::TQuoteWindow(std::string_view text, std::size_t at)
    : At_(std::min(at, text.size())),
      Line_(LineAt(text, At_)),
      Column_(ColumnAt(text, At_)),
      Excerpt_(LineExcerpt(text, At_)),
      After_(text.substr(At_, Reach))
{
}

int TQuoteWindow::LineOf(std::size_t offset) const
{
    const int later = LineAt(After_, offset - At_) - 1;
    return later > INT_MAX - Line_ ? INT_MAX : Line_ + later;
}

int TQuoteWindow::ColumnOf(std::size_t offset) const
{
    const std::size_t k = offset - At_;
    // Without a break in between the columns add up: column 5 and three ASCII characters further
    // give 8. After a break the line starts inside After_, and its column there needs no
    // correction.
    if (k == 0 || After_.substr(0, k).find_first_of("\r\n") == std::string::npos) {
        const int more = ColumnAt(After_, k) - 1;
        return more > INT_MAX - Column_ ? INT_MAX : Column_ + more;
    }
    return ColumnAt(After_, k);
}

std::string TQuoteWindow::ExcerptOf(std::size_t offset) const
{
    const std::size_t k = offset - At_;
    // With no break in After_ the search gives npos, which is no less than k, so the stored
    // excerpt is kept; its line may start before At_, where After_ does not reach.
    const bool sameLine = k == 0 || After_.find_first_of("\r\n") >= k;
    return sameLine ? Excerpt_ : LineExcerpt(After_, k);
}

void ThrowParseError(const std::string& reason, int line, std::string_view excerpt, int column)
{
    EDOMParseError error(Format(XmlMsg::MsgParseError, reason, XmlMsg::LineBreak, XmlMsg::ParseErrorLine, line,
                                XmlMsg::LineBreak, std::string(excerpt)));
    error.SetLine(line);
    error.SetColumn(column);
    throw error;
}

void ThrowParseError(std::string_view text, const TSourceFault& fault)
{
    ThrowParseError(fault.Reason, LineAt(text, fault.Offset), LineExcerpt(text, fault.Offset), ColumnAt(text, fault.Offset));
}

} // namespace corvane::xml
