// Loading a file into a pugixml tree: read whole, decoded to UTF-8, checked
// for what XML 1.0 cannot carry, then parsed in place. Nothing but the named
// file is ever read (but for building the message of a failed parse, which
// reads it once more): DTDs are not fetched, external entities are not
// resolved, and entities of an internal subset are not expanded (a reference
// to one fails the load).
#pragma once

#include <memory>
#include <string>

#include <pugixml.hpp>

#include "xml/XMLBuffer.h"
#include "xml/XMLConst.h"

namespace corvane::xml {

struct TLoadedDocument {
    // The text the tree's names and values point into: it must outlive Document.
    TTextBuffer Text;
    std::unique_ptr<pugi::xml_document> Document;
    bool HasNamespaces = false; // some element declares a namespace
    long long MaxDepth = 0;     // of the elements' nesting
};

// Raises EDOMParseError (XmlMsg::MsgParseError with reason, line and the start
// of that line) for a file that cannot be read or is not well-formed XML 1.0.
// Whitespace-only text is dropped unless `keepWhitespace`.
TLoadedDocument LoadDocument(const std::string& path, bool keepWhitespace);

} // namespace corvane::xml
