/*
 * Reads and changes a pugixml tree through light handles: a document pointer, a node and, for an
 * attribute, its struct beside the owner element. As an attribute's handle holds its element as
 * the node, the attribute flag is asked before the node's type. An element's value goes through
 * SingleTextChild, which finds, joins or makes the one text node that stands for it. The writers
 * test new names and text before putting them in, then tell the document what changed. Steps
 * through the tree return new handles, empty ones where there is nothing to go to.
 */
#include <corvane/xml/XMLDocument.h>

#include <algorithm>
#include <charconv>
#include <climits>
#include <cstdlib>
#include <cstring>

#include <corvane/platform/Exceptions.h>
#include <corvane/platform/Format.h>
#include <corvane/platform/PlatformConst.h>
#include <corvane/platform/TextConv.h>
#include <corvane/xml/XMLConst.h>
#include <corvane/xml/XMLLoad.h>
#include <corvane/xml/XMLSave.h>
#include <corvane/xml/XMLText.h>
#include <corvane/xml/XMLVendorRegistry.h>

#include <corvane/xml/XMLNodeSupport.h>

namespace corvane {

using namespace xml;

namespace {

bool IsTextNode(pugi::xml_node node) noexcept
{
    const pugi::xml_node_type type = node.type();
    return type == pugi::node_pcdata || type == pugi::node_cdata;
}

} // namespace

// ---- IXMLNode --------------------------------------------------------------------

void IXMLNode::CheckAssigned() const
{
    // The writers use Doc_ without a further test once this has passed, so a node without a
    // document is refused as well.
    if (!Doc_ || !*this) throw EXMLDocError(XmlMsg::NoNode);
}

TNodeType IXMLNode::NodeType() const noexcept
{
    // Node_ is the owner element here, so its type would wrongly answer ntElement for an
    // attribute.
    if (HasAttr_) return ntAttribute;
    if (Element_) return ntElement;
    switch (Node_.type()) {
    case pugi::node_element: return ntElement;
    case pugi::node_pcdata: return ntText;
    case pugi::node_cdata: return ntCData;
    case pugi::node_comment: return ntComment;
    case pugi::node_pi:
    case pugi::node_declaration: return ntProcessingInstr;
    case pugi::node_doctype: return ntDocType;
    case pugi::node_document: return ntDocument;
    case pugi::node_null: break;
    }
    return ntReserved;
}

std::string_view IXMLNode::NodeName() const noexcept
{
    if (HasAttr_) return View(Attribute().name());
    switch (Node_.type()) {
    case pugi::node_element:
    case pugi::node_pi:
    case pugi::node_declaration: return View(Node_.name());
    case pugi::node_pcdata: return XmlMsg::TextNodeName;
    case pugi::node_cdata: return XmlMsg::CDataNodeName;
    case pugi::node_comment: return XmlMsg::CommentNodeName;
    case pugi::node_document: return XmlMsg::DocumentNodeName;
    case pugi::node_doctype: {
        // pugixml keeps the declaration's whole text; its name is the first word.
        const std::string_view text = View(Node_.value());
        // For " note [" start is 1 and end is 5, which gives "note". Where a search finds nothing,
        // npos is cut to the size, so a blank text gives an empty name instead of an exception
        // from substr.
        const std::size_t start = std::min(text.find_first_not_of(" \t\r\n"), text.size());
        const std::size_t end = std::min(text.find_first_of(" \t\r\n[", start), text.size());
        return text.substr(start, end - start);
    }
    case pugi::node_null: break;
    }
    return {};
}

std::string_view IXMLNode::LocalName() const noexcept
{
    // Other kinds keep their whole name, so a colon in a processing instruction's target cuts
    // nothing off.
    if (HasAttr_ || Node_.type() == pugi::node_element) return LocalOf(NodeName());
    return NodeName();
}

std::string IXMLNode::NamespaceURI() const { return std::string(NamespaceView()); }

std::string_view IXMLNode::NamespaceView() const noexcept
{
    if (!Doc_) return {};
    if (HasAttr_) {
        const std::string_view name = View(Attribute().name());
        // This name has no prefix, so it must be answered before the rule for unprefixed
        // attributes, which would put it in no namespace.
        if (name == "xmlns") return XmlnsNamespaceUri;
        const std::string_view prefix = PrefixOf(name);
        // The default namespace does not reach unprefixed attributes.
        return prefix.empty() ? std::string_view() : Doc_->NamespaceOf(Node_, prefix);
    }
    if (Node_.type() != pugi::node_element) return {};
    // For an unprefixed element the empty prefix is passed on, which asks for the default
    // namespace.
    return Doc_->NamespaceOf(Node_, PrefixOf(View(Node_.name())));
}

// The node that holds an element's whole text, for reading and for writing. An element without
// children gets an empty text node, so even a call of Text() may add to the tree. A lone text
// child is returned at once; any other mix, a lone comment included, goes to JoinedTextChild.
pugi::xml_node IXMLNode::SingleTextChild() const
{
    pugi::xml_node first = Node_.first_child();
    pugi::xml_node element = Node_; // a handle; the tree itself is not const
    if (!Present(first)) return element.append_child(pugi::node_pcdata);
    if (!Present(first.next_sibling()) && IsTextNode(first)) return first;
    return JoinedTextChild();
}

// Text and CDATA sections side by side are one text in XML (the split CDATA
// section is the only way to carry "]]>" in one): they are joined into the
// first of them, in document order. Comments and processing instructions
// among them hold no text and stay.
pugi::xml_node IXMLNode::JoinedTextChild() const
{
    pugi::xml_node first;
    std::size_t size = 0;
    int texts = 0;
    for (pugi::xml_node c = Node_.first_child(); c; c = c.next_sibling()) {
        // Thrown in the first pass, before anything is joined or removed, so an element with child
        // elements is left as it was.
        if (c.type() == pugi::node_element) throw EXMLDocError(XmlMsg::MsgNotSingleTextNode);
        if (!IsTextNode(c)) continue;
        if (!first) first = c;
        size += std::strlen(c.value());
        ++texts;
    }
    pugi::xml_node element = Node_;
    if (!first) return element.append_child(pugi::node_pcdata);
    if (texts == 1) return first;
    // With "a", a comment and a CDATA section "b" as children, the first node ends up holding
    // "ab", the comment stays and the section is removed.
    std::string joined;
    joined.reserve(size);
    for (pugi::xml_node c = first; c; c = c.next_sibling())
        if (IsTextNode(c)) joined += c.value();
    for (pugi::xml_node c = first.next_sibling(); c;) {
        // Taken before the removal, as a removed node no longer leads to its sibling.
        const pugi::xml_node next = c.next_sibling();
        if (IsTextNode(c)) element.remove_child(c);
        c = next;
    }
    first.set_value(joined.data(), joined.size());
    // The removals shift the positions of the children behind them.
    if (Doc_) Doc_->TreeChanged();
    return first;
}

// The result is a view into the tree, good only until that value is changed or its node removed.
// Document, doctype and XML declaration nodes fall to the default and give an empty text. An
// element with child elements makes SingleTextChild throw.
std::string_view IXMLNode::Text() const
{
    CheckAssigned();
    if (HasAttr_) return View(Attribute().value());
    if (Element_) return View(SingleTextChild().value());
    switch (Node_.type()) {
    case pugi::node_element: return View(SingleTextChild().value());
    case pugi::node_pcdata:
    case pugi::node_cdata:
    case pugi::node_comment:
    case pugi::node_pi: return View(Node_.value());
    default: return {};
    }
}

std::string IXMLNode::InnerXML() const
{
    // pugixml's printer writes to its own kind of writer.
    struct TPrintSink : pugi::xml_writer {
        explicit TPrintSink(TByteSink& out) : Out(out) {}
        void write(const void* data, std::size_t size) override { Out.Write(static_cast<const char*>(data), size); }
        TByteSink& Out;
    };
    if (HasAttr_ || Node_.type() != pugi::node_element) return {};
    std::string text;
    xml::TStringWriter out(text);
    TPrintSink print(out);
    // The element's own tags are left out, since only its children are printed; raw format adds no
    // indentation or line breaks between them.
    for (pugi::xml_node child = Node_.first_child(); child; child = child.next_sibling())
        child.print(print, "", pugi::format_raw, pugi::encoding_utf8);
    return text;
}

TVariant IXMLNode::NodeValue() const
{
    const std::string_view text = Text();
    // An empty text comes back as a default TVariant, not as an empty string.
    if (text.empty()) return TVariant();
    return TVariant(std::string(text));
}

// Sets the value of an attribute, element, text, comment or processing instruction; the other
// kinds throw. The text is tested by the rules of its kind before anything is stored, so a refused
// text leaves the old value in place.
void IXMLNode::SetNodeValue(std::string_view text)
{
    CheckAssigned();
    // The owner's name is looked up only for the message of a fault.
    if (HasAttr_) {
        pugi::xml_attribute attribute = Attribute();
        if (auto fault = xml::FindCharFault(text)) ThrowInvalidText(View(attribute.name()), *fault);
        attribute.set_value(text.data(), text.size());
        Doc_->MarkModified();
        return;
    }
    switch (Node_.type()) {
    case pugi::node_element: {
        if (auto fault = xml::FindCharFault(text)) ThrowInvalidText(View(Node_.name()), *fault);
        SingleTextChild().set_value(text.data(), text.size());
        break;
    }
    case pugi::node_pcdata:
    case pugi::node_cdata: CheckText(NodeName(), text); break;
    case pugi::node_comment:
        if (auto fault = xml::FindCommentFault(text)) ThrowInvalidText(NodeName(), *fault);
        break;
    case pugi::node_pi:
        // An instruction whose target is the XML declaration's has rules of its own for its data.
        if (View(Node_.name()) == XmlMsg::XmlTarget) CheckDeclarationData(text);
        else if (auto fault = xml::FindPIDataFault(text)) ThrowInvalidText(NodeName(), *fault);
        break;
    default: throw EXMLDocError(Format(XmlMsg::NoValueToSet, std::string(NodeName())));
    }
    // An element has no value of its own in pugixml: its text went into the text child above.
    if (Node_.type() != pugi::node_element) Node_.set_value(text.data(), text.size());
    Doc_->MarkModified();
}

// The temporary made by Decimal lives until the call returns, and pugixml has copied the text by
// then.
void IXMLNode::SetNodeValue(std::int32_t number) { SetNodeValue(std::string_view(Decimal(number))); }

void IXMLNode::SetNodeValue(const TVariant& value)
{
    if (value.IsInteger()) SetNodeValue(value.ToInteger());
    else SetNodeValue(value.TextView()); // Null: an empty text
}

IXMLNodeList IXMLNode::ChildNodes() const
{
    // Node_ would give the children of the owner element as the attribute's own. A null owner
    // makes a list that counts 0 and finds nothing.
    if (HasAttr_) return IXMLNodeList(Doc_, pugi::xml_node(), false);
    return IXMLNodeList(Doc_, Node_, false);
}

IXMLNodeList IXMLNode::AttributeNodes() const
{
    if (HasAttr_) return IXMLNodeList(Doc_, pugi::xml_node(), true);
    return IXMLNodeList(Doc_, Node_, true);
}

// One step of a path to this node. A position above 0 is taken from the caller as it is; with 0 or
// less the same-named elements before this one are counted.
std::string IXMLNode::Step(int position) const
{
    std::string step;
    if (HasAttr_) {
        step += '@';
        step += NodeName();
        return step;
    }
    if (!HasNode_) return {};
    const std::string_view name = NodeName();
    const auto sameName = [&](pugi::xml_node n) { return n.type() == pugi::node_element && View(n.name()) == name; };
    bool several = position > 1;
    if (position <= 0) {
        position = 1;
        for (pugi::xml_node n = Node_.previous_sibling(); n; n = n.previous_sibling())
            if (sameName(n)) ++position;
        several = position > 1;
    }
    // Position 1 alone does not tell whether the name is unique, so the siblings behind are
    // searched up to the first of that name. For the second of three "item" elements several is
    // already true and the search is skipped.
    for (pugi::xml_node n = Node_.next_sibling(); n && !several; n = n.next_sibling())
        if (sameName(n)) several = true;
    return StepText(name, position, several);
}

int IXMLNode::Line() const
{
    if (!Doc_ || !HasNode_) return 0;
    // The handle is made anew from Node_ alone, so an attribute answers with the line of its
    // element. Without a known offset the line is 0.
    const std::size_t offset = Doc_->SourceOffset(IXMLNode(Doc_, Node_));
    return offset == std::string_view::npos ? 0 : Doc_->LineAtOffset(offset);
}

IXMLNode IXMLNode::FirstChild() const noexcept
{
    if (HasAttr_) return IXMLNode();
    pugi::xml_node first = Node_.first_child();
    // A single step passes the hidden node, so two of them must not stand side by side;
    // NextSibling counts on the same.
    if (Present(first) && Doc_ && Doc_->IsHidden(first)) first = first.next_sibling();
    return Present(first) ? IXMLNode(Doc_, first, TPresent{}) : IXMLNode();
}

IXMLNode IXMLNode::NextSibling() const noexcept
{
    if (HasAttr_) {
        // From FirstAttribute on, this walks the attributes of one element and ends with an empty
        // handle.
        const pugi::xml_attribute next = Attribute().next_attribute();
        return Present(next) ? IXMLNode(Doc_, Node_, StructOf(next), TPresent{}) : IXMLNode();
    }
    pugi::xml_node next = Node_.next_sibling();
    if (Present(next) && Doc_ && Doc_->IsHidden(next)) next = next.next_sibling();
    return Present(next) ? IXMLNode(Doc_, next, TPresent{}) : IXMLNode();
}

IXMLNode IXMLNode::FirstAttribute() const noexcept
{
    if (HasAttr_ || !HasNode_) return IXMLNode();
    const pugi::xml_attribute first = Node_.first_attribute();
    return Present(first) ? IXMLNode(Doc_, Node_, StructOf(first), TPresent{}) : IXMLNode();
}

IXMLNode IXMLNode::ParentNode() const noexcept
{
    if (!HasNode_) return IXMLNode();
    if (HasAttr_) return IXMLNode(Doc_, Node_, TElement{});
    const pugi::xml_node parent = Node_.parent();
    // The document element gets an empty handle, since its parent is the document and not an
    // element; a walk upwards ends there. A node under a hidden parent has no parent to show
    // either.
    if (!Present(parent) || parent.type() != pugi::node_element || (Doc_ && Doc_->IsHidden(parent))) return IXMLNode();
    return IXMLNode(Doc_, parent, TElement{});
}

void IXMLNode::AppendText(std::string_view text, bool cdata)
{
    CheckAssigned();
    if (HasAttr_ || Node_.type() != pugi::node_element) ThrowNotAnElement(Node_);
    if (auto fault = xml::FindCharFault(text)) ThrowInvalidText(View(Node_.name()), *fault);
    if (!cdata) {
        // A new node is added even behind another text; SingleTextChild joins them when the value
        // is next asked for.
        Node_.append_child(pugi::node_pcdata).set_value(text.data(), text.size());
    } else {
        // A section ends at the first "]]>": it is split after its "]]".
        for (;;) {
            const std::size_t end = text.find("]]>");
            // "a]]>b" has end 1 and cut 3: the first section gets "a]]" and the next ">b", so
            // neither holds the end mark. An empty text still makes one empty section.
            const std::size_t cut = end == std::string_view::npos ? text.size() : end + 2;
            Node_.append_child(pugi::node_cdata).set_value(text.data(), cut);
            if (end == std::string_view::npos) break;
            text.remove_prefix(cut);
        }
    }
    Doc_->MarkModified();
}

// The name is taken as given: unlike a child created through IXMLNodeList, the element does not
// inherit its parent's prefix.
IXMLNode IXMLNode::AppendElement(std::string_view qualifiedName)
{
    CheckAssigned();
    if (HasAttr_ || Node_.type() != pugi::node_element) ThrowNotAnElement(Node_);
    CheckName(qualifiedName);
    pugi::xml_node element = Node_.append_child(pugi::node_element);
    // pugixml wants a NUL-terminated name, which a view does not promise, hence the copy.
    element.set_name(std::string(qualifiedName).c_str());
    Doc_->NoteAdded();
    Doc_->MarkModified();
    return IXMLNode(Doc_, element, TElement{});
}

// Adds without looking for an attribute of that name, so the caller must know that there is none;
// SetAttribute does look.
void IXMLNode::AppendAttribute(std::string_view name, std::string_view value)
{
    CheckAssigned();
    if (HasAttr_ || Node_.type() != pugi::node_element) ThrowNotAnElement(Node_);
    CheckName(name);
    CheckText(name, value);
    pugi::xml_attribute attribute = Node_.append_attribute(std::string(name).c_str());
    attribute.set_value(value.data(), value.size());
    Doc_->NoteName(name);
    Doc_->MarkModified();
}

TVariant IXMLNode::Attribute(std::string_view name) const
{
    CheckAssigned();
    // Like every lookup by name: the first attribute whose qualified or local name fits.
    if (!HasAttr_)
        for (pugi::xml_attribute a = Node_.first_attribute(); a; a = a.next_attribute())
            if (NameMatches(View(a.name()), name)) return TVariant(std::string(View(a.value())));
    // Without doAttrNull a missing attribute reads the same as an empty one. An attribute's
    // handle, which has no attributes itself, gets this answer too.
    return Doc_->Options().Contains(doAttrNull) ? TVariant() : TVariant(std::string());
}

void IXMLNode::SetAttribute(std::string_view name, const TVariant& value)
{
    CheckAssigned();
    if (HasAttr_ || Node_.type() != pugi::node_element) ThrowNotAnElement(Node_);
    pugi::xml_attribute found;
    // Only the exact qualified name fits here, while Attribute(name) also takes a local one:
    // setting "href" leaves an "a:href" alone and adds a new attribute.
    for (pugi::xml_attribute a = Node_.first_attribute(); a && !found; a = a.next_attribute())
        if (View(a.name()) == name) found = a;
    // Null removes the attribute; when there is none, the document is not marked as modified.
    if (value.IsNull()) {
        if (found) {
            Node_.remove_attribute(found);
            Doc_->TreeChanged();
            Doc_->MarkModified();
        }
        return;
    }
    // Kept in a variable of its own because text is a view into it until set_value has copied it.
    const std::string decimal = value.IsInteger() ? Decimal(value.ToInteger()) : std::string();
    const std::string_view text = value.IsInteger() ? std::string_view(decimal) : value.TextView();
    if (!found) CheckName(name);
    // Tested before the append below, so that a refused value leaves no empty attribute behind.
    CheckText(name, text);
    if (!found) {
        found = Node_.append_attribute(std::string(name).c_str());
        Doc_->NoteName(name);
    }
    found.set_value(text.data(), text.size());
    Doc_->MarkModified();
}

} // namespace corvane
