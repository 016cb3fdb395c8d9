/*
 * Writes kept extension elements as XML through a markup writer. Write picks top elements and
 * hands each to the walk, which calls back Open, Text and Close here in document order. Open_ is
 * the state those three share: Open pushes one entry per element, Text and Close use the last one.
 * So each Open needs its Close, and a Text belongs to the element opened last.
 */
#include <corvane/writer/ExtensionXml.h>

#include <algorithm>

namespace corvane {

void TExtensionXml::Write(const TExtensionElements& extensions, const std::vector<const TExtensionElement*>& skip)
{
    for (int i = 0; i < extensions.Count(); ++i) {
        const TExtensionElement& element = extensions.Items(i);
        // Compared by address: only that very object is left out, not another with the same name
        // and content.
        if (std::find(skip.begin(), skip.end(), &element) == skip.end()) WriteTree(element);
    }
}

void TExtensionXml::Open(const TExtensionElement& element, bool top)
{
    std::string name = Prefixes_.QualifiedName(element.NamespaceURI(), element.LocalName());
    xml::TMarkupWriter::CheckName(name);
    CheckUniqueAttributes(element, name);
    Out_.Open(name);
    if (top && Options_.DeclareOnTop)
        for (const TExtensionPrefixes::TNamespace& ns : Prefixes_.Namespaces()) Out_.Attribute("xmlns:" + ns.Prefix, ns.URI);
    const bool inNamespace = !element.NamespaceURI().empty();
    // The new element is not pushed yet, so Open_.back() is its parent. `top` is tested first, as
    // a top element has no parent there.
    if (Options_.UndeclareDefault && !inNamespace && (top || Open_.back().InNamespace)) Out_.Attribute("xmlns", "");
    for (int i = 0; i < element.AttributeCount(); ++i) {
        const TExtensionAttribute a = element.Attributes(i);
        const std::string attributeName = Prefixes_.QualifiedName(a.NamespaceURI, a.LocalName);
        xml::TMarkupWriter::CheckName(attributeName);
        Out_.Attribute(attributeName, a.Value);
    }
    // Whitespace inside an extension is its content, which a load keeps: an
    // indented save adds none there (an element of elements alone is written
    // as one that holds text).
    const bool empty = element.TextCount() == 0 && element.Children().Count() == 0;
    Out_.Content(empty ? xml::TContent::Empty : xml::TContent::Text);
    Open_.push_back({std::move(name), !empty, inNamespace});
}

void TExtensionXml::Text(const TExtensionText& run)
{
    if (run.CData) Out_.CData(Open_.back().Name, run.Text);
    else Out_.Text(Open_.back().Name, run.Text);
}

void TExtensionXml::Close()
{
    if (Open_.back().HasContent) Out_.Close(Open_.back().Name);
    Open_.pop_back();
}

} // namespace corvane
