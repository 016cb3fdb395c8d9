#include "writer/ExtensionWriter.h"

namespace corvane {

void TExtensionWriter::Declare(IXMLNode& rss) const
{
    for (const TExtensionPrefixes::TNamespace& ns : Prefixes_.Namespaces()) rss.AppendAttribute("xmlns:" + ns.Prefix, ns.URI);
}

IXMLNode TExtensionWriter::Append(IXMLNode& parent, const TExtensionElement& element) const
{
    const std::string name = Prefixes_.QualifiedName(element.NamespaceURI(), element.LocalName());
    IXMLNode node = parent.AppendElement(name);
    CheckUniqueAttributes(element, name);
    for (int i = 0; i < element.AttributeCount(); ++i) {
        const TExtensionAttribute a = element.Attributes(i);
        node.AppendAttribute(Prefixes_.QualifiedName(a.NamespaceURI, a.LocalName), a.Value);
    }
    return node;
}

// Depth first from a stack of its own. Each element's content goes out in
// document order: the text runs that come before each child, the child, and
// at the end the runs after the last one.
void TExtensionWriter::Write(IXMLNode& parent, const TExtensionElements& extensions) const
{
    struct TFrame {
        const TExtensionElement* Element;
        IXMLNode Node;
        int Child = 0; // next child to write
        int Text = 0;  // next run to write
    };
    std::vector<TFrame> stack;
    for (int i = 0; i < extensions.Count(); ++i) {
        const TExtensionElement& top = extensions.Items(i);
        stack.push_back({&top, Append(parent, top)});
        // Whitespace inside an extension is its content, which a load keeps:
        // an empty text makes an indented save add none there, as in an
        // element holding text, and writes nothing itself.
        if (top.TextCount() == 0 && top.Children().Count() > 0) stack.back().Node.AppendText("");
        while (!stack.empty()) {
            TFrame& frame = stack.back();
            const TExtensionElement& element = *frame.Element;
            while (frame.Text < element.TextCount() &&
                   element.Texts(frame.Text).Before <= static_cast<std::size_t>(frame.Child)) {
                const TExtensionText run = element.Texts(frame.Text++);
                frame.Node.AppendText(run.Text, run.CData);
            }
            if (frame.Child >= element.Children().Count()) {
                stack.pop_back();
                continue;
            }
            const TExtensionElement& child = element.Children().Items(frame.Child++);
            IXMLNode node = Append(frame.Node, child);
            stack.push_back({&child, node});
        }
    }
}

} // namespace corvane
