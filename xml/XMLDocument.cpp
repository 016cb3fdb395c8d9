/*
 * Keeps one pugixml tree together with the text it was parsed from, and takes it through
 * activation, loading, editing, saving and release. A load first deactivates the document, which
 * may write the old tree back, then parses and hands the result to Adopt; DropTree is the way out
 * and resets what belongs to the tree. Nodes from CreateNode wait under the hidden Holder_, which
 * the searches for the document element skip. List positions are shared through ListMemo_ and hold
 * only while TreeStamp_ stays the same, so code that removes or moves nodes must call TreeChanged.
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
#include <corvane/xml/XMLStream.h>
#include <corvane/xml/XMLText.h>
#include <corvane/xml/XMLVendorRegistry.h>

#include <corvane/xml/XMLNodeSupport.h>

namespace corvane {

using namespace xml;

// ---- TXMLDocument --------------------------------------------------------------

TXMLDocument::TXMLDocument() : Vendor_(DefaultDOMVendor()),
                               Options_(DefaultXMLDocOptions) {}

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

// Runs at activation and at each load, not when the vendor is set. A vendor that is set but not
// registered is refused too, and then the message carries its description.
void TXMLDocument::CheckVendor() const
{
    if (!Vendor_) throw EDOMException(Format(XmlMsg::MsgNoDomVendor, ""));
    if (!IsRegisteredDOMVendor(Vendor_)) throw EDOMException(Format(XmlMsg::MsgNoDomVendor, Vendor_->Description()));
}

void TXMLDocument::DropTree() noexcept
{
    // The tree goes before the text, because its names and values point into that text.
    Doc_.reset();
    Source_.reset();
    LineBreaks_.clear();
    LineBreaks_.shrink_to_fit();
    Origin_ = {};
    Holder_ = pugi::xml_node();
    HolderMade_ = false;
    Active_ = false;
    Modified_ = false;
    HasNamespaces_ = false;
    DeepestDeclaration_ = 0;
    ShallowTree_ = false;
    // The memo holds raw handles into the tree just freed. TreeStamp_ is advanced and never reset,
    // so a cache copied into a list object cannot match a later tree, even if a new node gets the
    // old owner's address.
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
        // An activated document belongs to no file, so doAutoSave has nowhere to write it until a
        // load names one. Deactivation, by contrast, leaves FileName_ as it was.
        FileName_.clear();
        Modified_ = false;
        HasNamespaces_ = false;
        DeepestDeclaration_ = 0;
        TreeChanged();
        Active_ = true;
        return;
    }
    if (!Active_) return;
    if (Options_.Contains(doAutoSave) && Modified_ && !FileName_.empty()) {
        try {
            SaveToFile(FileName_);
        } catch (...) {
            // The tree is dropped even when the write-back fails: the caller gets the exception
            // and an inactive document, and the unsaved changes are lost.
            DropTree();
            throw;
        }
    }
    DropTree();
}

void TXMLDocument::LoadFromFile(const std::string& fileName)
{
    // This must come before FileName_ changes, since the write-back of the old tree uses the old
    // name. Loading the same file again therefore reads the changes just written.
    SetActive(false);
    FileName_ = fileName;
    Origin_ = {};
    if (fileName.empty()) throw EXMLDocError(XmlMsg::MsgFileNameBlank);
    CheckVendor();
    Adopt(xml::LoadDocument(fileName, ParseOptions_.Contains(poPreserveWhiteSpace), TrackLines_, Repair_));
}

void TXMLDocument::LoadFromBytes(std::string_view bytes, std::string_view externalEncoding)
{
    SetActive(false);
    FileName_.clear();
    CheckVendor();
    Adopt(xml::LoadDocumentFromBytes(bytes, externalEncoding, ParseOptions_.Contains(poPreserveWhiteSpace), TrackLines_,
                                     Repair_));
    // Set only after Adopt, so a load that throws leaves no view of the caller's bytes behind.
    Origin_ = bytes;
    OriginEncoding_ = externalEncoding;
}

int TXMLDocument::LineAtOffset(std::size_t offset) const
{
    if (!Active_) return 0;
    // With the line feeds noted at the load there is nothing to read again.
    if (!LineBreaks_.empty() || TrackLines_)
        return static_cast<int>(std::lower_bound(LineBreaks_.begin(), LineBreaks_.end(), offset) - LineBreaks_.begin()) + 1 +
               Repairs_.LineBreaksDropped;
    if (Origin_.data()) return xml::LineInBytes(Origin_, OriginEncoding_, offset);
    if (!FileName_.empty()) return xml::LineInFile(FileName_, offset);
    return 0;
}

// Expects DropTree to have run, as both loads ensure by deactivating first. The tree points into
// the loaded text, so moving that text must leave its bytes where they are.
void TXMLDocument::Adopt(xml::TLoadedDocument loaded)
{
    Source_ = std::make_shared<xml::TTextBuffer>(std::move(loaded.Text));
    LineBreaks_ = std::move(loaded.LineBreaks);
    Repairs_ = loaded.Repairs;
    Doc_ = std::move(loaded.Document);
    HasNamespaces_ = loaded.HasNamespaces;
    ShallowTree_ = loaded.MaxDepth <= ShallowLoadDepth;
    DeepestDeclaration_ = loaded.DeepestDeclaration;
    Holder_ = pugi::xml_node();
    HolderMade_ = false;
    Modified_ = false;
    TreeChanged();
    Active_ = true;
}

void TXMLDocument::Clear()
{
    CheckActive();
    // Called directly, since SetActive(false) could save. The activation that follows checks the
    // vendor again; if that throws, the tree is already gone and the document stays inactive.
    DropTree();
    SetActive(true);
}

void TXMLDocument::SaveToFile(const std::string& fileName)
{
    CheckActive();
    if (fileName.empty()) throw EXMLDocError(XmlMsg::MsgFileNameBlank);
    xml::SaveDocument(*Doc_, Holder_, fileName, Options_.Contains(doNodeAutoIndent), SyncOnSave_);
    // Saving under another name leaves the document modified, so doAutoSave still writes its own
    // file later. The names are compared as text: "./a.xml" and "a.xml" count as different.
    if (fileName == FileName_) Modified_ = false;
}

std::string TXMLDocument::SaveToString()
{
    CheckActive();
    std::string text;
    xml::TStringWriter out(text);
    xml::WriteDocument(*Doc_, Holder_, out, Options_.Contains(doNodeAutoIndent));
    return text;
}

void TXMLDocument::SaveToStream(std::ostream& stream)
{
    CheckActive();
    xml::TStreamWriter out(stream);
    xml::WriteDocument(*Doc_, Holder_, out, Options_.Contains(doNodeAutoIndent));
    out.Finish();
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

// Makes the holder on first use, so a document that never creates loose nodes has none. The
// document must be active.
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
    // The holder is itself an element directly under the document, so without IsHidden it would
    // pass for a root.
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
        // Here and in the other cases the checks come before Detached(), so refused input leaves
        // no half-made node in the holder.
        CheckName(nameOrData);
        node = Detached().append_child(pugi::node_element);
        // The view need not end in a NUL, which set_name relies on here, hence the temporary
        // string.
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
        if (nameOrData == XmlMsg::XmlTarget) {
            CheckDeclarationData(data);
        } else {
            CheckName(nameOrData);
            // Exactly "xml" took the branch above, so this refuses the other spellings, such as
            // "XML" or "Xml".
            if (EqualsIgnoringAsciiCase(nameOrData, XmlMsg::XmlTarget)) ThrowInvalidText(nameOrData, {0, XmlMsg::ReservedTarget});
            if (auto fault = xml::FindPIDataFault(data)) ThrowInvalidText(nameOrData, *fault);
        }
        node = Detached().append_child(pugi::node_pi);
        node.set_name(std::string(nameOrData).c_str());
        node.set_value(data.data(), data.size());
        break;
    case ntAttribute: {
        CheckName(nameOrData);
        // An attribute such as "xmlns:p" declares a namespace, so lookups must start resolving
        // prefixes.
        NoteName(nameOrData);
        pugi::xml_node holder = Detached();
        // Until it is added elsewhere, the attribute's owner is the holder. append_attribute does
        // not look for duplicates, so several loose attributes may share a name.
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
    // With a holder present the new element was appended behind it; this moves the holder back to
    // the end.
    KeepHolderLast();
    MarkModified();
    return IXMLNode(this, element);
}

IXMLNode TXMLDocument::DocumentElement()
{
    CheckActive();
    for (pugi::xml_node n = Doc_->last_child(); n; n = n.previous_sibling())
        if (n.type() == pugi::node_element && !IsHidden(n)) return IXMLNode(this, n, IXMLNode::TElement{});
    return IXMLNode();
}

// Tells loaded names from later ones by address: a loaded name lies inside the source buffer,
// while a node made since has its name in pugixml's own memory. With a buffer at 1000 of size 200,
// a name at 1016 gives 16 and one at 1200 gives npos.
std::size_t TXMLDocument::SourceOffset(const IXMLNode& element) const noexcept
{
    const char* name = element.Raw().name();
    if (!Source_) return std::string_view::npos;
    const char* start = Source_->Data();
    if (!start || name < start || name >= start + Source_->Size()) return std::string_view::npos;
    return static_cast<std::size_t>(name - start);
}

void TXMLDocument::NoteName(std::string_view name) noexcept
{
    if (!IsXmlnsName(name)) return;
    HasNamespaces_ = true;
    // The declaration may end up at any depth, so the largest value stops readers from ruling out
    // deep elements.
    DeepestDeclaration_ = std::numeric_limits<long long>::max();
}

// Searches from `scope` outwards, so the innermost declaration wins. An empty result means either
// an unbound prefix or a default namespace undone by xmlns="".
std::string_view TXMLDocument::NamespaceOf(pugi::xml_node scope, std::string_view prefix) const noexcept
{
    if (prefix == "xml") return XmlNamespaceUri;
    if (prefix == "xmlns") return XmlnsNamespaceUri;
    if (!HasNamespaces_) return {};
    for (pugi::xml_node n = scope; n && n.type() == pugi::node_element; n = n.parent()) {
        for (pugi::xml_attribute a = n.first_attribute(); a; a = a.next_attribute()) {
            const std::string_view name = View(a.name());
            // For prefix "p" the name must have 1 + 6 = 7 characters, "xmlns:p"; the length test
            // comes first and keeps the substr calls within the name.
            if (prefix.empty() ? name == "xmlns" : (name.size() == prefix.size() + 6 && name.substr(0, 6) == "xmlns:" && name.substr(6) == prefix))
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

// An entry of the same owner and kind is overwritten even when stale, so no list takes two slots.
// The returned slot may later pass to another owner.
TNodeListCache* TXMLDocument::RememberList(const TNodeListCache& cache) const noexcept
{
    TNodeListCache* slot = nullptr;
    for (TNodeListCache& m : ListMemo_)
        if (m.Owner == cache.Owner && m.Attributes == cache.Attributes) slot = &m;
    if (!slot) {
        const auto worth = [this](const TNodeListCache& m) {
            // Free and stale slots rank -1 and go first. Otherwise the larger of length and
            // position counts: a list not yet counted (-1) but walked to index 40 is worth 40 and
            // outlasts a counted list of 3.
            return (m.Owner == nullptr || m.Stamp != TreeStamp_) ? -1 : std::max(m.Count, m.Index);
        };
        slot = &*std::min_element(ListMemo_.begin(), ListMemo_.end(),
                                  [&](const TNodeListCache& a, const TNodeListCache& b) { return worth(a) < worth(b); });
    }
    *slot = cache;
    return slot;
}

} // namespace corvane
