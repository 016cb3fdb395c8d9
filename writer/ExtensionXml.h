// Kept extension elements written as XML into another format's document:
// the extensions of an Atom feed and its entries, and the `_xml` member of a
// JSON Feed.
#pragma once

#include <string>
#include <vector>

#include <corvane/writer/ExtensionContent.h>
#include <corvane/writer/ExtensionPrefixes.h>
#include <corvane/xml/XMLMarkupWriter.h>

namespace corvane {

class TExtensionXml {
public:
    struct TOptions {
        // Each top element declares every namespace of the prefixes (for
        // elements that stand alone, outside a document that declares them).
        bool DeclareOnTop = false;
        // The document has a default namespace (Atom's): an element in no
        // namespace whose parent is in one says xmlns="".
        bool UndeclareDefault = false;
    };

    TExtensionXml(xml::TMarkupWriter& out, const TExtensionPrefixes& prefixes, TOptions options)
        : Out_(out), Prefixes_(prefixes), Options_(options)
    {
    }

    // The elements of the list, with their subtrees, but those in `skip`.
    void Write(const TExtensionElements& extensions, const std::vector<const TExtensionElement*>& skip = {});
    // One element with its subtree.
    void WriteTree(const TExtensionElement& element) { Walk_.WalkTree(element, *this); }

    // The sink of the walk.
    void Open(const TExtensionElement& element, bool top);
    void Text(const TExtensionText& run);
    void Close();

private:
    struct TOpen {
        std::string Name;
        bool HasContent;
        bool InNamespace;
    };

    xml::TMarkupWriter& Out_;
    const TExtensionPrefixes& Prefixes_;
    TOptions Options_;
    TExtensionContentWalk Walk_;
    std::vector<TOpen> Open_; // the elements not yet closed
};

} // namespace corvane
