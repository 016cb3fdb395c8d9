// The checks that a loaded file passes before the parser sees it: what
// pugixml accepts although XML 1.0 does not, what would make a later save
// write a file that cannot be read again, and the faults whose message must
// quote the text before the parser rewrites it. Characters: valid UTF-8, no
// control characters but tab, line feed and carriage return, neither U+FFFE
// nor U+FFFF (the first such fault in the text is the one reported, whatever
// markup fault comes earlier). References: only the five predefined entities
// and character references to XML characters (DTD entities are never
// expanded, so any other name would silently become text); no "--" inside a
// comment, no "]]>" in character data; one document element and no text
// beside it; every end tag names the element it closes, and the text does not
// end inside the document element; at most one DOCTYPE, before the root,
// without nested markup in its internal subset; no attribute twice in an
// element. Namespaces: every element and attribute prefix bound by a
// declaration in scope, no prefix declared with an empty name, and the XML
// declaration only at the very start.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

#include <corvane/xml/XMLParseError.h>

namespace corvane::xml {

struct TMarkupCheck {
    // A definite fault: a character the text cannot hold, or wrong markup.
    std::optional<TSourceFault> Fault;
    // The check could not follow the markup from this offset on; the parser
    // must reject the text, and if it does not, the text is malformed anyway.
    std::optional<std::size_t> LostAt;
    // An attribute named xmlns or xmlns:prefix was seen.
    bool HasNamespaces = false;
    // The depth (1: the root) of the deepest element with such an attribute; 0: none.
    long long DeepestDeclaration = 0;
    // The deepest nesting of elements (1 for a root without child elements).
    long long MaxDepth = 0;
};

// One linear pass over UTF-8 text that checks its characters and its markup
// together, so that the text is read from memory once.
TMarkupCheck CheckSource(std::string_view text);

// The same check the way it is made where the processor lacks AVX2; the
// tests compare both ways.
TMarkupCheck CheckSourcePortable(std::string_view text);

} // namespace corvane::xml
