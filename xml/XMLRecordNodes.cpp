/*
 * Answers questions about one node or attribute of a record document: its name, namespace, text,
 * inner markup, path step and line. The answers are worked out on each call from the document's
 * flat node records. The walks rely on a first child sitting directly after its parent and on
 * siblings being chained by Next. Names and texts come back as views, while NodeValue, Attribute
 * and InnerXML copy. Without a document the name, namespace and step are empty, but Text,
 * NodeValue and Attribute throw.
 */
#include <corvane/xml/XMLRecords.h>

#include <algorithm>

#include <corvane/platform/Exceptions.h>
#include <corvane/platform/Format.h>
#include <corvane/xml/XMLConst.h>
#include <corvane/xml/XMLNodeSupport.h>
#include <corvane/xml/XMLRecordPrint.h>

namespace corvane::xml {

using records::None;
using records::TKind;

// ---- TRecordNode ----------------------------------------------------------------

std::string_view TRecordNode::NodeName() const noexcept
{
    if (!Doc_) return {};
    if (Attribute_) return RawName();
    const records::TNode& node = Record();
    switch (node.Kind) {
    case TKind::Element:
    case TKind::Instruction:
    case TKind::Declaration: return Doc_->At(node.Name, node.NameSize);
    case TKind::Text: return XmlMsg::TextNodeName;
    case TKind::CData: return XmlMsg::CDataNodeName;
    case TKind::Comment: return XmlMsg::CommentNodeName;
    case TKind::DocType: {
        // The declaration's whole text is kept; its name is the first word.
        const std::string_view text = RawValue();
        // Both searches are capped at the text's size, so a blank declaration gives an empty name
        // instead of an out-of-range substr. For "note[...]" start is 0 and end is 4, because "["
        // ends the name even with no space before it.
        const std::size_t start = std::min(text.find_first_not_of(" \t\r\n"), text.size());
        const std::size_t end = std::min(text.find_first_of(" \t\r\n[", start), text.size());
        return text.substr(start, end - start);
    }
    }
    return {};
}

// Only element and attribute names are split at the prefix; an instruction's target stays whole
// even with a colon in it.
std::string_view TRecordNode::LocalName() const noexcept
{
    if (Attribute_ || IsElement()) return LocalOf(NodeName());
    return NodeName();
}

std::string TRecordNode::NamespaceURI() const { return std::string(NamespaceView()); }

std::string_view TRecordNode::NamespaceView() const noexcept
{
    if (!Doc_) return {};
    if (Attribute_) {
        const std::string_view name = RawName();
        if (name == "xmlns") return XmlnsNamespaceUri;
        const std::string_view prefix = PrefixOf(name);
        // The default namespace does not reach unprefixed attributes.
        return prefix.empty() ? std::string_view() : Doc_->NamespaceOf(AttributeRecord().Owner, prefix);
    }
    if (!IsElement()) return {};
    // An empty prefix is looked up too, so an unprefixed element gets the default namespace in
    // scope.
    return Doc_->NamespaceOf(Index_, PrefixOf(RawName()));
}

std::string_view TRecordNode::Text() const
{
    if (!Doc_) throw EXMLDocError(XmlMsg::NoNode);
    if (Attribute_) return RawValue();
    const records::TNode& node = Record();
    switch (node.Kind) {
    case TKind::Text:
    case TKind::CData:
    case TKind::Comment:
    case TKind::Instruction: return RawValue();
    case TKind::Element: break;
    default: return {};
    }
    // This test must come first: without children, Index_ + 1 is some other node's record or lies
    // past the end.
    if (!node.HasChildren) return {};
    const records::TNode& first = Doc_->Nodes_[Index_ + 1];
    const bool firstIsText = first.Kind == TKind::Text || first.Kind == TKind::CData;
    // A sole text child is returned in place, with no copy.
    if (first.Next == None && firstIsText) return Doc_->At(first.Value, first.Size);
    // Text and CDATA sections side by side are one text, as the tree joins them.
    std::size_t size = 0;
    int texts = 0;
    std::uint32_t firstText = None;
    for (std::uint32_t c = Index_ + 1; c != None; c = Doc_->Nodes_[c].Next) {
        const records::TNode& child = Doc_->Nodes_[c];
        // The loop visits every child before anything is returned, so an element throws even when
        // it follows text.
        if (child.Kind == TKind::Element) throw EXMLDocError(XmlMsg::MsgNotSingleTextNode);
        if (child.Kind != TKind::Text && child.Kind != TKind::CData) continue;
        if (firstText == None) firstText = c;
        size += child.Size;
        ++texts;
    }
    if (firstText == None) return {};
    // Comments and instructions are skipped: "a<!--x-->" still has one text and needs no joining,
    // while "a<!--x-->b" has two and gives "ab".
    if (texts == 1) return Doc_->At(Doc_->Nodes_[firstText].Value, Doc_->Nodes_[firstText].Size);
    std::string joined;
    joined.reserve(size);
    for (std::uint32_t c = firstText; c != None; c = Doc_->Nodes_[c].Next) {
        const records::TNode& child = Doc_->Nodes_[c];
        if (child.Kind == TKind::Text || child.Kind == TKind::CData) joined += Doc_->At(child.Value, child.Size);
    }
    // The result is a view, so the joined string is handed to the document instead of dying with
    // this call.
    return Doc_->Joined(Index_, std::move(joined));
}

// Empty text becomes an empty variant, so an element without content and one with an empty CDATA
// section look alike here.
TVariant TRecordNode::NodeValue() const
{
    const std::string_view text = Text();
    if (text.empty()) return TVariant();
    return TVariant(std::string(text));
}

std::string TRecordNode::InnerXML() const
{
    if (!IsElement()) return {};
    std::string text;
    for (TRecordNode child = FirstChild(); child; child = child.NextSibling()) PrintRecord(child, text);
    return text;
}

// A caller that knows the 1-based position among the element siblings of the same name passes it;
// zero or less has it counted here.
std::string TRecordNode::Step(int position) const
{
    std::string step;
    if (!Doc_) return {};
    if (Attribute_) {
        step += '@';
        step += NodeName();
        return step;
    }
    const std::string_view name = NodeName();
    const auto sameName = [&](std::uint32_t n) {
        const records::TNode& node = Doc_->Nodes_[n];
        return node.Kind == TKind::Element && Doc_->At(node.Name, node.NameSize) == name;
    };
    const std::uint32_t parent = Record().Parent;
    bool several = position > 1;
    if (position <= 0) {
        position = 1;
        // Counts from the first sibling up to this node. For the second "a" in a, b, a the
        // position goes from 1 to 2, and "b" adds nothing.
        for (std::uint32_t n = parent == None ? Doc_->FirstTop_ : parent + 1; n != Index_; n = Doc_->Nodes_[n].Next)
            if (sameName(n)) ++position;
        several = position > 1;
    }
    // Position 1 does not show whether the name is unique, so later siblings are searched until
    // one matches. A higher position has already proved it is not.
    for (std::uint32_t n = Record().Next; n != None && !several; n = Doc_->Nodes_[n].Next)
        if (sameName(n)) several = true;
    return StepText(name, position, several);
}

// Zero stands for no known line: no document, or a node with no offset in the source.
int TRecordNode::Line() const
{
    if (!Doc_) return 0;
    const std::size_t offset = Doc_->SourceOffset(*this);
    return offset == std::string_view::npos ? 0 : Doc_->LineAtOffset(offset);
}

TRecordNodeList TRecordNode::ChildNodes() const
{
    // An attribute, like a node without a document, passes None as the list's parent.
    return TRecordNodeList(Doc_, Doc_ && !Attribute_ ? Index_ : None, false);
}

TRecordNodeList TRecordNode::AttributeNodes() const
{
    return TRecordNodeList(Doc_, Doc_ && !Attribute_ ? Index_ : None, true);
}

TVariant TRecordNode::Attribute(std::string_view name) const
{
    if (!Doc_) throw EXMLDocError(XmlMsg::NoNode);
    // Like every lookup by name: the first attribute whose qualified or local name fits.
    if (!Attribute_)
        for (TRecordNode a = FirstAttribute(); a; a = a.NextSibling())
            if (NameMatches(a.RawName(), name)) return TVariant(std::string(a.RawValue()));
    // A missing attribute is null or an empty string as doAttrNull says; one present with an empty
    // value gives an empty string either way.
    return Doc_->Options().Contains(doAttrNull) ? TVariant() : TVariant(std::string());
}

} // namespace corvane::xml
