// A loaded document as the records of one checking pass over its decoded
// text, for a load that reads the document once and drops it: no tree is
// built, every name and text is a view into the text, which the pass has
// decoded in place (references, line ends, attribute white space, as the
// tree's parse does). The nodes answer the reading half of IXMLNode's
// questions with the same answers, so that one reader, written over either,
// reads both. Nothing here changes a document.
//
// A record node answers for the node the tree's parse of the same text
// (with the same keepWhitespace) would have made: the same kinds, names,
// values, attributes and order. Where only a tree can answer (a lookup that
// would create the node it misses under doNodeAutoCreate) it raises
// ENeedsTree, and the caller reads the document again through the tree.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <corvane/platform/Exceptions.h>
#include <corvane/platform/Variant.h>
#include <corvane/xml/XMLDocOptions.h>
#include <corvane/xml/XMLContentWalk.h>
#include <corvane/xml/XMLDocument.h>
#include <corvane/xml/XMLLoad.h>
#include <corvane/xml/XMLSourceRepair.h>

namespace corvane::xml {

class TRecordDocument;
class TRecordNodeList;

// A question about a record document that only a tree answers the same way;
// never reaches a caller of the component.
class ENeedsTree : public std::exception {
public:
    const char* what() const noexcept override { return "the document must be read through the tree"; }
};

// A node of a record document: an element, an attribute, a text, a CDATA
// section, a comment or a processing instruction. A default-constructed node
// is "none". Each member answers as IXMLNode's of the same name does for the
// node the tree would hold.
class TRecordNode {
public:
    TRecordNode() = default;

    explicit operator bool() const noexcept;
    // The same node of the same document.
    bool operator==(const TRecordNode& other) const noexcept = default;

    bool IsAttribute() const noexcept;
    TNodeType NodeType() const noexcept;
    std::string_view NodeName() const noexcept;
    std::string_view LocalName() const noexcept;
    std::string_view RawName() const noexcept;
    std::string_view RawValue() const noexcept;
    std::string NamespaceURI() const;
    std::string_view NamespaceView() const noexcept;
    TVariant NodeValue() const;
    std::string InnerXML() const;
    std::string_view Text() const;
    std::string Step(int position = 0) const;
    int Line() const;

    TRecordNodeList ChildNodes() const;
    TRecordNodeList AttributeNodes() const;
    TRecordNode FirstChild() const noexcept;
    TRecordNode NextSibling() const noexcept;
    TRecordNode FirstAttribute() const noexcept;
    // The element holding this node (an attribute: its element); none for
    // the document's own children. IXMLNode::ParentNode answers the same.
    TRecordNode ParentNode() const noexcept;
    // Each attribute as its qualified name and value, in order, until `visit` returns false.
    template <class Visit> void ForEachAttribute(Visit&& visit) const;
    TVariant Attribute(std::string_view name) const;

    const TRecordDocument* Document() const noexcept { return Doc_; }

private:
    friend class TRecordDocument;
    friend class TRecordNodeList;
    TRecordNode(const TRecordDocument* doc, std::uint32_t index, bool attribute) noexcept
        : Doc_(doc),
          Index_(index),
          Attribute_(attribute)
    {
    }

    const TRecordDocument* Doc_ = nullptr;
    std::uint32_t Index_ = 0; // into the document's nodes, or its attributes
    bool Attribute_ = false;
};

// The child list or the attribute list of a record node, as IXMLNodeList's
// reading half. Remove only forgets nothing: records are freed with the document.
class TRecordNodeList {
public:
    int Count() const;
    TRecordNode Nodes(int index) const;
    TRecordNode Nodes(std::string_view name) const; // a miss under doNodeAutoCreate: ENeedsTree
    TRecordNode FindNode(std::string_view name) const;
    void FindNodes(std::span<const std::string_view> names, std::span<TRecordNode> found, std::string_view every = {},
                   std::vector<TRecordNode>* all = nullptr, std::vector<TRecordNode>* others = nullptr) const;
    bool Remove(const TRecordNode& node) const noexcept;

private:
    friend class TRecordNode;
    friend class TRecordDocument;
};

// How a record load reads: as LoadDocument's arguments, and the options the
// nodes answer under (doAttrNull, doNodeAutoCreate).
struct TRecordLoadSettings {
    bool KeepWhitespace = false;
    bool TrackLines = false;
    TRepairSettings Repair = {};
    TXMLDocOptions Options = DefaultXMLDocOptions;
};

class TRecordDocument {
public:
    using TNode = TRecordNode;
    using TNodeList = TRecordNodeList;

    TRecordNode DocumentElement() const;
    TRecordNodeList ChildNodes() const;
    TXMLDocOptions Options() const noexcept;

    bool HasNamespaces() const noexcept;
    long long DeepestDeclaration() const noexcept;
    bool TrackLines() const noexcept;
    std::span<const std::size_t> LineBreaks() const noexcept;
    std::size_t SourceOffset(const TRecordNode& element) const noexcept;
    const TSourceRepairs& SourceRepairs() const noexcept;
    std::shared_ptr<const void> SharedSource() const noexcept;
    std::string_view SourceText() const noexcept;
};

// Each child element with its qualified name, in order (as ForEachChildElement of a tree node).
template <class Visit> void ForEachChildElement(const TRecordNode& element, Visit&& visit);

// The content walk of TXMLContentWalk (XMLContentWalk.h) over records, with
// the same calls to the sink, Space runs included, for the same element;
// the sink's Start receives a TRecordNode.
class TRecordContentWalk {
public:
    explicit TRecordContentWalk(const TRecordDocument& document);
    template <class Sink> void Walk(const TRecordNode& element, std::string_view name, Sink& sink);
};

// One checking pass over the file's or the bytes' text (decoded and, when
// asked, repaired as LoadDocument does). None when the text is not what the
// tree's load takes, or when the pass cannot tell: the caller then loads
// through the tree, which raises the fault with its message and line (or
// takes the document after all).
std::optional<TRecordDocument> LoadRecords(const std::string& path, const TRecordLoadSettings& settings);
std::optional<TRecordDocument> LoadRecordsFromBytes(std::string_view bytes, std::string_view externalEncoding,
                                                    const TRecordLoadSettings& settings);

} // namespace corvane::xml
