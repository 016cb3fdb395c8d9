// The prefixes a save gives the namespaces of the feed's extensions. The
// namespaces are declared once, on the rss element, in the order of first
// use; each gets the prefix it was read or made with, else the conventional
// one of a known module, else ns1, ns2, ..., and never one that another
// namespace has already.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <corvane/model/CorvaneTypes.h>

namespace corvane {

struct TSavedFeed;

class TExtensionPrefixes {
public:
    struct TNamespace {
        std::string URI;
        std::string Wanted; // the first prefix it was read or made with
        std::string Prefix; // the one it gets
    };

    // Chooses the prefixes for everything the feed's extensions use.
    explicit TExtensionPrefixes(const TSavedFeed& feed);
    // The same for some elements alone, with everything below them.
    explicit TExtensionPrefixes(std::span<const TExtensionElement* const> elements);

    bool Empty() const noexcept { return Namespaces_.empty(); }
    // In the order of their declarations.
    const std::vector<TNamespace>& Namespaces() const noexcept { return Namespaces_; }
    // "prefix:local", or local for no namespace.
    std::string QualifiedName(std::string_view uri, std::string_view local) const;

private:
    void Note(std::string_view uri, std::string_view prefix);
    void NoteAll(const TExtensionElements& extensions);
    void NoteTree(const TExtensionElement& element);
    void NoteOne(const TExtensionElement& element);
    void AssignPrefixes();

    std::vector<TNamespace> Namespaces_;
    struct THash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const noexcept { return std::hash<std::string_view>()(s); }
    };
    std::unordered_map<std::string, std::size_t, THash, std::equal_to<>> Index_; // URI -> position in Namespaces_
};

// Two attributes of one namespace and local name would make the file
// unreadable: EXMLDocError naming the attribute and `elementName`.
void CheckUniqueAttributes(const TExtensionElement& element, const std::string& elementName);

} // namespace corvane
