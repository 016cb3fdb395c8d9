// Options of the XML documents that the component makes.
#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <string_view>

namespace corvane {

// A small set over an enumeration with at most 32 values, held as a bit mask
// (bit i = the value of ordinal i).
template <class E> class TSet {
public:
    constexpr TSet() = default; // empty
    constexpr TSet(std::initializer_list<E> values)
    {
        for (E v : values) Mask_ |= Bit(v);
    }
    // The set whose bits are mask, as the stored form restores it.
    static constexpr TSet FromMask(std::uint32_t mask) { TSet s; s.Mask_ = mask; return s; }

    constexpr bool Contains(E v) const noexcept { return (Mask_ & Bit(v)) != 0; }
    // Add or remove one value; both return the set for chaining.
    constexpr TSet& Include(E v) noexcept { Mask_ |= Bit(v); return *this; }
    constexpr TSet& Exclude(E v) noexcept { Mask_ &= ~Bit(v); return *this; }
    constexpr std::uint32_t Mask() const noexcept { return Mask_; }
    constexpr bool Empty() const noexcept { return Mask_ == 0; }
    friend constexpr bool operator==(TSet, TSet) = default;

private:
    static constexpr std::uint32_t Bit(E v) { return std::uint32_t{1} << static_cast<unsigned>(v); }
    std::uint32_t Mask_ = 0;
};

// Behaviour of the component's XML documents (TXMLFileOptions::Options).
// Without doNodeAutoCreate every save fails with "Node \"title\" not found";
// under doAttrNull a root without a version attribute fails the load, without
// it Version becomes empty.
enum TXMLDocOption : std::uint8_t {
    doNodeAutoCreate, // a lookup by name that misses creates the node
    doNodeAutoIndent, // the saved file is indented
    doAttrNull,       // a missing attribute reads as Null (else as an empty text)
    doAutoPrefix,     // no effect on feeds, which use no namespaces
    doNamespaceDecl,  // no effect on feeds
    doAutoSave,       // a loaded and then changed document is written back on reset or free
};
using TXMLDocOptions = TSet<TXMLDocOption>;
// The value names as the stored form writes them, in ordinal order.
inline constexpr std::array<std::string_view, 6> XMLDocOptionNames = {
    "doNodeAutoCreate", "doNodeAutoIndent", "doAttrNull", "doAutoPrefix", "doNamespaceDecl", "doAutoSave"};

// Parser settings of the component's documents (TXMLFileOptions::ParseOptions).
enum TParseOption : std::uint8_t {
    poResolveExternals,   // no effect: nothing outside the file is ever read or fetched; internal DTD entities are never expanded (a reference to one fails the load)
    poValidateOnParse,    // no effect: documents are not validated against a DTD
    poPreserveWhiteSpace, // whitespace-only text is kept (else dropped at load)
    poAsyncLoad,          // no effect: loading is always synchronous
};
using TParseOptions = TSet<TParseOption>;
// The value names as the stored form writes them, in ordinal order.
inline constexpr std::array<std::string_view, 4> ParseOptionNames = {
    "poResolveExternals", "poValidateOnParse", "poPreserveWhiteSpace", "poAsyncLoad"};

// What a new component puts in TXMLFileOptions::Options; ParseOptions starts empty.
inline constexpr TXMLDocOptions DefaultXMLDocOptions = {doNodeAutoCreate, doAttrNull, doAutoPrefix, doNamespaceDecl};

} // namespace corvane
