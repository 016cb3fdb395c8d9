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

} // namespace corvane::xml

namespace corvane {

// A reader's names for the nodes and node lists of its document.
template <class TDocument> using TNodeOf = typename TDocument::TNode;
template <class TDocument> using TNodeListOf = typename TDocument::TNodeList;

} // namespace corvane

// Explicit instantiations of a reader, one for each kind of document:
// CORVANE_XML_SOURCES(INSTANTIATE) calls INSTANTIATE(TDocument) for each.
#define CORVANE_XML_SOURCES(INSTANTIATE) INSTANTIATE(::corvane::TXMLDocument)
