// Keeps the children of the channel and of an item that are no RSS 2.0
// element (anything in a namespace, and unknown names) as extension trees.
#pragma once

#include <string_view>

#include "xml/XMLDocument.h"
#include "xml/XMLLines.h"
#include "xml/XMLNamespaceScope.h"

namespace corvane {

class TExtensionElements;
class TExtensionElement;

class TExtensionReader {
public:
    // Starts with the declarations in scope at the channel.
    TExtensionReader(TXMLDocument& document, const IXMLNode& channel);

    // The channel or an item whose children are looked at next, and its end;
    // Namespace() is that element's namespace.
    void Enter(const IXMLNode& parent);
    void Leave();
    std::string_view Namespace() const noexcept { return Parents_.back(); }

    // Whether `child` of the element entered last is an element but none of
    // that element's own: `coreName` says whether its name is one of theirs,
    // and it must be in their namespace too.
    bool IsExtension(const IXMLNode& child, bool coreName);
    // Appends the child to `into` with its whole subtree.
    void Keep(const IXMLNode& child, TExtensionElements& into);

private:
    TExtensionElement& Make(const IXMLNode& element, TExtensionElements& into);

    TXMLDocument& Doc_;
    TXMLNamespaceScope Scope_;
    TXMLLineCounter Lines_;
    bool Namespaces_; // false: nothing in the document is in a namespace
    std::vector<std::string_view> Parents_;
};

} // namespace corvane
