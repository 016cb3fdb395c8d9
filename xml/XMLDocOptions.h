// Options of the XML documents that the component makes.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include <corvane/platform/Set.h>

namespace corvane {

/// Settings of the component's documents (TXMLFileOptions::Options).
enum TXMLDocOption : std::uint8_t {
    doNodeAutoCreate, ///< a lookup by name that misses creates the node
    doNodeAutoIndent, ///< the saved file is indented
    doAttrNull,       ///< a missing attribute reads as Null (else as an empty text)
    doAutoPrefix,     ///< no effect on feeds, which use no namespaces
    doNamespaceDecl,  ///< no effect on feeds
    doAutoSave,       ///< a loaded and then changed document is written back on reset or free
};
/// A set of TXMLDocOption.
using TXMLDocOptions = TSet<TXMLDocOption>;
/// The value names as the stored form writes them, in ordinal order.
inline constexpr std::array<std::string_view, 6> XMLDocOptionNames = {
    "doNodeAutoCreate", "doNodeAutoIndent", "doAttrNull", "doAutoPrefix", "doNamespaceDecl", "doAutoSave"};

/// Parser settings of the component's documents (TXMLFileOptions::ParseOptions).
enum TParseOption : std::uint8_t {
    poResolveExternals,   ///< no effect: nothing outside the file is ever read or fetched; internal DTD entities are never expanded (a reference to one fails the load)
    poValidateOnParse,    ///< no effect: documents are not validated against a DTD
    poPreserveWhiteSpace, ///< whitespace-only text is kept (else dropped at load)
    poAsyncLoad,          ///< no effect: loading is always synchronous
};
/// A set of TParseOption.
using TParseOptions = TSet<TParseOption>;
/// The value names as the stored form writes them, in ordinal order.
inline constexpr std::array<std::string_view, 4> ParseOptionNames = {
    "poResolveExternals", "poValidateOnParse", "poPreserveWhiteSpace", "poAsyncLoad"};

/// What a new component puts in TXMLFileOptions::Options; ParseOptions starts empty.
inline constexpr TXMLDocOptions DefaultXMLDocOptions = {doNodeAutoCreate, doAttrNull, doAutoPrefix, doNamespaceDecl};

} // namespace corvane
