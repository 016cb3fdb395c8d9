// The slips of feed generators that a lenient load mends before the parser
// sees the text: whitespace ahead of the XML declaration, windows-1252 bytes
// in a document that declares (or defaults to) UTF-8, and the markup slips
// of XMLMarkupRepair.h.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <corvane/xml/XMLBuffer.h>

namespace corvane::xml {

// One mend of the markup, where it was made.
struct TMarkupMend {
    enum class TKind : std::uint8_t {
        BareAmpersand,      // "&" starting no reference, written "&amp;"
        ForbiddenCharacter, // a C0 control XML 1.0 forbids, dropped; Name "U+0001"
        HtmlEntity,         // an undeclared HTML entity, read as its character (Became)
        NetscapeEntity,     // a Latin-1 entity that the Netscape RSS 0.91 DTD declares, read as its character
        UndefinedEntity,    // another undeclared entity, kept as its text
        InternalEntity,     // an entity of the internal subset, expanded
        ExternalEntity,     // an external entity, left out, never read
        UndeclaredPrefix,   // a namespace prefix bound to Became on the root
    };
    TKind Kind;
    std::string Name;   // the entity's name, the prefix, the character
    std::string Became; // what it was read as, where that says something
    std::string Path;   // of the element ("rss/channel/item[2]/link"), or its attribute; "" before the root
    int Line = 0;       // in the text parsed
};

// What a load mended; nothing after a load that mended nothing.
struct TSourceRepairs {
    bool LeadingWhitespace = false;
    bool ReadAsWindows1252 = false;
    // The line breaks among the whitespace dropped: lines of the text parsed
    // count from 1 + LineBreaksDropped in the file.
    int LineBreaksDropped = 0;
    std::vector<TMarkupMend> Mends; // in document order
};

// The namespace URI that a prefix conventionally names ("itunes": Apple's
// podcast namespace), or "" for a prefix it does not know.
using TPrefixNamespace = std::string_view (*)(std::string_view prefix) noexcept;

// Drops blanks and line breaks ahead of "<?xml" at the very start of the
// text, or right after its UTF-8 byte order mark.
void DropWhitespaceBeforeDeclaration(TTextBuffer& text, TSourceRepairs& repairs);

// True when every byte sequence of the text is UTF-8 (whatever XML allows).
bool IsUtf8(const TTextBuffer& text) noexcept;

// Replaces the text, taken as windows-1252, by its UTF-8 form. The five bytes
// that windows-1252 leaves undefined become the C1 controls of their value.
void Windows1252ToUtf8(TTextBuffer& text);

// Writes the UTF-8 form of a code point below U+10000; returns the end.
char* AppendUtf8(char* out, std::uint32_t cp) noexcept;

} // namespace corvane::xml
