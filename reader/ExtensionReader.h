// Keeps the children of the channel and of an item that are no RSS 2.0
// element (anything in a namespace, and unknown names) as extension trees.
#pragma once

#include <array>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <corvane/model/Extension.h>
#include <corvane/xml/XMLContentWalk.h>
#include <corvane/xml/XMLLines.h>
#include <corvane/xml/XMLNamespaceScope.h>
#include <corvane/xml/XMLSources.h>

namespace corvane {

// Over either kind of document (XMLSources.h).
template <class TDocument> class TExtensionReader {
public:
    using TNode = TNodeOf<TDocument>;

    // Starts with the declarations in scope at the channel. With
    // `shareSource` the kept texts stay in the loaded file's text, which the
    // lists then keep alive; the document must not change it any more.
    TExtensionReader(TDocument& document, const TNode& channel, bool shareSource);

    // The channel or an item whose children are looked at next, and its end;
    // Namespace() is that element's namespace.
    void Enter(const TNode& parent, std::string_view name); // name: its RawName
    void Leave();
    std::string_view Namespace() const noexcept { return Parents_.back(); }

    // Whether the element `child` of the element entered last is none of
    // that element's own: `coreName` says whether its name is one of theirs,
    // and it must be in their namespace too.
    bool IsExtension(const TNode& child, bool coreName)
    {
        // Inline for the children that no core name can be, and for those
        // that cannot declare a namespace of their own in a parent without
        // a prefix: they are in that parent's namespace.
        if (!coreName) return true;
        if (!Namespaces_ || (UnprefixedParents_.back() && static_cast<long long>(Scope_.Depth()) >= DeepestDeclaration_)) return false;
        return IsCoreNamedExtension(child);
    }
    // Appends the child to `into` with its whole subtree; `name` is its
    // qualified name (RawName), which the caller has already looked at.
    void Keep(const TNode& child, std::string_view name, TExtensionElements& into);
    // A child to keep, with its qualified name (RawName).
    struct TChild {
        TNode Node;
        std::string_view Name;
    };
    // The same as Keep for each of `children`, in order, into a list made
    // room for at once.
    void Keep(std::span<const TChild> children, TExtensionElements& into);
    // The arena every list this load fills shares, made at the start.
    const TExtensionArena& Arena() const noexcept { return Arena_; }

private:
    bool IsCoreNamedExtension(const TNode& child);
    // What the walk of Keep hands over is built into elements here.
    struct TBuild;
    // The element with its attributes; `entered` tells whether its own
    // declarations went into the scope (and must leave it with the element).
    TExtensionElement& Make(const TNode& element, std::string_view name, const TXMLAttributeTexts& attributes,
                            TExtensionElements& into, bool& entered);
    // Two prefixed attributes of one namespace and local name make the
    // document not namespace-well-formed (and a save impossible): a parse
    // error at the element's line.
    void CheckAttributesApart(const TXMLAttributeTexts& attributes, std::string_view name);

    TXMLNamespaceScope Scope_;
    TXMLLineCounter<TDocument> Lines_;
    // Whitespace-only text between the children of a kept element is part
    // of its content, though the load left it out of the tree: the walk
    // reads it back.
    typename xml::TXMLSource<TDocument>::TContentWalk Walk_;
    bool Namespaces_;              // false: nothing in the document is in a namespace
    long long DeepestDeclaration_; // no element deeper declares a namespace
    std::vector<std::string_view> Parents_;
    std::vector<bool> UnprefixedParents_;
    // The elements of Keep being made, innermost last, and whether each
    // entered declarations of its own; kept for the next element.
    struct TMade {
        TExtensionElement* Element;
        bool Entered;
    };
    std::vector<TMade> Made_;
    struct TExpandedName {
        std::string_view Namespace, Local, Qualified;
    };
    std::vector<TExpandedName> Expanded_; // CheckAttributesApart's, kept for the next element
    // One arena for every list this load fills, made when the first element is kept.
    TExtensionArena Arena_;
};

} // namespace corvane
