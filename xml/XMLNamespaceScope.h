// The namespace declarations in scope during a walk down a loaded tree, so
// that each element's namespace is resolved from what is known already
// instead of a search up through its ancestors: a walk over a deep subtree
// stays linear.
#pragma once

#include <cstddef>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace corvane {

class IXMLNode;

class TXMLNamespaceScope {
public:
    // Takes up the declarations of `element` and of all its ancestors.
    void EnterWithAncestors(const IXMLNode& element);
    // Takes up the declarations of an element the walk enters.
    void Enter(const IXMLNode& element);
    // Drops those of the element entered last.
    void Leave();
    // Whether the element declares a namespace of its own.
    static bool Declares(const IXMLNode& element) noexcept;

    // The namespace bound to `prefix` ("" for the default namespace) now.
    std::string_view Resolve(std::string_view prefix) const noexcept;
    // The namespace of a qualified element or attribute name; an unprefixed
    // attribute is in none.
    std::string_view ElementNamespace(std::string_view qualifiedName) const noexcept;
    std::string_view AttributeNamespace(std::string_view qualifiedName) const noexcept;

private:
    // Each prefix's bindings, innermost last, so that a lookup costs the same
    // however many declarations are in scope.
    std::unordered_map<std::string_view, std::vector<std::string_view>> Bound_;
    std::vector<std::string_view> Declared_; // prefixes, in order of entry
    std::vector<std::size_t> Marks_;         // Declared_'s size at each Enter
    // The last answer, which neighbours nearly always ask for again; any
    // change to the bindings forgets it.
    mutable std::string_view LastPrefix_;
    mutable std::string_view LastNamespace_;
    mutable bool HasLast_ = false;
};

} // namespace corvane
