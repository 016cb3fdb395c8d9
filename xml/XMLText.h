// What XML 1.0 can carry: the checks that keep every text, comment, name and
// processing instruction of a document writable as a well-formed file, and
// that a loaded file passes before it reaches the model.
#pragma once

#include <climits>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace corvane::xml {

// Where a text goes wrong and what is wrong there.
struct TTextFault {
    std::size_t Offset = 0;
    std::string What;
};

// The first byte of `text` that is not part of a character XML 1.0 allows:
// valid UTF-8 (no overlong forms, no encoded surrogates, nothing above
// U+10FFFF), no control characters but tab, line feed and carriage return,
// neither U+FFFE nor U+FFFF. Runs over every text of a save and over every
// loaded file, so plain ASCII is checked eight bytes at a time.
std::optional<TTextFault> FindCharFault(std::string_view text);

// The character rule plus the comment rule: no "--" inside, no "-" at the end.
std::optional<TTextFault> FindCommentFault(std::string_view text);

// The character rule plus: the data does not contain "?>".
std::optional<TTextFault> FindPIDataFault(std::string_view data);

// A name as XML 1.0 writes it: a letter, "_", ":" or any non-ASCII character
// first, then also digits, "-" and "."; valid UTF-8 throughout. (Non-ASCII
// characters are all accepted, a little wider than the standard's classes.)
bool IsXmlName(std::string_view name);

// Length of the character that XML 1.0 allows at `pos`, or 0 when the bytes
// there are not one.
std::size_t XmlCharLength(std::string_view text, std::size_t pos) noexcept;

// The blanks of XML 1.0 (the S production).
constexpr bool IsSpace(char c) noexcept { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// An offset as a message shows it.
constexpr int ClampedOffset(std::size_t offset) noexcept
{
    return offset > static_cast<std::size_t>(INT_MAX) ? INT_MAX : static_cast<int>(offset);
}

// EXMLDocError XmlMsg::MsgInvalidXmlText naming `owner` (the element or
// attribute the text was for) and the fault.
[[noreturn]] void ThrowInvalidText(std::string_view owner, const TTextFault& fault);

// The checks of what is written: a text (FindCharFault), a name (IsXmlName),
// the data of the XML declaration (version="1.0", perhaps followed by more
// pseudo-attributes; only checked: the saved file always carries the fixed
// declaration). Each raises ThrowInvalidText's EXMLDocError.
void CheckText(std::string_view owner, std::string_view text);
void CheckName(std::string_view name);
void CheckDeclarationData(std::string_view data);

// A code point that may appear in an XML 1.0 document (the Char production).
constexpr bool IsXmlChar(std::uint32_t cp) noexcept
{
    return cp == 0x9 || cp == 0xA || cp == 0xD || (cp >= 0x20 && cp <= 0xD7FF) || (cp >= 0xE000 && cp <= 0xFFFD) || (cp >= 0x10000 && cp <= 0x10FFFF);
}

} // namespace corvane::xml
