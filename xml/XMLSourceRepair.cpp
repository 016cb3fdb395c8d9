/*
 * Mends a text buffer in place before it is parsed, and tests whether its bytes are UTF-8. Both
 * mends change the buffer they are given, so a view or pointer taken into it earlier must not be
 * used afterwards. The windows-1252 conversion does not ask IsUtf8 itself: run on text that is
 * UTF-8 already, it would encode each non-ASCII byte a second time.
 */
#include <corvane/xml/XMLSourceRepair.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <string_view>

#include <corvane/xml/XMLCharScan.h>

namespace corvane::xml {

namespace {

// The code points of windows-1252 bytes 0x80 .. 0x9F; the others equal their byte.
constexpr std::array<std::uint16_t, 32> HighControls = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

constexpr bool IsBlank(char c) noexcept { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

} // namespace

// Checks nothing: the caller provides room for three bytes, and no NUL is added. 0xE9 takes the
// two-byte branch and becomes C3 A9.
char* AppendUtf8(char* out, std::uint32_t cp) noexcept
{
    if (cp < 0x80) {
        *out++ = static_cast<char>(cp);
    } else if (cp < 0x800) {
        *out++ = static_cast<char>(0xC0 | (cp >> 6));
        *out++ = static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        *out++ = static_cast<char>(0xE0 | (cp >> 12));
        *out++ = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        *out++ = static_cast<char>(0x80 | (cp & 0x3F));
    }
    return out;
}

void DropWhitespaceBeforeDeclaration(TTextBuffer& text, TSourceRepairs& repairs)
{
    static constexpr std::string_view Utf8Mark = "\xEF\xBB\xBF";
    const std::string_view view = text.View();
    const std::size_t mark = view.substr(0, Utf8Mark.size()) == Utf8Mark ? Utf8Mark.size() : 0;
    std::size_t end = mark;
    while (end < view.size() && IsBlank(view[end])) ++end;
    if (end == mark || view.substr(end, 5) != "<?xml") return;
    int breaks = 0;
    // CR LF counts once, at its LF, and a lone CR counts as well. With a mark and "\r\n\r\n" ahead
    // of "<?xml", mark is 3, end is 7 and breaks ends as 2.
    for (std::size_t i = mark; i < end; ++i)
        if (view[i] == '\n' || (view[i] == '\r' && (i + 1 >= end || view[i + 1] != '\n'))) ++breaks;
    // The mark moves up to the declaration, so that the decoding still finds it.
    const std::size_t n = end - mark;
    // The two ranges overlap when fewer blanks than mark bytes are dropped, hence memmove.
    if (mark > 0) std::memmove(text.Data() + n, text.Data(), mark);
    text.DropFront(n);
    repairs.LeadingWhitespace = true;
    repairs.LineBreaksDropped = breaks;
}

bool IsUtf8(const TTextBuffer& text) noexcept
{
    const auto* p = reinterpret_cast<const unsigned char*>(text.Data());
    const std::size_t n = text.Size();
    for (std::size_t i = 0; i < n;) {
        if (p[i] < 0x80) {
            ++i;
            continue;
        }
        // XML's rule is stricter than UTF-8 only for U+FFFE and U+FFFF, which
        // the later check reports as the characters they are.
        std::size_t length = XmlUtf8Length(p + i, n - i);
        if (length == 0 && n - i >= 3 && p[i] == 0xEF && p[i + 1] == 0xBF && (p[i + 2] == 0xBE || p[i + 2] == 0xBF)) length = 3;
        if (length == 0) return false;
        i += length;
    }
    return true;
}

void Windows1252ToUtf8(TTextBuffer& text)
{
    // Three bytes per input byte is the most AppendUtf8 can write here: 0x80 maps to 0x20AC, which
    // becomes E2 82 AC. The loop therefore needs no room check.
    TTextBuffer out(text.Size() * 3 + 1);
    char* dst = out.Data();
    const auto* p = reinterpret_cast<const unsigned char*>(text.Data());
    for (std::size_t i = 0; i < text.Size(); ++i) {
        const unsigned char b = p[i];
        dst = AppendUtf8(dst, b >= 0x80 && b < 0xA0 ? HighControls[b - 0x80] : b);
    }
    out.SetSize(static_cast<std::size_t>(dst - out.Data()));
    text = std::move(out);
}

} // namespace corvane::xml
