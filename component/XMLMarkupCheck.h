// The checks that a loaded file passes between its characters and the
// parser: what pugixml accepts although XML 1.0 does not, and what would make
// a later save write a file that cannot be read again. References: only the
// five predefined entities and character references to XML characters (DTD
// entities are never expanded, so any other name would silently become text);
// no "--" inside a comment; one document element and no text beside it; at
// most one DOCTYPE, before the root, without nested markup in its internal
// subset; no attribute twice in an element.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

#include "component/XMLParseError.h"

namespace corvane::xmlsource {

struct TMarkupCheck {
    // A definite fault.
    std::optional<TSourceFault> Fault;
    // The check could not follow the markup from this offset on; the parser
    // must reject the text, and if it does not, the text is malformed anyway.
    std::optional<std::size_t> LostAt;
    // An attribute named xmlns or xmlns:prefix was seen.
    bool HasNamespaces = false;
};

// One linear pass over UTF-8 text whose characters have been checked.
TMarkupCheck CheckMarkup(std::string_view text);

} // namespace corvane::xmlsource
