// Loading a document into a pugixml tree: its bytes (a file read whole, or a
// copy of the caller's) decoded to UTF-8, checked for what XML 1.0 cannot
// carry, then parsed in place. Files and memory take the one path below.
// Nothing but the named file or the given bytes is ever read (but for
// building the message of a failed parse, which reads them once more): DTDs
// are not fetched, external entities are not resolved, and entities of an
// internal subset are not expanded (a reference to one fails the load).
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <pugixml.hpp>

#include <corvane/xml/XMLBuffer.h>
#include <corvane/xml/XMLConst.h>
#include <corvane/xml/XMLSourceRepair.h>

namespace corvane::xml {

struct TLoadedDocument {
    // The text the tree's names and values point into: it must outlive Document.
    TTextBuffer Text;
    std::unique_ptr<pugi::xml_document> Document;
    bool HasNamespaces = false;       // some element declares a namespace
    long long MaxDepth = 0;           // of the elements' nesting
    long long DeepestDeclaration = 0; // of the elements that declare a namespace (1: the root), 0: none
    // Offsets of the line feeds of the text as read, when asked for: the
    // parser changes the text in place, so lines are counted before.
    std::vector<std::size_t> LineBreaks;
    TSourceRepairs Repairs; // what `repairSource` mended
};

// How a load mends the slips of TSourceRepairs rather than failing on them.
struct TRepairSettings {
    bool Enabled = false;
    TPrefixNamespace NamespaceOf = nullptr; // for the prefixes no declaration binds
};

// Raises EDOMParseError (XmlMsg::MsgParseError with reason, line and the start
// of that line) for a file that cannot be read or is not well-formed XML 1.0.
// Whitespace-only text is dropped unless `keepWhitespace`; the line feeds
// are noted with `trackLines`. With `repair` enabled the slips of
// TSourceRepairs are mended rather than failed on.
TLoadedDocument LoadDocument(const std::string& path, bool keepWhitespace, bool trackLines = false, TRepairSettings repair = {});
// The same for the bytes of a document in memory, which are copied once (the
// parser works in place on text it owns) and never taken for a file name;
// `externalEncoding` is what DecodeToUtf8 takes it for.
TLoadedDocument LoadDocumentFromBytes(std::string_view bytes, std::string_view externalEncoding, bool keepWhitespace,
                                      bool trackLines = false, TRepairSettings repair = {});

// The 1-based line of a byte offset into the text that a load of this file or
// these bytes parsed (decoded, without a byte order mark), from the bytes read
// and decoded once more; 0 when they no longer decode.
int LineInFile(const std::string& path, std::size_t offset);
int LineInBytes(std::string_view bytes, std::string_view externalEncoding, std::size_t offset);

} // namespace corvane::xml
