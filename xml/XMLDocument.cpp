#include "xml/XMLDocument.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "xml/XMLVendorRegistry.h"
#include "xml/XMLLoad.h"
#include "xml/XMLSave.h"
#include "xml/XMLText.h"
#include "xml/XMLConst.h"
#include "platform/PlatformConst.h"
#include "platform/Exceptions.h"
#include "platform/Format.h"
#include "platform/TextConv.h"

namespace corvane {

namespace {

constexpr std::string_view XmlNamespaceUri = "http://www.w3.org/XML/1998/namespace";
constexpr std::string_view XmlnsNamespaceUri = "http://www.w3.org/2000/xmlns/";
constexpr std::string_view XmlTarget = XmlMsg::XmlTarget;

std::string_view View(const char* s) noexcept { return s ? std::string_view(s) : std::string_view(); }

// Names are a few bytes long: the loops below beat calls into the C library.
std::size_t ColonIn(std::string_view name) noexcept
{
    for (std::size_t i = 0; i < name.size(); ++i)
        if (name[i] == ':') return i;
    return std::string_view::npos;
}

std::string_view PrefixOf(std::string_view qualified) noexcept
{
    const std::size_t colon = ColonIn(qualified);
    return colon == std::string_view::npos ? std::string_view() : qualified.substr(0, colon);
}

std::string_view LocalOf(std::string_view qualified) noexcept
{
    const std::size_t colon = ColonIn(qualified);
    return colon == std::string_view::npos ? qualified : qualified.substr(colon + 1);
}

bool NameMatches(std::string_view qualified, std::string_view name) noexcept
{
    return qualified == name || LocalOf(qualified) == name;
}

bool IsXmlnsName(std::string_view name) noexcept
{
    return name.substr(0, 5) == "xmlns" && (name.size() == 5 || name[5] == ':');
}

// A processing instruction with the target "xml": the declaration that
// CreateNode makes. A loaded declaration is pugixml's own node type.
bool IsDeclaration(pugi::xml_node node) noexcept
{
    return node.type() == pugi::node_declaration || (node.type() == pugi::node_pi && View(node.name()) == XmlTarget);
}

int ClampedOffset(std::size_t offset) noexcept
{
    return offset > static_cast<std::size_t>(INT_MAX) ? INT_MAX : static_cast<int>(offset);
}

[[noreturn]] void ThrowInvalidText(std::string_view owner, const xml::TTextFault& fault)
{
    throw EXMLDocError(Format(XmlMsg::MsgInvalidXmlText, std::string(owner), fault.What, ClampedOffset(fault.Offset)));
}

void CheckText(std::string_view owner, std::string_view text)
{
    if (auto fault = xml::FindCharFault(text)) ThrowInvalidText(owner, *fault);
}

void CheckName(std::string_view name)
{
    if (!xml::IsXmlName(name)) ThrowInvalidText(name, {0, XmlMsg::NotAnXmlName});
}

// The declaration's data, as written by the writer: version="1.0", perhaps
// followed by more pseudo-attributes. Only checked: the saved file always
// carries the fixed declaration.
void CheckDeclarationData(std::string_view data)
{
    if (auto fault = xml::FindPIDataFault(data)) ThrowInvalidText(XmlTarget, *fault);
    std::size_t pos = 0;
    const auto space = [&] {
        while (pos < data.size() && (data[pos] == ' ' || data[pos] == '\t' || data[pos] == '\r' || data[pos] == '\n')) ++pos;
    };
    const auto fail = [&] { ThrowInvalidText(XmlTarget, {pos, XmlMsg::NotADeclaration}); };
    space();
    while (pos < data.size()) {
        const std::size_t nameStart = pos;
        while (pos < data.size() && data[pos] != '=' && data[pos] != ' ' && data[pos] != '\t') ++pos;
        if (!xml::IsXmlName(data.substr(nameStart, pos - nameStart))) fail();
        space();
        if (pos >= data.size() || data[pos] != '=') fail();
        ++pos;
        space();
        if (pos >= data.size() || (data[pos] != '"' && data[pos] != '\'')) fail();
        const std::size_t close = data.find(data[pos], pos + 1);
        if (close == std::string_view::npos) fail();
        pos = close + 1;
        space();
    }
}

std::string Decimal(std::int32_t number)
{
    char digits[16];
    const auto result = std::to_chars(digits, digits + sizeof digits, number);
    return std::string(digits, result.ptr);
}

std::string QuotedName(pugi::xml_node node)
{
    return node ? std::string(IXMLNode(nullptr, node).NodeName()) : std::string();
}

[[noreturn]] void ThrowCannotAdd(const IXMLNode& node, pugi::xml_node owner)
{
    throw EXMLDocError(Format(XmlMsg::CannotAddNode, std::string(node.NodeName()), QuotedName(owner)));
}

[[noreturn]] void ThrowNotAnElement(pugi::xml_node node)
{
    throw EXMLDocError(Format(XmlMsg::NotAnElement, QuotedName(node)));
}

// pugixml frees a subtree with one nested call per level; to this depth that
// is safe on any stack.
constexpr int RecursiveFreeDepth = 64;
// A loaded tree this deep is freed without a look: reading it adds at most a
// text below an empty element, and anything added through the lists ends the
// trust.
constexpr long long ShallowLoadDepth = RecursiveFreeDepth / 2;

bool DeeperThan(pugi::xml_node top, int limit) noexcept
{
    pugi::xml_node node = top.first_child();
    int depth = 1;
    while (node) {
        if (depth > limit) return true;
        if (node.first_child()) {
            node = node.first_child();
            ++depth;
            continue;
        }
        while (!node.next_sibling()) {
            node = node.parent();
            --depth;
            if (node == top) return false;
        }
        node = node.next_sibling();
    }
    return false;
}

// Frees `node`, a child of `parent`, with everything below it. A deep subtree
// is taken apart from below, each node once it has no children left.
void RemoveSubtree(pugi::xml_node parent, pugi::xml_node node, bool knownShallow)
{
    if (!knownShallow && DeeperThan(node, RecursiveFreeDepth)) {
        pugi::xml_node n = node;
        for (;;) {
            pugi::xml_node c = n.first_child();
            while (c && !c.first_child()) {
                const pugi::xml_node next = c.next_sibling();
                n.remove_child(c);
                c = next;
            }
            if (c) {
                n = c;
                continue;
            }
            if (n == node) break;
            pugi::xml_node up = n.parent();
            up.remove_child(n);
            n = up;
        }
    }
    parent.remove_child(node);
}

[[noreturn]] void ThrowListIndex(int index)
{
    throw EListError(Format(PlatformConst::MsgListIndex, index));
}

} // namespace

// ---- TXMLDocument --------------------------------------------------------------

TXMLDocument::TXMLDocument() : Vendor_(DefaultDOMVendor()), Options_(DefaultXMLDocOptions) {}

TXMLDocument::~TXMLDocument()
{
    try {
        SetActive(false);
    } catch (...) {
        // A failed write-back cannot be reported from here; the tree is gone either way.
    }
}

void TXMLDocument::CheckActive() const
{
    if (!Active_) throw EXMLDocError(XmlMsg::MsgNoActiveDocument);
}

void TXMLDocument::CheckVendor() const
{
    if (!Vendor_) throw EDOMException(Format(XmlMsg::MsgNoDomVendor, ""));
    if (!IsRegisteredDOMVendor(Vendor_)) throw EDOMException(Format(XmlMsg::MsgNoDomVendor, Vendor_->Description()));
}

void TXMLDocument::DropTree() noexcept
{
    Doc_.reset();
    Source_ = xml::TTextBuffer();
    Holder_ = pugi::xml_node();
    HolderMade_ = false;
    Active_ = false;
    Modified_ = false;
    HasNamespaces_ = false;
    ShallowTree_ = false;
    ListMemo_.fill(TNodeListCache{});
    TreeChanged();
}

void TXMLDocument::SetActive(bool active)
{
    if (active) {
        if (Active_) return;
        CheckVendor();
        Doc_ = std::make_unique<pugi::xml_document>();
        Holder_ = pugi::xml_node();
        HolderMade_ = false;
        FileName_.clear();
        Modified_ = false;
        HasNamespaces_ = false;
        TreeChanged();
        Active_ = true;
        return;
    }
    if (!Active_) return;
    if (Options_.Contains(doAutoSave) && Modified_ && !FileName_.empty()) {
        try {
            SaveToFile(FileName_);
        } catch (...) {
            DropTree();
            throw;
        }
    }
    DropTree();
}

void TXMLDocument::LoadFromFile(const std::string& fileName)
{
    SetActive(false);
    FileName_ = fileName;
    if (fileName.empty()) throw EXMLDocError(XmlMsg::MsgFileNameBlank);
    CheckVendor();
    xml::TLoadedDocument loaded = xml::LoadDocument(fileName, ParseOptions_.Contains(poPreserveWhiteSpace));
    Source_ = std::move(loaded.Text);
    Doc_ = std::move(loaded.Document);
    HasNamespaces_ = loaded.HasNamespaces;
    ShallowTree_ = loaded.MaxDepth <= ShallowLoadDepth;
    Holder_ = pugi::xml_node();
    HolderMade_ = false;
    Modified_ = false;
    TreeChanged();
    Active_ = true;
}

void TXMLDocument::Clear()
{
    CheckActive();
    DropTree();
    SetActive(true);
}

void TXMLDocument::SaveToFile(const std::string& fileName)
{
    CheckActive();
    if (fileName.empty()) throw EXMLDocError(XmlMsg::MsgFileNameBlank);
    xml::SaveDocument(*Doc_, Holder_, fileName, Options_.Contains(doNodeAutoIndent));
    if (fileName == FileName_) Modified_ = false;
}

IXMLNode TXMLDocument::Node()
{
    CheckActive();
    return IXMLNode(this, *Doc_);
}

IXMLNodeList TXMLDocument::ChildNodes()
{
    CheckActive();
    return IXMLNodeList(this, *Doc_, false);
}

pugi::xml_node TXMLDocument::Detached()
{
    if (!HolderMade_) {
        Holder_ = Doc_->append_child(pugi::node_element);
        HolderMade_ = true;
    }
    return Holder_;
}

bool TXMLDocument::HasDocumentElement() const noexcept
{
    for (pugi::xml_node n = Doc_->first_child(); n; n = n.next_sibling())
        if (n.type() == pugi::node_element && !IsHidden(n)) return true;
    return false;
}

IXMLNode TXMLDocument::CreateNode(std::string_view nameOrData, TNodeType type, std::string_view data)
{
    CheckActive();
    pugi::xml_node node;
    switch (type) {
    case ntElement:
        CheckName(nameOrData);
        node = Detached().append_child(pugi::node_element);
        node.set_name(std::string(nameOrData).c_str());
        break;
    case ntComment:
        if (auto fault = xml::FindCommentFault(nameOrData)) ThrowInvalidText(XmlMsg::CommentNodeName, *fault);
        node = Detached().append_child(pugi::node_comment);
        node.set_value(nameOrData.data(), nameOrData.size());
        break;
    case ntText:
    case ntCData:
        CheckText(type == ntText ? XmlMsg::TextNodeName : XmlMsg::CDataNodeName, nameOrData);
        node = Detached().append_child(type == ntText ? pugi::node_pcdata : pugi::node_cdata);
        node.set_value(nameOrData.data(), nameOrData.size());
        break;
    case ntProcessingInstr:
        // pugixml lets a declaration node live only directly under the document,
        // so the declaration is made as a processing instruction "xml"; the save
        // writes the one fixed declaration in its place.
        if (nameOrData == XmlTarget) {
            CheckDeclarationData(data);
        } else {
            CheckName(nameOrData);
            if (EqualsIgnoringAsciiCase(nameOrData, XmlTarget)) ThrowInvalidText(nameOrData, {0, XmlMsg::ReservedTarget});
            if (auto fault = xml::FindPIDataFault(data)) ThrowInvalidText(nameOrData, *fault);
        }
        node = Detached().append_child(pugi::node_pi);
        node.set_name(std::string(nameOrData).c_str());
        node.set_value(data.data(), data.size());
        break;
    case ntAttribute: {
        CheckName(nameOrData);
        NoteName(nameOrData);
        pugi::xml_node holder = Detached();
        return IXMLNode(this, holder, holder.append_attribute(std::string(nameOrData).c_str()));
    }
    default:
        throw EXMLDocError(Format(XmlMsg::UnsupportedNodeType, static_cast<int>(type)));
    }
    return IXMLNode(this, node);
}

IXMLNode TXMLDocument::AddChild(std::string_view tagName)
{
    CheckActive();
    if (HasDocumentElement()) throw EXMLDocError(XmlMsg::SecondDocumentElement);
    CheckName(tagName);
    pugi::xml_node element = Doc_->append_child(pugi::node_element);
    element.set_name(std::string(tagName).c_str());
    KeepHolderLast();
    MarkModified();
    return IXMLNode(this, element);
}

IXMLNode TXMLDocument::DocumentElement()
{
    CheckActive();
    for (pugi::xml_node n = Doc_->last_child(); n; n = n.previous_sibling())
        if (n.type() == pugi::node_element && !IsHidden(n)) return IXMLNode(this, n);
    return IXMLNode();
}

void TXMLDocument::NoteName(std::string_view name) noexcept
{
    if (IsXmlnsName(name)) HasNamespaces_ = true;
}

std::string_view TXMLDocument::NamespaceOf(pugi::xml_node scope, std::string_view prefix) const noexcept
{
    if (prefix == "xml") return XmlNamespaceUri;
    if (prefix == "xmlns") return XmlnsNamespaceUri;
    if (!HasNamespaces_) return {};
    for (pugi::xml_node n = scope; n && n.type() == pugi::node_element; n = n.parent()) {
        for (pugi::xml_attribute a = n.first_attribute(); a; a = a.next_attribute()) {
            const std::string_view name = View(a.name());
            if (prefix.empty() ? name == "xmlns" : (name.size() == prefix.size() + 6 && name.substr(0, 6) == "xmlns:"
                                                    && name.substr(6) == prefix))
                return View(a.value());
        }
    }
    return {};
}

const TNodeListCache* TXMLDocument::RecallList(const void* owner, bool attributes) const noexcept
{
    for (const TNodeListCache& m : ListMemo_)
        if (m.Owner == owner && m.Attributes == attributes && m.Stamp == TreeStamp_) return &m;
    return nullptr;
}

TNodeListCache* TXMLDocument::RememberList(const TNodeListCache& cache) const noexcept
{
    TNodeListCache* slot = nullptr;
    for (TNodeListCache& m : ListMemo_)
        if (m.Owner == cache.Owner && m.Attributes == cache.Attributes) slot = &m;
    if (!slot) {
        const auto worth = [this](const TNodeListCache& m) {
            return (m.Owner == nullptr || m.Stamp != TreeStamp_) ? -1 : std::max(m.Count, m.Index);
        };
        slot = &*std::min_element(ListMemo_.begin(), ListMemo_.end(),
                                  [&](const TNodeListCache& a, const TNodeListCache& b) { return worth(a) < worth(b); });
    }
    *slot = cache;
    return slot;
}

// ---- IXMLNode --------------------------------------------------------------------

void IXMLNode::CheckAssigned() const
{
    if (!Doc_ || !*this) throw EXMLDocError(XmlMsg::NoNode);
}

TNodeType IXMLNode::NodeType() const noexcept
{
    if (HasAttr_) return ntAttribute;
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
    if (HasAttr_ || Node_.type() == pugi::node_element) return LocalOf(NodeName());
    return NodeName();
}

std::string IXMLNode::NamespaceURI() const
{
    if (!Doc_) return {};
    if (HasAttr_) {
        const std::string_view name = View(Attribute().name());
        if (name == "xmlns") return std::string(XmlnsNamespaceUri);
        const std::string_view prefix = PrefixOf(name);
        // The default namespace does not reach unprefixed attributes.
        return prefix.empty() ? std::string() : std::string(Doc_->NamespaceOf(Node_, prefix));
    }
    if (Node_.type() != pugi::node_element) return {};
    return std::string(Doc_->NamespaceOf(Node_, PrefixOf(View(Node_.name()))));
}

pugi::xml_node IXMLNode::SingleTextChild() const
{
    pugi::xml_node first = Node_.first_child();
    pugi::xml_node element = Node_; // a handle; the tree itself is not const
    if (!first) return element.append_child(pugi::node_pcdata);
    if (first.next_sibling() || (first.type() != pugi::node_pcdata && first.type() != pugi::node_cdata))
        throw EXMLDocError(XmlMsg::MsgNotSingleTextNode);
    return first;
}

std::string_view IXMLNode::Text() const
{
    CheckAssigned();
    if (HasAttr_) return View(Attribute().value());
    switch (Node_.type()) {
    case pugi::node_element: return View(SingleTextChild().value());
    case pugi::node_pcdata:
    case pugi::node_cdata:
    case pugi::node_comment:
    case pugi::node_pi: return View(Node_.value());
    default: return {};
    }
}

TVariant IXMLNode::NodeValue() const
{
    const std::string_view text = Text();
    if (text.empty()) return TVariant();
    return TVariant(std::string(text));
}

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
        if (View(Node_.name()) == XmlTarget) CheckDeclarationData(text);
        else if (auto fault = xml::FindPIDataFault(text)) ThrowInvalidText(NodeName(), *fault);
        break;
    default: throw EXMLDocError(Format(XmlMsg::NoValueToSet, std::string(NodeName())));
    }
    if (Node_.type() != pugi::node_element) Node_.set_value(text.data(), text.size());
    Doc_->MarkModified();
}

void IXMLNode::SetNodeValue(std::int32_t number) { SetNodeValue(std::string_view(Decimal(number))); }

void IXMLNode::SetNodeValue(const TVariant& value)
{
    if (value.IsInteger()) SetNodeValue(value.ToInteger());
    else SetNodeValue(value.TextView()); // Null: an empty text
}

IXMLNodeList IXMLNode::ChildNodes() const
{
    if (HasAttr_) return IXMLNodeList(Doc_, pugi::xml_node(), false);
    return IXMLNodeList(Doc_, Node_, false);
}

IXMLNodeList IXMLNode::AttributeNodes() const
{
    if (HasAttr_) return IXMLNodeList(Doc_, pugi::xml_node(), true);
    return IXMLNodeList(Doc_, Node_, true);
}

IXMLNode IXMLNode::FirstChild() const noexcept
{
    if (HasAttr_) return IXMLNode();
    pugi::xml_node first = Node_.first_child();
    if (first && Doc_ && Doc_->IsHidden(first)) first = first.next_sibling();
    return first ? IXMLNode(Doc_, first) : IXMLNode();
}

IXMLNode IXMLNode::NextSibling() const noexcept
{
    if (HasAttr_) {
        const pugi::xml_attribute next = Attribute().next_attribute();
        return next ? IXMLNode(Doc_, Node_, next) : IXMLNode();
    }
    pugi::xml_node next = Node_.next_sibling();
    if (next && Doc_ && Doc_->IsHidden(next)) next = next.next_sibling();
    return next ? IXMLNode(Doc_, next) : IXMLNode();
}

TVariant IXMLNode::Attribute(std::string_view name) const
{
    CheckAssigned();
    // Like every lookup by name: the first attribute whose qualified or local name fits.
    if (!HasAttr_)
        for (pugi::xml_attribute a = Node_.first_attribute(); a; a = a.next_attribute())
            if (NameMatches(View(a.name()), name)) return TVariant(std::string(View(a.value())));
    return Doc_->Options().Contains(doAttrNull) ? TVariant() : TVariant(std::string());
}

void IXMLNode::SetAttribute(std::string_view name, const TVariant& value)
{
    CheckAssigned();
    if (HasAttr_ || Node_.type() != pugi::node_element) ThrowNotAnElement(Node_);
    pugi::xml_attribute found;
    for (pugi::xml_attribute a = Node_.first_attribute(); a && !found; a = a.next_attribute())
        if (View(a.name()) == name) found = a;
    if (value.IsNull()) {
        if (found) {
            Node_.remove_attribute(found);
            Doc_->TreeChanged();
            Doc_->MarkModified();
        }
        return;
    }
    const std::string decimal = value.IsInteger() ? Decimal(value.ToInteger()) : std::string();
    const std::string_view text = value.IsInteger() ? std::string_view(decimal) : value.TextView();
    if (!found) CheckName(name);
    CheckText(name, text);
    if (!found) {
        found = Node_.append_attribute(std::string(name).c_str());
        Doc_->NoteName(name);
    }
    found.set_value(text.data(), text.size());
    Doc_->MarkModified();
}

// ---- IXMLNodeList ----------------------------------------------------------------

IXMLNodeList::IXMLNodeList(TXMLDocument* doc, pugi::xml_node owner, bool attributes)
    : Doc_(doc), Owner_(owner), Attributes_(attributes), HasOwner_(doc && owner)
{
}

void IXMLNodeList::Prime() const
{
    if (Primed_) return;
    Primed_ = true;
    Cache_.emplace();
    Cache_->Owner = Owner_.internal_object();
    Cache_->Attributes = Attributes_;
    if (const TNodeListCache* known = Doc_->RecallList(Cache_->Owner, Attributes_)) *Cache_ = *known;
    else Cache_->Stamp = Doc_->TreeStamp_;
}

void IXMLNodeList::Refresh() const
{
    Prime();
    if (Cache_->Stamp != Doc_->TreeStamp_) {
        const void* owner = Cache_->Owner;
        *Cache_ = TNodeListCache{};
        Cache_->Owner = owner;
        Cache_->Attributes = Attributes_;
        Cache_->Stamp = Doc_->TreeStamp_;
    }
    if (Cache_->Count >= 0) {
        const bool same = Attributes_ ? Owner_.last_attribute() == Cache_->LastAttr : Owner_.last_child() == Cache_->LastNode;
        if (!same) Cache_->Count = -1;
    }
}

void IXMLNodeList::Remember() const
{
    if (Slot_ && Slot_->Owner == Cache_->Owner && Slot_->Attributes == Attributes_) *Slot_ = *Cache_;
    else Slot_ = Doc_->RememberList(*Cache_);
}

void IXMLNodeList::Appended() const
{
    Doc_->ShallowTree_ = false;
    Doc_->MarkModified();
    // A list that has not worked by position has nothing to keep in step; a
    // count remembered elsewhere for the owner fails its check of the last
    // child and is taken anew.
    if (!Primed_) return;
    if (Cache_->Count >= 0) {
        ++Cache_->Count;
        // The raw last child (the holder included), which validates the count.
        if (Attributes_) Cache_->LastAttr = Owner_.last_attribute();
        else Cache_->LastNode = Owner_.last_child();
    }
    Remember();
}

int IXMLNodeList::Count() const
{
    if (!HasOwner_) return 0;
    Refresh();
    if (Cache_->Count < 0) {
        int n = 0;
        if (Attributes_) {
            for (pugi::xml_attribute a = Owner_.first_attribute(); a; a = a.next_attribute()) ++n;
            Cache_->LastAttr = Owner_.last_attribute();
        } else {
            for (pugi::xml_node c = Owner_.first_child(); c; c = c.next_sibling())
                if (!Doc_->IsHidden(c)) ++n;
            Cache_->LastNode = Owner_.last_child();
        }
        Cache_->Count = n;
        Remember();
    }
    return Cache_->Count;
}

void IXMLNodeList::Step(int target) const
{
    const TXMLDocument& doc = *Doc_;
    const auto next = [&](pugi::xml_node n) {
        do n = n.next_sibling();
        while (n && doc.IsHidden(n));
        return n;
    };
    const auto previous = [&](pugi::xml_node n) {
        do n = n.previous_sibling();
        while (n && doc.IsHidden(n));
        return n;
    };
    const bool attributes = Attributes_;
    const auto valid = [&] { return attributes ? static_cast<bool>(Cache_->Attr) : static_cast<bool>(Cache_->Node); };

    if (Cache_->Count >= 0 && target >= Cache_->Count) ThrowListIndex(target);
    // Start from whichever known point is nearest: the front, the remembered
    // position, or (with a known count) the back.
    long long best = target;
    int start = 0;
    if (Cache_->Index >= 0 && valid() && std::llabs(static_cast<long long>(target) - Cache_->Index) < best) {
        best = std::llabs(static_cast<long long>(target) - Cache_->Index);
        start = 1;
    }
    if (Cache_->Count > 0 && static_cast<long long>(Cache_->Count) - 1 - target < best) start = 2;

    int index = 0;
    if (start == 0) {
        index = 0;
        if (attributes) Cache_->Attr = Owner_.first_attribute();
        else {
            Cache_->Node = Owner_.first_child();
            if (Cache_->Node && doc.IsHidden(Cache_->Node)) Cache_->Node = next(Cache_->Node);
        }
    } else if (start == 2) {
        index = Cache_->Count - 1;
        if (attributes) Cache_->Attr = Owner_.last_attribute();
        else {
            Cache_->Node = Owner_.last_child();
            if (Cache_->Node && doc.IsHidden(Cache_->Node)) Cache_->Node = previous(Cache_->Node);
        }
    } else {
        index = Cache_->Index;
    }
    while (valid() && index < target) {
        if (attributes) Cache_->Attr = Cache_->Attr.next_attribute();
        else Cache_->Node = next(Cache_->Node);
        ++index;
    }
    while (valid() && index > target) {
        if (attributes) Cache_->Attr = Cache_->Attr.previous_attribute();
        else Cache_->Node = previous(Cache_->Node);
        --index;
    }
    if (!valid()) {
        Cache_->Index = -1;
        ThrowListIndex(target);
    }
    Cache_->Index = target;
}

IXMLNode IXMLNodeList::Nodes(int index) const
{
    if (!HasOwner_ || index < 0) ThrowListIndex(index);
    Refresh();
    Step(index);
    Remember();
    return Attributes_ ? IXMLNode(Doc_, Owner_, Cache_->Attr) : IXMLNode(Doc_, Cache_->Node);
}

std::string_view IXMLNodeList::ChildNamespace() const noexcept
{
    // Namespaces are compared only below an element that is in one; feeds
    // declare none, and then no name needs resolving at all.
    if (!Doc_->HasNamespaces_ || Owner_.type() != pugi::node_element) return {};
    return Doc_->NamespaceOf(Owner_, PrefixOf(View(Owner_.name())));
}

pugi::xml_node IXMLNodeList::FindChild(std::string_view name) const
{
    const std::string_view ownerNamespace = ChildNamespace();
    for (pugi::xml_node c = Owner_.first_child(); c; c = c.next_sibling()) {
        if (c.type() != pugi::node_element || Doc_->IsHidden(c)) continue;
        const std::string_view qualified = View(c.name());
        if (!NameMatches(qualified, name)) continue;
        if (!ownerNamespace.empty() && Doc_->NamespaceOf(c, PrefixOf(qualified)) != ownerNamespace) continue;
        return c;
    }
    return {};
}

pugi::xml_attribute IXMLNodeList::FindAttribute(std::string_view name) const
{
    for (pugi::xml_attribute a = Owner_.first_attribute(); a; a = a.next_attribute())
        if (NameMatches(View(a.name()), name)) return a;
    return {};
}

IXMLNode IXMLNodeList::FindNode(std::string_view name) const
{
    if (!HasOwner_) return IXMLNode();
    if (Attributes_) {
        const pugi::xml_attribute a = FindAttribute(name);
        return a ? IXMLNode(Doc_, Owner_, a) : IXMLNode();
    }
    const pugi::xml_node c = FindChild(name);
    return c ? IXMLNode(Doc_, c) : IXMLNode();
}

void IXMLNodeList::FindNodes(std::span<const std::string_view> names, std::span<IXMLNode> found, std::string_view every,
                             std::vector<IXMLNode>* all) const
{
    // Handles are copied rather than made anew: pugixml makes its own only
    // in calls into the library.
    static const IXMLNode None;
    const std::size_t count = std::min(names.size(), found.size());
    std::fill(found.begin(), found.begin() + static_cast<std::ptrdiff_t>(count), None);
    if (!HasOwner_) return;
    // Which names are still to be found, one bit each; longer lists go by
    // FindNode, name by name.
    if (count > 64) {
        for (std::size_t i = 0; i < count; ++i) found[i] = FindNode(names[i]);
        names = names.first(0);
    }
    const std::size_t searched = std::min(names.size(), count);
    std::uint64_t missing = searched == 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << searched) - 1;
    // The names by their first byte (its low six bits), so that a node is
    // compared only with the names it could be. Only the slots marked in
    // `used` are written, and only they are read.
    std::array<std::uint64_t, 64> byFirst;
    std::uint64_t used = 0;
    for (std::size_t i = 0; i < searched; ++i) {
        const std::uint64_t bit = std::uint64_t{1} << i;
        if (names[i].empty()) {
            // Only a local name can be empty ("a:"): that rare lookup goes alone.
            found[i] = FindNode(names[i]);
            missing &= ~bit;
            continue;
        }
        const unsigned slot = static_cast<unsigned char>(names[i][0]) & 63u;
        byFirst[slot] = (used >> slot & 1) ? byFirst[slot] | bit : bit;
        used |= std::uint64_t{1} << slot;
    }
    const auto candidates = [&](const char* name) {
        const unsigned slot = static_cast<unsigned char>(name[0]) & 63u;
        return (used >> slot & 1) ? byFirst[slot] & missing : 0;
    };
    // Whether the NUL-terminated `name` is `wanted`; reads no byte of name
    // past a difference or its end.
    const auto equals = [](const char* name, std::string_view wanted) {
        for (std::size_t i = 0; i < wanted.size(); ++i)
            if (name[i] != wanted[i]) return false;
        return name[wanted.size()] == '\0';
    };
    // Takes the node for every missing name that its qualified or its local
    // name equals; returns the local name (for `every`) when asked to.
    const auto take = [&](const char* qualified, const auto& node) {
        for (std::uint64_t c = candidates(qualified); c != 0; c &= c - 1) {
            const int i = __builtin_ctzll(c);
            if (!equals(qualified, names[static_cast<std::size_t>(i)])) continue;
            found[static_cast<std::size_t>(i)] = node();
            missing &= ~(std::uint64_t{1} << i);
        }
        const char* colon = std::strchr(qualified, ':');
        const char* local = colon ? colon + 1 : qualified;
        if (colon) {
            for (std::uint64_t c = candidates(local); c != 0; c &= c - 1) {
                const int i = __builtin_ctzll(c);
                if (!equals(local, names[static_cast<std::size_t>(i)])) continue;
                found[static_cast<std::size_t>(i)] = node();
                missing &= ~(std::uint64_t{1} << i);
            }
        }
        return local;
    };
    if (Attributes_) {
        for (pugi::xml_attribute a = Owner_.first_attribute(); a && (missing != 0 || all); a = a.next_attribute()) {
            const auto node = [&] { return IXMLNode(Doc_, Owner_, a); };
            const char* local = take(a.name(), node);
            if (all && equals(local, every)) all->push_back(node());
        }
        return;
    }
    const std::string_view ownerNamespace = ChildNamespace();
    for (pugi::xml_node c = Owner_.first_child(); c && (missing != 0 || all); c = c.next_sibling()) {
        if (Doc_->IsHidden(c)) continue;
        const auto node = [&] { return IXMLNode(Doc_, c, IXMLNode::TPresent{}); };
        if (c.type() != pugi::node_element) {
            // Only a walk for `every` looks at these: a processing instruction
            // is named after its target.
            if (all && node().LocalName() == every) all->push_back(node());
            continue;
        }
        const char* name = c.name();
        if (!ownerNamespace.empty() && Doc_->NamespaceOf(c, PrefixOf(View(name))) != ownerNamespace) {
            // Out of the owner's namespace: no name lookup takes it.
            if (all && LocalOf(View(name)) == every) all->push_back(node());
            continue;
        }
        const char* local = take(name, node);
        if (all && equals(local, every)) all->push_back(node());
    }
}

IXMLNode IXMLNodeList::Nodes(std::string_view name) const
{
    if (IXMLNode found = FindNode(name)) return found;
    return Create(name, nullptr);
}

IXMLNode IXMLNodeList::AddNew(const char* name) const { return Create(name, name); }

// The creating half of Nodes(name); `terminated` is the same name when the
// caller has it NUL-terminated, which spares a copy.
IXMLNode IXMLNodeList::Create(std::string_view name, const char* terminated) const
{
    if (!HasOwner_ || !Doc_->Options().Contains(doNodeAutoCreate))
        throw EXMLDocError(Format(XmlMsg::MsgNodeNotFound, std::string(name)));

    if (Attributes_) {
        if (Owner_.type() != pugi::node_element) ThrowNotAnElement(Owner_);
        CheckName(name);
        if (Primed_) Refresh();
        pugi::xml_node owner = Owner_;
        const pugi::xml_attribute a = owner.append_attribute(terminated ? terminated : std::string(name).c_str());
        Doc_->NoteName(name);
        Appended();
        return IXMLNode(Doc_, Owner_, a);
    }
    if (Owner_.type() == pugi::node_document) {
        if (Doc_->HasDocumentElement()) throw EXMLDocError(XmlMsg::SecondDocumentElement);
    } else if (Owner_.type() != pugi::node_element) {
        ThrowNotAnElement(Owner_);
    }
    // A new child takes the prefix of its parent, and so its namespace.
    std::string qualified;
    const std::string_view ownerPrefix = PrefixOf(View(Owner_.name()));
    if (Owner_.type() == pugi::node_element && PrefixOf(name).empty() && !ownerPrefix.empty()) {
        qualified = std::string(ownerPrefix) + ":" + std::string(name);
        terminated = nullptr;
    } else if (!terminated) {
        qualified = std::string(name);
    }
    const char* finalName = terminated ? terminated : qualified.c_str();
    CheckName(terminated ? name : std::string_view(qualified));
    if (Primed_) Refresh();
    pugi::xml_node owner = Owner_;
    pugi::xml_node element = owner.append_child(pugi::node_element);
    element.set_name(finalName);
    if (Owner_.type() == pugi::node_document) Doc_->KeepHolderLast();
    Appended();
    return IXMLNode(Doc_, element);
}

int IXMLNodeList::Add(const IXMLNode& node)
{
    if (!node) throw EXMLDocError(XmlMsg::NoNode);
    if (Doc_) Doc_->ShallowTree_ = false;
    if (!HasOwner_ || node.Document() != Doc_) ThrowCannotAdd(node, Owner_);

    if (Attributes_) {
        // Only an attribute made by CreateNode, not one that belongs to an element.
        if (!node.IsAttribute() || node.Raw() != Doc_->Holder_) ThrowCannotAdd(node, Owner_);
        if (Owner_.type() != pugi::node_element) ThrowNotAnElement(Owner_);
        const int index = Count();
        Owner_.append_copy(node.RawAttribute());
        Doc_->Holder_.remove_attribute(node.RawAttribute());
        Appended();
        return index;
    }

    if (node.IsAttribute()) ThrowCannotAdd(node, Owner_);
    const pugi::xml_node moved = node.Raw();
    const bool toDocument = Owner_.type() == pugi::node_document;
    if (IsDeclaration(moved) && !toDocument) ThrowCannotAdd(node, Owner_);
    // Text has no place beside the document element.
    if (toDocument && (moved.type() == pugi::node_pcdata || moved.type() == pugi::node_cdata)) ThrowCannotAdd(node, Owner_);
    if (toDocument && moved.type() == pugi::node_element && moved.parent() != Owner_ && Doc_->HasDocumentElement())
        throw EXMLDocError(XmlMsg::SecondDocumentElement);

    const pugi::xml_node from = moved.parent();
    const bool detached = from == Doc_->Holder_;
    const int count = Count();
    if (!Owner_.append_move(moved)) ThrowCannotAdd(node, Owner_);
    if (toDocument) Doc_->KeepHolderLast();
    if (!detached) {
        // Taken from another place in the tree: positions behind it have moved.
        Doc_->TreeChanged();
        Doc_->MarkModified();
        return from == Owner_ ? count - 1 : count;
    }
    Appended();
    return count;
}

bool IXMLNodeList::Remove(const IXMLNode& node)
{
    if (!HasOwner_ || !node || node.Document() != Doc_) return false;
    if (Attributes_) {
        if (!node.IsAttribute() || node.Raw() != Owner_) return false;
        Owner_.remove_attribute(node.RawAttribute());
    } else {
        if (node.IsAttribute() || node.Raw().parent() != Owner_ || Doc_->IsHidden(node.Raw())) return false;
        RemoveSubtree(Owner_, node.Raw(), Doc_->ShallowTree_);
    }
    Doc_->TreeChanged();
    Doc_->MarkModified();
    return true;
}

} // namespace corvane
