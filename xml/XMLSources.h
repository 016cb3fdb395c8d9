// The two kinds of loaded document that a reader reads: the tree
// (TXMLDocument, which a program may also build and change) and the records
// of one checking pass (xml::TRecordDocument, read once and dropped). Their
// nodes answer the same reading questions; what differs is picked here, so
// that a reader is written once over `TDocument`, its nodes
// `typename TDocument::TNode`, and instantiated for each.
#pragma once

#include <corvane/xml/XMLContentWalk.h>
#include <corvane/xml/XMLDocument.h>
#include <corvane/xml/XMLRecords.h>

namespace corvane::xml {

template <class TDocument> struct TXMLSource;

template <> struct TXMLSource<TXMLDocument> {
    using TContentWalk = TXMLContentWalk;
    // The tree's nodes go once a read is done with them, but for the
    // write-back of doAutoSave.
    static void Release(TXMLDocument& document) { document.Clear(); }
};

template <> struct TXMLSource<TRecordDocument> {
    using TContentWalk = TRecordContentWalk;
    // Records are freed with the document, which its owner drops.
    static void Release(TRecordDocument&) noexcept {}
};

// The walks of XMLContentWalk.h that hand out names as the tree's parser
// holds them (NUL-terminated, not measured), over records, whose names are
// views already.
template <class Visit> void ForEachChildElementRaw(const TRecordNode& element, Visit&& visit)
{
    ForEachChildElement(element, visit);
}

// A template only so that it is made where records are read.
template <class TNode> std::string_view AttributeValueOf(const TNode& element, std::string_view name)
{
    std::string_view found;
    element.ForEachAttribute([&](std::string_view attribute, std::string_view value) {
        if (attribute != name) return true;
        found = value;
        return false;
    });
    return found;
}

} // namespace corvane::xml

namespace corvane {

// IsWrittenName (XMLContentWalk.h) for a name that is a view.
inline bool IsWrittenName(std::string_view written, std::string_view name) noexcept { return written == name; }

// A reader's names for the nodes and node lists of its document.
template <class TDocument> using TNodeOf = typename TDocument::TNode;
template <class TDocument> using TNodeListOf = typename TDocument::TNodeList;

} // namespace corvane

// Explicit instantiations of a reader, one for each kind of document:
// CORVANE_XML_SOURCES(INSTANTIATE) calls INSTANTIATE(TDocument) for each.
#define CORVANE_XML_SOURCES(INSTANTIATE) INSTANTIATE(::corvane::TXMLDocument) INSTANTIATE(::corvane::xml::TRecordDocument)
