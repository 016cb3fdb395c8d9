// Writes the extension trees of the channel and the items. The namespaces
// they use are declared once, on the rss element, in the order of first use;
// each gets the prefix it was read or made with, else the conventional one
// of a known module, else ns1, ns2, ..., and never one that another
// namespace has already.
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "xml/XMLDocument.h"
#include "model/CorvaneTypes.h"

namespace corvane {

struct TFeedView;

class TExtensionWriter {
public:
    // Chooses the prefixes for everything the feed's extensions use.
    explicit TExtensionWriter(const TFeedView& feed);

    bool Empty() const noexcept { return Namespaces_.empty(); }
    // xmlns:prefix="uri" for each namespace, on the rss element.
    void Declare(IXMLNode& rss) const;
    // Appends the elements, with their subtrees, to `parent`.
    void Write(IXMLNode& parent, const TExtensionElements& extensions) const;

private:
    struct TNamespace {
        std::string URI;
        std::string Wanted; // the first prefix it was read or made with
        std::string Prefix; // the one it gets
    };
    void Note(std::string_view uri, std::string_view prefix);
    void NoteAll(const TExtensionElements& extensions);
    void AssignPrefixes();
    // "prefix:local", or local for no namespace.
    std::string QualifiedName(std::string_view uri, std::string_view local) const;
    IXMLNode Append(IXMLNode& parent, const TExtensionElement& element) const;

    std::vector<TNamespace> Namespaces_;
    struct THash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const noexcept { return std::hash<std::string_view>()(s); }
    };
    std::unordered_map<std::string, std::size_t, THash, std::equal_to<>> Index_; // URI -> position in Namespaces_
};

} // namespace corvane
