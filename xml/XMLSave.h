// Saving a pugixml tree as an XML 1.0 file in UTF-8: the declaration
// <?xml version="1.0"?> first, then every child of the document node, without
// a byte order mark.
#pragma once

#include <string>

#include <pugixml.hpp>

#include <corvane/xml/XMLByteSink.h>

namespace corvane::xml {

// `hidden` (the holder of nodes not yet added) is left out, and so are
// declarations (pugixml's node, or a processing instruction "xml"), whose
// place the fixed declaration takes (a loaded
// declaration may name the encoding the file had). With `indent` the tree is
// indented (an element that holds text keeps its content as it is), else
// written without added whitespace. The target is replaced
// only once the whole file is written (and, with `syncToDisk`, on disk);
// failures raise EXMLDocError.
void SaveDocument(const pugi::xml_document& document, pugi::xml_node hidden, const std::string& path, bool indent,
                  bool syncToDisk = true);
// The same bytes, handed to `out` in large blocks; a file, a string and a
// stream all get them from here.
void WriteDocument(const pugi::xml_document& document, pugi::xml_node hidden, TByteSink& out, bool indent);

} // namespace corvane::xml
