// The namespace declarations in scope during a walk down a loaded tree, so
// that each element's namespace is resolved from what is known already
// instead of a search up through its ancestors: a walk over a deep subtree
// stays linear.
#pragma once

#include <array>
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

    // The same over the nodes of another kind of document (a record node),
    // through the reading members that every node has.
    template <class TNode> void EnterWithAncestors(const TNode& element)
    {
        std::vector<TNode> path;
        for (TNode n = element; n; n = n.ParentNode()) path.push_back(n);
        for (auto n = path.rbegin(); n != path.rend(); ++n) Enter(*n);
    }
    template <class TNode> void Enter(const TNode& element)
    {
        Marks_.push_back(Declared_.size());
        element.ForEachAttribute([&](std::string_view name, std::string_view value) {
            Declare(name, value);
            return true;
        });
    }
    template <class TNode> static bool Declares(const TNode& element) noexcept
    {
        bool declares = false;
        element.ForEachAttribute([&](std::string_view name, std::string_view) {
            declares = IsDeclaration(name);
            return !declares;
        });
        return declares;
    }
    // How many elements are entered: the depth (1: the root) of the one
    // entered last, when the walk began at the root or with its ancestors.
    std::size_t Depth() const noexcept { return Marks_.size(); }

    // The namespace bound to `prefix` ("" for the default namespace) now.
    // Inline for the common case: the prefix of the answer given last, as
    // the elements of a module tend to come in a row.
    std::string_view Resolve(std::string_view prefix) const noexcept
    {
        if (Remembered_ > 0) {
            const TAnswer& last = Answers_[Last_];
            if (SameShort(last.Prefix, prefix)) return last.Namespace;
        }
        return Lookup(prefix);
    }
    // The namespace of a qualified element or attribute name; an unprefixed
    // attribute is in none.
    std::string_view ElementNamespace(std::string_view qualifiedName) const noexcept;
    std::string_view AttributeNamespace(std::string_view qualifiedName) const noexcept;

private:
    // "xmlns" or "xmlns:p".
    static bool IsDeclaration(std::string_view name) noexcept
    {
        return name.size() >= 5 && SameShort(name.substr(0, 5), "xmlns") && (name.size() == 5 || name[5] == ':');
    }
    // Binds the prefix that the attribute `name` declares, when it is a declaration.
    void Declare(std::string_view name, std::string_view value);
    // Prefixes are short: a loop beats a call to compare them.
    static bool SameShort(std::string_view a, std::string_view b) noexcept
    {
        if (a.size() != b.size()) return false;
        for (std::size_t i = 0; i < a.size(); ++i)
            if (a[i] != b[i]) return false;
        return true;
    }
    std::string_view Lookup(std::string_view prefix) const noexcept;

    // Each prefix's bindings, innermost last, so that a lookup costs the same
    // however many declarations are in scope.
    std::unordered_map<std::string_view, std::vector<std::string_view>> Bound_;
    std::vector<std::string_view> Declared_; // prefixes, in order of entry
    std::vector<std::size_t> Marks_;         // Declared_'s size at each Enter
    // The last few answers: the elements of a feed's items take a few
    // prefixes in turn, each again and again. Any change to the bindings
    // forgets them.
    struct TAnswer {
        std::string_view Prefix, Namespace;
    };
    static constexpr std::size_t RememberedAnswers = 8;
    void Forget() const noexcept { Remembered_ = NextAnswer_ = 0; }
    mutable std::array<TAnswer, RememberedAnswers> Answers_;
    mutable std::size_t Remembered_ = 0; // answers held
    mutable std::size_t NextAnswer_ = 0; // the slot the next answer takes
    mutable std::size_t Last_ = 0;       // the slot of the answer given last
};

} // namespace corvane
