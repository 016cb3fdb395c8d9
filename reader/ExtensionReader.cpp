#include "reader/ExtensionReader.h"

#include <vector>

#include "model/Extension.h"

namespace corvane {

namespace {

// The prefix of a qualified name whose local part is `local`.
std::string_view PrefixBefore(std::string_view qualified, std::string_view local) noexcept
{
    return qualified.size() > local.size() ? qualified.substr(0, qualified.size() - local.size() - 1) : std::string_view();
}

bool IsDeclaration(std::string_view name) noexcept
{
    return name.substr(0, 5) == "xmlns" && (name.size() == 5 || name[5] == ':');
}

} // namespace

TExtensionReader::TExtensionReader(TXMLDocument& document, const IXMLNode& channel)
    : Doc_(document), Lines_(document), Namespaces_(document.HasNamespaces())
{
    if (Namespaces_) Scope_.EnterWithAncestors(channel);
    Parents_.push_back(Scope_.ElementNamespace(channel.NodeName()));
}

void TExtensionReader::Enter(const IXMLNode& parent)
{
    if (Namespaces_) Scope_.Enter(parent);
    Parents_.push_back(Scope_.ElementNamespace(parent.NodeName()));
}

void TExtensionReader::Leave()
{
    if (Namespaces_) Scope_.Leave();
    Parents_.pop_back();
}

bool TExtensionReader::IsExtension(const IXMLNode& child, bool coreName)
{
    if (child.NodeType() != ntElement) return false;
    if (!coreName || !Namespaces_) return !coreName;
    // The child's own declarations may put it into a namespace.
    Scope_.Enter(child);
    const bool core = Scope_.ElementNamespace(child.NodeName()) == Namespace();
    Scope_.Leave();
    return !core;
}

TExtensionElement& TExtensionReader::Make(const IXMLNode& element, TExtensionElements& into)
{
    const std::string_view name = element.NodeName();
    const std::string_view local = element.LocalName();
    TExtensionElement& made =
        into.Add(std::string(Scope_.ElementNamespace(name)), std::string(local), std::string(PrefixBefore(name, local)));
    made.SetLine(Lines_.LineOf(element));
    for (IXMLNode a = element.FirstAttribute(); a; a = a.NextSibling()) {
        const std::string_view attribute = a.NodeName();
        if (IsDeclaration(attribute)) continue;
        const std::string_view attributeLocal = a.LocalName();
        made.AppendAttribute({std::string(Scope_.AttributeNamespace(attribute)), std::string(PrefixBefore(attribute, attributeLocal)),
                              std::string(attributeLocal), std::string(a.Text())});
    }
    return made;
}

// Depth first with a stack of its own: a million nested elements need no
// more than a million small frames on the heap.
void TExtensionReader::Keep(const IXMLNode& element, TExtensionElements& into)
{
    if (Namespaces_) Scope_.Enter(element);
    struct TFrame {
        IXMLNode Next; // the next child to take, or none when all are done
        TExtensionElement* Made;
    };
    std::vector<TFrame> stack;
    stack.push_back({element.FirstChild(), &Make(element, into)});
    while (!stack.empty()) {
        TFrame& top = stack.back();
        if (!top.Next) {
            stack.pop_back();
            if (Namespaces_) Scope_.Leave();
            continue;
        }
        const IXMLNode node = top.Next;
        TExtensionElement& parent = *top.Made;
        top.Next = node.NextSibling();
        switch (node.NodeType()) {
        case ntElement:
            if (Namespaces_) Scope_.Enter(node);
            stack.push_back({node.FirstChild(), &Make(node, parent.Children())});
            break;
        case ntText: parent.AppendText(std::string(node.Text())); break;
        case ntCData: parent.AppendText(std::string(node.Text()), true); break;
        default: break; // comments and processing instructions are not content
        }
    }
}

} // namespace corvane
