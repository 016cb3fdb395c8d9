// The slips of feed generators that a lenient load mends before the parser
// sees the text: whitespace ahead of the XML declaration, and windows-1252
// bytes in a document that declares (or defaults to) UTF-8.
#pragma once

#include <cstddef>

#include <corvane/xml/XMLBuffer.h>

namespace corvane::xml {

// What a load mended; both false after a load that mended nothing.
struct TSourceRepairs {
    bool LeadingWhitespace = false;
    bool ReadAsWindows1252 = false;
    // The line breaks among the whitespace dropped: lines of the text parsed
    // count from 1 + LineBreaksDropped in the file.
    int LineBreaksDropped = 0;
};

// Drops blanks and line breaks ahead of "<?xml" at the very start of the text.
void DropWhitespaceBeforeDeclaration(TTextBuffer& text, TSourceRepairs& repairs);

// True when every byte sequence of the text is UTF-8 (whatever XML allows).
bool IsUtf8(const TTextBuffer& text) noexcept;

// Replaces the text, taken as windows-1252, by its UTF-8 form. The five bytes
// that windows-1252 leaves undefined become the C1 controls of their value.
void Windows1252ToUtf8(TTextBuffer& text);

} // namespace corvane::xml
