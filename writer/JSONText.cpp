/*
 * Appends JSON to a string piece by piece, placing commas, line breaks and indents by itself.
 * First_ holds one entry for each open object or array, telling whether it is still empty, and
 * AfterKey_ tells that a key waits for its value; BeforeValue reads both ahead of whatever is
 * written. The caller has to pair Begin with End and follow each key with exactly one value, as
 * neither is checked.
 */
#include <corvane/writer/JSONText.h>

#include <array>
#include <charconv>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <corvane/xml/XMLMarkupWriter.h>

namespace corvane {

namespace {

// The bytes a JSON string cannot hold as they are.
constexpr std::array<bool, 256> MakeEscaped()
{
    std::array<bool, 256> escaped{};
    for (int c = 0; c < 0x20; ++c) escaped[static_cast<std::size_t>(c)] = true;
    escaped['"'] = escaped['\\'] = true;
    return escaped;
}
constexpr std::array<bool, 256> Escaped = MakeEscaped();

// Whether any of the eight bytes of `word` is one that must be escaped
// (below 0x20, '"' or '\\'): most of a text is none, and goes eight bytes
// at a time.
inline bool AnyEscaped(std::uint64_t word) noexcept
{
    // Each test sets a byte's high bit on a hit: 0x0A - 0x20 wraps to 0xEA, while 0x41 gives 0x21
    // and no hit, and ~word rules out bytes from 0x80 up. A borrow can mark the byte above
    // falsely, but only after a true hit below it, so the yes or no is exact and the position is
    // not.
    constexpr std::uint64_t Ones = 0x0101010101010101ULL;
    constexpr std::uint64_t Highs = 0x8080808080808080ULL;
    // The XOR below turns a byte equal to the sought character into zero, which is the one value
    // this test finds.
    const auto zeroByte = [](std::uint64_t w) { return (w - Ones) & ~w & Highs; };
    const std::uint64_t below20 = (word - Ones * 0x20) & ~word & Highs;
    return (below20 | zeroByte(word ^ (Ones * '"')) | zeroByte(word ^ (Ones * '\\'))) != 0;
}

} // namespace

// Two spaces for each open level, so First_ must be up to date before the call.
void TJSONText::NewLine()
{
    if (!Indent_) return;
    Out_ += '\n';
    Out_.append(2 * First_.size(), ' ');
}

// After a key the value follows directly, since Key has already placed the comma. Otherwise the
// first value of a container gets no comma and each later one does; a value outside any container
// gets nothing.
void TJSONText::BeforeValue()
{
    if (AfterKey_) {
        AfterKey_ = false;
        return;
    }
    if (First_.empty()) return;
    char& first = First_.back();
    if (!first) Out_ += ',';
    first = false;
    NewLine();
}

void TJSONText::Begin(char bracket)
{
    BeforeValue();
    Out_ += bracket;
    // Pushed only after BeforeValue, which has to work on the container around this one.
    First_.push_back(true);
}

void TJSONText::End(char bracket)
{
    // Read before the pop, so that an empty container closes on the same line; popping before
    // NewLine lines the bracket up with its parent.
    const bool empty = First_.back();
    First_.pop_back();
    if (!empty) NewLine();
    Out_ += bracket;
    if (First_.empty() && Indent_) Out_ += '\n';
}

// The key goes out unescaped, so it must hold nothing that JSON would escape; EscapedKey is for
// the others.
void TJSONText::Key(std::string_view key)
{
    BeforeValue();
    Out_ += '"';
    Out_ += key;
    Out_ += Indent_ ? "\": " : "\":";
    AfterKey_ = true;
}

void TJSONText::EscapedKey(std::string_view key)
{
    xml::TMarkupWriter::CheckText(key, key);
    BeforeValue();
    Out_ += '"';
    PutEscaped(key);
    Out_ += Indent_ ? "\": " : "\":";
    AfterKey_ = true;
}

// The text is checked before the output is touched, so a fault leaves no comma or open quote
// behind.
void TJSONText::String(std::string_view owner, std::string_view text)
{
    xml::TMarkupWriter::CheckText(owner, text);
    BeforeValue();
    Out_ += '"';
    PutEscaped(text);
    Out_ += '"';
}

void TJSONText::Number(std::int64_t number)
{
    BeforeValue();
    char digits[24];
    Out_.append(digits, std::to_chars(digits, digits + sizeof digits, number).ptr);
}

// Must be one complete JSON value; the extension writer makes sure of that with accept() before it
// calls this.
void TJSONText::Raw(std::string_view json)
{
    BeforeValue();
    Out_ += json;
}

// Copies unescaped stretches whole. `from` marks the first byte not yet copied: for a"b the quote
// at 1 sends out a, then its escape, and from = 2 leaves b for the final append.
void TJSONText::PutEscaped(std::string_view text)
{
    static constexpr char Hex[] = "0123456789abcdef";
    std::size_t from = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
#if defined(__SSE2__)
        while (i + 16 <= text.size()) {
            const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + i));
            // Below 0x20, as signed bytes: 0x00 .. 0x1F lie below 0x20 and
            // 0x80 .. 0xFF (UTF-8) below zero, which the second test leaves out.
            const __m128i control = _mm_andnot_si128(_mm_cmplt_epi8(bytes, _mm_setzero_si128()),
                                                     _mm_cmplt_epi8(bytes, _mm_set1_epi8(0x20)));
            const __m128i special = _mm_or_si128(_mm_cmpeq_epi8(bytes, _mm_set1_epi8('"')), _mm_cmpeq_epi8(bytes, _mm_set1_epi8('\\')));
            const int hits = _mm_movemask_epi8(_mm_or_si128(control, special));
            if (hits) {
                // Bit n of the mask stands for byte n, so the lowest set bit is the distance to
                // the first hit: a mask of binary 1000 moves i by 3. The count is undefined for
                // zero, hence the test above.
                i += static_cast<std::size_t>(__builtin_ctz(static_cast<unsigned>(hits)));
                break;
            }
            i += 16;
        }
#endif
        // Takes the rest that is too short for sixteen bytes. On a hit it stops without moving i,
        // and the outer loop goes on byte by byte.
        while (i + 8 <= text.size()) {
            std::uint64_t word;
            std::memcpy(&word, text.data() + i, sizeof word);
            if (AnyEscaped(word)) break;
            i += 8;
        }
        if (i >= text.size()) break;
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (!Escaped[c]) continue;
        Out_.append(text.data() + from, i - from);
        from = i + 1;
        switch (c) {
        case '"': Out_ += "\\\""; break;
        case '\\': Out_ += "\\\\"; break;
        case '\n': Out_ += "\\n"; break;
        case '\r': Out_ += "\\r"; break;
        case '\t': Out_ += "\\t"; break;
        default:
            Out_ += "\\u00";
            Out_ += Hex[c >> 4];
            Out_ += Hex[c & 15];
        }
    }
    // Sends out what follows the last escape, or the whole text when nothing needed one.
    Out_.append(text.data() + from, text.size() - from);
}

} // namespace corvane
