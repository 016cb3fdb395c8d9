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

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <corvane/platform/Exceptions.h>
#include <corvane/platform/Variant.h>
#include <corvane/xml/XMLContentWalk.h>
#include <corvane/xml/XMLDocOptions.h>
#include <corvane/xml/XMLDocument.h>
#include <corvane/xml/XMLLoad.h>
#include <corvane/xml/XMLNodeSupport.h>
#include <corvane/xml/XMLSourceRepair.h>
#include <corvane/xml/XMLSpaceRuns.h>

namespace corvane::xml {

class TRecordDocument;
class TRecordNodeList;

// The records of one document, laid out in document order (a node's first
// child, when it has one, is the record after it). Offsets are into the
// decoded text, which the records share and never outlive.
namespace records {

enum class TKind : std::uint8_t { Element,
                                  Text,
                                  CData,
                                  Comment,
                                  Instruction, // a processing instruction
                                  Declaration, // the XML declaration: its pseudo-attributes are attributes
                                  DocType };

inline constexpr std::uint32_t None = 0xFFFFFFFFu;

struct TNode {
    TKind Kind;
    bool HasChildren; // an instruction: whether it holds data, even none ("<?p ?>", not "<?p?>")
    std::uint16_t NameSize;
    std::uint32_t Name;   // element, instruction, declaration
    std::uint32_t Value;  // text, CDATA, comment, instruction, DOCTYPE; element, declaration: the first attribute
    std::uint32_t Size;   // of the value; element, declaration: the number of attributes
    std::uint32_t Parent; // None for the document's own children
    std::uint32_t Next;   // the next sibling; None for the last
};

struct TAttribute {
    std::uint32_t Name, NameSize, Value, Size;
    std::uint32_t Owner; // the element
};

} // namespace records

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
    // An instruction written with data after its target, even empty data.
    bool HoldsData() const noexcept;

private:
    friend class TRecordDocument;
    friend class TRecordNodeList;
    friend class TRecordContentWalk;
    TRecordNode(const TRecordDocument* doc, std::uint32_t index, bool attribute) noexcept
        : Doc_(doc),
          Index_(index),
          Attribute_(attribute)
    {
    }

    const records::TNode& Record() const noexcept;
    const records::TAttribute& AttributeRecord() const noexcept;
    // The element of an attribute, or the node itself.
    std::uint32_t NodeIndex() const noexcept;
    bool IsElement() const noexcept;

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
    static constexpr std::uint32_t DocumentOwner = records::None - 1;
    TRecordNodeList(const TRecordDocument* doc, std::uint32_t owner, bool attributes) noexcept
        : Doc_(doc),
          Owner_(owner),
          Attributes_(attributes)
    {
    }
    std::uint32_t First() const noexcept; // the first child or attribute, None when there is none
    TRecordNode Make(std::uint32_t index) const noexcept { return TRecordNode(Doc_, index, Attributes_); }
    bool Matches(std::uint32_t child, std::string_view ownerNamespace, std::string_view name) const noexcept;
    std::string_view ChildNamespace() const noexcept;

    const TRecordDocument* Doc_ = nullptr;
    std::uint32_t Owner_ = records::None; // None: no owner, the list is empty
    bool Attributes_ = false;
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

    // The records themselves, for the walks.
    std::span<const records::TNode> NodeRecords() const noexcept { return Nodes_; }
    std::span<const records::TAttribute> AttributeRecords() const noexcept { return Attributes_; }
    // The view of `length` bytes of the text at `offset`.
    std::string_view At(std::uint32_t offset, std::uint32_t length) const noexcept { return {Text_ + offset, length}; }
    // The bytes the records take, beside the text.
    std::size_t RecordBytes() const noexcept;
    // Whether whitespace-only text was kept as text nodes.
    bool KeepsWhitespace() const noexcept { return KeepWhitespace_; }

private:
    friend class TRecordNode;
    friend class TRecordNodeList;
    friend class TRecordBuilder;

    std::string_view NamespaceOf(std::uint32_t scope, std::string_view prefix) const noexcept;
    int LineAtOffset(std::size_t offset) const;
    // The text of an element's text children joined, kept for as long as the document.
    std::string_view Joined(std::uint32_t element, std::string joined) const;
    // Where a walk by position over a child list stood last.
    struct TListPlace {
        std::uint32_t Owner = records::None;
        int Index = -1;
        std::uint32_t Node = records::None;
        int Count = -1;
    };
    TListPlace& PlaceOf(std::uint32_t owner) const noexcept;

    std::shared_ptr<TTextBuffer> Source_;
    const char* Text_ = nullptr;
    std::vector<records::TNode> Nodes_;
    std::vector<records::TAttribute> Attributes_;
    std::uint32_t FirstTop_ = records::None; // the document's first child
    TXMLDocOptions Options_;
    bool HasNamespaces_ = false;
    long long DeepestDeclaration_ = 0;
    bool TrackLines_ = false;
    bool KeepWhitespace_ = false;
    std::vector<std::size_t> LineBreaks_;
    TSourceRepairs Repairs_;
    // Where Line reads the text again from, as the tree's document does.
    std::string Path_;
    std::string_view Origin_;
    std::string OriginEncoding_;
    mutable std::vector<std::pair<std::uint32_t, std::unique_ptr<std::string>>> Joined_;
    mutable std::array<TListPlace, 4> Places_{};
    mutable std::size_t NextPlace_ = 0;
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

private:
    struct TFrame {
        std::uint32_t Element;
        std::string_view Name;
        std::uint32_t Next; // the next child to take, None when all are done
        bool AfterText;
        bool HasChildren;
    };
    template <class Sink> void Begin(std::uint32_t element, std::string_view name, Sink& sink);
    template <class Sink> static void Emit(std::string_view run, Sink& sink)
    {
        if (!run.empty()) sink.Space(run);
    }

    // The whitespace-only runs the load left out, read back from the text
    // as TXMLDroppedSpace reads them from the tree's.
    bool IsEmptyElementTag(std::uint32_t next) const noexcept;
    std::size_t StartOfMarkup(std::uint32_t node) const noexcept;
    std::string_view Before(std::uint32_t node);
    std::string_view AtEnd(std::uint32_t element, std::string_view name, bool hasChildren, std::uint32_t next);
    std::size_t EndTagOf(std::uint32_t element, std::string_view name, bool hasChildren, std::uint32_t next);

    struct TEndTag {
        std::uint32_t Element;
        std::size_t At;
    };
    const TRecordDocument* Doc_;
    std::span<const records::TNode> Nodes_;
    std::string_view Text_;
    TSpaceRuns Runs_;
    bool Space_;
    std::vector<TFrame> Stack_;
    std::vector<TXMLAttributeText> Attributes_;
    std::vector<std::uint32_t> Chain_;
    std::vector<TEndTag> Known_;
};

// One checking pass over the file's or the bytes' text (decoded and, when
// asked, repaired as LoadDocument does). None when the text is not what the
// tree's load takes, or when the pass cannot tell: the caller then loads
// through the tree, which raises the fault with its message and line (or
// takes the document after all).
std::optional<TRecordDocument> LoadRecords(const std::string& path, const TRecordLoadSettings& settings);
std::optional<TRecordDocument> LoadRecordsFromBytes(std::string_view bytes, std::string_view externalEncoding,
                                                    const TRecordLoadSettings& settings);

// ---- The walks, inline: a reader calls them for every element it reads ----

inline const records::TNode& TRecordNode::Record() const noexcept { return Doc_->Nodes_[Index_]; }
inline const records::TAttribute& TRecordNode::AttributeRecord() const noexcept { return Doc_->Attributes_[Index_]; }

inline TRecordNode::operator bool() const noexcept { return Doc_ != nullptr; }

inline bool TRecordNode::IsAttribute() const noexcept { return Attribute_; }

inline std::uint32_t TRecordNode::NodeIndex() const noexcept { return Attribute_ ? AttributeRecord().Owner : Index_; }

inline bool TRecordNode::IsElement() const noexcept { return Doc_ && !Attribute_ && Record().Kind == records::TKind::Element; }

inline TNodeType TRecordNode::NodeType() const noexcept
{
    if (!Doc_) return ntReserved;
    if (Attribute_) return ntAttribute;
    switch (Record().Kind) {
    case records::TKind::Element: return ntElement;
    case records::TKind::Text: return ntText;
    case records::TKind::CData: return ntCData;
    case records::TKind::Comment: return ntComment;
    case records::TKind::Instruction:
    case records::TKind::Declaration: return ntProcessingInstr;
    case records::TKind::DocType: return ntDocType;
    }
    return ntReserved;
}

inline std::string_view TRecordNode::RawName() const noexcept
{
    if (!Doc_) return {};
    if (Attribute_) {
        const records::TAttribute& a = AttributeRecord();
        return Doc_->At(a.Name, a.NameSize);
    }
    const records::TNode& node = Record();
    switch (node.Kind) {
    case records::TKind::Element:
    case records::TKind::Instruction:
    case records::TKind::Declaration: return Doc_->At(node.Name, node.NameSize);
    default: return {};
    }
}

inline std::string_view TRecordNode::RawValue() const noexcept
{
    if (!Doc_) return {};
    if (Attribute_) {
        const records::TAttribute& a = AttributeRecord();
        return Doc_->At(a.Value, a.Size);
    }
    const records::TNode& node = Record();
    switch (node.Kind) {
    case records::TKind::Element:
    case records::TKind::Declaration: return {};
    default: return Doc_->At(node.Value, node.Size);
    }
}

inline bool TRecordNode::HoldsData() const noexcept
{
    return Doc_ && !Attribute_ && Record().Kind == records::TKind::Instruction && Record().HasChildren;
}

inline TRecordNode TRecordNode::FirstChild() const noexcept
{
    if (!Doc_ || Attribute_ || Record().Kind == records::TKind::Instruction || !Record().HasChildren) return {};
    return TRecordNode(Doc_, Index_ + 1, false);
}

inline TRecordNode TRecordNode::NextSibling() const noexcept
{
    if (!Doc_) return {};
    if (Attribute_) {
        const records::TNode& owner = Doc_->Nodes_[AttributeRecord().Owner];
        return Index_ + 1 < owner.Value + owner.Size ? TRecordNode(Doc_, Index_ + 1, true) : TRecordNode();
    }
    const std::uint32_t next = Record().Next;
    return next == records::None ? TRecordNode() : TRecordNode(Doc_, next, false);
}

inline TRecordNode TRecordNode::FirstAttribute() const noexcept
{
    if (!Doc_ || Attribute_) return {};
    const records::TNode& node = Record();
    if ((node.Kind != records::TKind::Element && node.Kind != records::TKind::Declaration) || node.Size == 0) return {};
    return TRecordNode(Doc_, node.Value, true);
}

inline TRecordNode TRecordNode::ParentNode() const noexcept
{
    if (!Doc_) return {};
    if (Attribute_) return TRecordNode(Doc_, AttributeRecord().Owner, false);
    const std::uint32_t parent = Record().Parent;
    return parent == records::None ? TRecordNode() : TRecordNode(Doc_, parent, false);
}

template <class Visit> void TRecordNode::ForEachAttribute(Visit&& visit) const
{
    if (Attribute_ || !Doc_) return;
    const records::TNode& node = Record();
    if (node.Kind != records::TKind::Element && node.Kind != records::TKind::Declaration) return;
    for (std::uint32_t a = node.Value; a < node.Value + node.Size; ++a) {
        const records::TAttribute& attribute = Doc_->Attributes_[a];
        if (!visit(Doc_->At(attribute.Name, attribute.NameSize), Doc_->At(attribute.Value, attribute.Size))) return;
    }
}

template <class Visit> void ForEachChildElement(const TRecordNode& element, Visit&& visit)
{
    for (TRecordNode child = element.FirstChild(); child; child = child.NextSibling())
        if (child.NodeType() == ntElement) visit(child, child.RawName());
}

template <class Sink> void TRecordContentWalk::Begin(std::uint32_t element, std::string_view name, Sink& sink)
{
    Attributes_.clear();
    std::size_t declarations = 0;
    const records::TNode& node = Nodes_[element];
    for (const records::TAttribute& a : Doc_->AttributeRecords().subspan(node.Value, node.Size)) {
        const std::string_view attributeName = Doc_->At(a.Name, a.NameSize);
        const TXMLAttributeText& made =
            Attributes_.emplace_back(TXMLAttributeText{attributeName, Doc_->At(a.Value, a.Size), xml::ColonIn(attributeName)});
        if (xml::IsXmlnsName(made.Name)) ++declarations;
    }
    sink.Start(TRecordNode(Doc_, element, false), name, TXMLAttributeTexts{Attributes_, declarations});
    Stack_.push_back({element, name, node.HasChildren ? element + 1 : records::None, false, node.HasChildren});
}

template <class Sink> void TRecordContentWalk::Walk(const TRecordNode& element, std::string_view name, Sink& sink)
{
    Stack_.clear();
    if (!element || element.IsAttribute()) return;
    Begin(element.Index_, name, sink);
    while (!Stack_.empty()) {
        TFrame& frame = Stack_.back();
        if (frame.Next == records::None) {
            if (Space_ && !frame.AfterText) {
                const std::uint32_t next = Stack_.size() > 1 ? Stack_[Stack_.size() - 2].Next : Nodes_[frame.Element].Next;
                if (frame.HasChildren || !IsEmptyElementTag(next)) Emit(AtEnd(frame.Element, frame.Name, frame.HasChildren, next), sink);
            }
            Stack_.pop_back();
            sink.End();
            continue;
        }
        const std::uint32_t index = frame.Next;
        const records::TNode& node = Nodes_[index];
        frame.Next = node.Next;
        const bool spaceBefore = Space_ && !frame.AfterText;
        frame.AfterText = node.Kind == records::TKind::Text;
        switch (node.Kind) {
        case records::TKind::Element: {
            const std::string_view childName = Doc_->At(node.Name, node.NameSize);
            if (spaceBefore) Emit(Before(index), sink);
            Begin(index, childName, sink);
            break;
        }
        case records::TKind::Text: sink.Text(Doc_->At(node.Value, node.Size), false); break;
        case records::TKind::CData:
            if (spaceBefore) Emit(Before(index), sink);
            sink.Text(Doc_->At(node.Value, node.Size), true);
            break;
        default:
            if (spaceBefore) Emit(Before(index), sink);
            break;
        }
    }
}

} // namespace corvane::xml
