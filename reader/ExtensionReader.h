// Keeps the children of the channel and of an item that are no RSS 2.0
// element (anything in a namespace, and unknown names) as extension trees.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "xml/XMLDocument.h"
#include "xml/XMLDroppedSpace.h"
#include "xml/XMLLines.h"
#include "xml/XMLNamespaceScope.h"
#include "model/Extension.h"

namespace corvane {


class TExtensionReader {
public:
    // Starts with the declarations in scope at the channel. With
    // `shareSource` the kept texts stay in the loaded file's text, which the
    // lists then keep alive; the document must not change it any more.
    TExtensionReader(TXMLDocument& document, const IXMLNode& channel, bool shareSource);

    // The channel or an item whose children are looked at next, and its end;
    // Namespace() is that element's namespace.
    void Enter(const IXMLNode& parent);
    void Leave();
    std::string_view Namespace() const noexcept { return Parents_.back(); }

    // Whether the element `child` of the element entered last is none of
    // that element's own: `coreName` says whether its name is one of theirs,
    // and it must be in their namespace too.
    bool IsExtension(const IXMLNode& child, bool coreName);
    // Appends the child to `into` with its whole subtree.
    void Keep(const IXMLNode& child, TExtensionElements& into);

private:
    // The element with its attributes; `entered` tells whether its own
    // declarations went into the scope (and must leave it with the element).
    TExtensionElement& Make(const IXMLNode& element, std::string_view name, TExtensionElements& into, bool& entered);

    TXMLDocument& Doc_;
    TXMLNamespaceScope Scope_;
    TXMLLineCounter Lines_;
    // Whitespace-only text between the children of a kept element is part
    // of its content, though the load left it out of the tree.
    TXMLDroppedSpace Space_;
    bool Namespaces_; // false: nothing in the document is in a namespace
    std::vector<std::string_view> Parents_;
    std::vector<bool> UnprefixedParents_;
    // The work list of Keep, kept for the next element.
    struct TFrame {
        IXMLNode Element;
        std::string_view Name; // its qualified name
        IXMLNode Next;         // the next child to take, or none when all are done
        TExtensionElement* Made;
        bool Entered;
        bool AfterText;   // the child taken last was text
        bool HasChildren; // of any kind
    };
    std::vector<TFrame> Stack_;
    struct TAttributeText {
        std::string_view Name, Value;
    };
    std::vector<TAttributeText> Attributes_; // of the element being made
    // One arena for every list this load fills, made when the first element is kept.
    TExtensionArena Arena_;
};

} // namespace corvane
