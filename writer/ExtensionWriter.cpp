#include <corvane/writer/ExtensionWriter.h>

#include <vector>

#include <corvane/writer/ExtensionContent.h>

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

void TExtensionWriter::Write(IXMLNode& parent, const TExtensionElements& extensions) const
{
    struct TSink {
        const TExtensionWriter& Writer;
        IXMLNode& Parent;
        std::vector<IXMLNode> Open_; // the nodes of the elements not yet closed

        void Open(const TExtensionElement& element, bool top)
        {
            IXMLNode node = Writer.Append(top ? Parent : Open_.back(), element);
            // Whitespace inside an extension is its content, which a load
            // keeps: an empty text makes an indented save add none there, as
            // in an element holding text, and writes nothing itself.
            if (top && element.TextCount() == 0 && element.Children().Count() > 0) node.AppendText("");
            Open_.push_back(node);
        }
        void Text(const TExtensionText& run) { Open_.back().AppendText(run.Text, run.CData); }
        void Close() { Open_.pop_back(); }
    };
    TSink sink{*this, parent, {}};
    TExtensionContentWalk().Walk(extensions, sink);
}

} // namespace corvane
