// The XML document facility over pugixml: the document, node handles and node
// lists that the writer and the reader work with. Internal to the library (not
// installed): pugixml stays out of the public headers.
//
// Handles are small values over pugixml's own nodes; nothing of the tree is
// copied. A node list remembers the last position it handed out, so walking it
// with Nodes(0), Nodes(1), ... costs O(1) per step although pugixml keeps
// children as linked lists.
#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <istream>
#include <limits>
#include <memory>
#include <optional>
#include <ostream>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include <pugixml.hpp>

#include <corvane/platform/Variant.h>
#include <corvane/xml/XMLBuffer.h>
#include <corvane/xml/XMLDocOptions.h>
#include <corvane/xml/XMLLoad.h>
#include <corvane/xml/XMLSourceRepair.h>
#include <corvane/xml/XMLVendor.h>

namespace corvane {

class TXMLDocument;
class IXMLNodeList;

namespace xml {
// A pugixml handle holds its node's pointer and nothing else, null for none.
// The library answers whether a handle is null only through a call, which a
// load would make for every node it walks; the pointer itself says it.
static_assert(sizeof(pugi::xml_node) == sizeof(void*) && std::is_trivially_copyable_v<pugi::xml_node>);
static_assert(sizeof(pugi::xml_attribute) == sizeof(void*) && std::is_trivially_copyable_v<pugi::xml_attribute>);
inline bool Present(pugi::xml_node node) noexcept { return std::bit_cast<const void*>(node) != nullptr; }
inline bool Present(pugi::xml_attribute attribute) noexcept { return std::bit_cast<const void*>(attribute) != nullptr; }
inline pugi::xml_attribute_struct* StructOf(pugi::xml_attribute attribute) noexcept
{
    return std::bit_cast<pugi::xml_attribute_struct*>(attribute);
}
} // namespace xml

// What a node list remembers between calls: the last position it handed out
// and its length. Positions stay valid while nodes are only appended (the
// tree's stamp changes whenever something is removed or moved); the length
// stays valid while the owner's last child is the one it was counted with.
struct TNodeListCache {
    const void* Owner = nullptr; // pugixml's node of the owner
    bool Attributes = false;
    std::uint64_t Stamp = 0;
    int Index = -1;
    pugi::xml_node Node;
    pugi::xml_attribute Attr;
    int Count = -1;
    pugi::xml_node LastNode;
    pugi::xml_attribute LastAttr;
};

enum TNodeType { ntReserved,
                 ntElement,
                 ntAttribute,
                 ntText,
                 ntCData,
                 ntEntityRef,
                 ntEntity,
                 ntProcessingInstr,
                 ntComment,
                 ntDocument,
                 ntDocType,
                 ntDocFragment,
                 ntNotation };

// A node of the document: an element, a text, a comment, a processing
// instruction, the document node, or an attribute. A default-constructed
// handle is "none" (FindNode's miss).
class IXMLNode {
public:
    IXMLNode() = default;
    IXMLNode(TXMLDocument* doc, pugi::xml_node node) : Doc_(doc),
                                                       Node_(node),
                                                       HasNode_(xml::Present(node)) {}
    IXMLNode(TXMLDocument* doc, pugi::xml_node owner, pugi::xml_attribute attr)
        : Doc_(doc),
          Node_(owner),
          Attr_(xml::StructOf(attr)),
          HasNode_(xml::Present(owner)),
          HasAttr_(Attr_ != nullptr)
    {
    }

    explicit operator bool() const noexcept { return HasAttr_ || HasNode_; }
    bool IsAttribute() const noexcept { return HasAttr_; }
    TNodeType NodeType() const noexcept;

    // Qualified name of an element or attribute; other nodes carry names such
    // as "#text" and "#comment" that never equal an element name of a feed.
    std::string_view NodeName() const noexcept;
    // The name without its namespace prefix.
    std::string_view LocalName() const noexcept;
    // For a walk that knows what it holds: the qualified name of an element
    // or attribute, and the text of an attribute, a text or a CDATA node,
    // without looking at the kind of node first.
    std::string_view RawName() const noexcept
    {
        return HasAttr_ ? std::string_view(Attribute().name()) : std::string_view(Node_.name());
    }
    std::string_view RawValue() const noexcept
    {
        return HasAttr_ ? std::string_view(Attribute().value()) : std::string_view(Node_.value());
    }
    // Namespace URI of an element or attribute ("" when it has none).
    std::string NamespaceURI() const;
    // The same without a copy; it lives as long as the declaration's attribute.
    std::string_view NamespaceView() const noexcept;

    // Element: its text, from the text and CDATA children joined in document
    // order into the first of them (comments and processing instructions among
    // them are skipped; an element without text first receives an empty text
    // child); an empty text reads as Null. An element that holds an element
    // raises EXMLDocError "Element does not contain a single text node".
    // Attribute: its value, Null when empty.
    TVariant NodeValue() const;
    // Element: its children written as XML text (markup, comments and text
    // as in the document, references escaped); "" for other nodes.
    std::string InnerXML() const;
    // The same text without the Null rule and without a copy; the view lives
    // until the node is changed.
    std::string_view Text() const;
    // Element: sets the text of its single text child (creating it); an integer
    // is written in decimal. Attribute: sets its value. Text that XML 1.0 cannot
    // carry raises EXMLDocError naming the element or attribute.
    void SetNodeValue(const TVariant& value);
    void SetNodeValue(std::string_view text);
    void SetNodeValue(std::int32_t number);
    // Without these a literal or a std::string would fit the variant and the
    // view overloads equally well.
    void SetNodeValue(const char* text) { SetNodeValue(std::string_view(text)); }
    void SetNodeValue(const std::string& text) { SetNodeValue(std::string_view(text)); }

    // This node's step in a path from the root, as XPath writes it: the
    // element's name, with its position among siblings of that name (from 1)
    // where there are several ("item[3]"); "@name" for an attribute.
    // `position` gives the position when earlier siblings are no longer in
    // the tree. Made only for a message: it walks the siblings.
    std::string Step(int position = 0) const;
    // The 1-based line where the element (an attribute: its element) starts
    // in the text it was loaded from; 0 for a node made since, or when that
    // text cannot be read again. Made only for a message: it reads the text
    // once more.
    int Line() const;

    IXMLNodeList ChildNodes() const;
    IXMLNodeList AttributeNodes() const;
    // The first node of the child list, and the node after this one in its
    // parent's child list (the next attribute of an attribute), or none: a
    // walk over a list without positions.
    IXMLNode FirstChild() const noexcept;
    IXMLNode NextSibling() const noexcept;
    // The first attribute of an element, or none; NextSibling walks on.
    IXMLNode FirstAttribute() const noexcept;
    // The element holding this node (an attribute: its element); none for
    // the document's own children and for the document node.
    IXMLNode ParentNode() const noexcept;
    // The same node of the same tree: an attribute is never its element.
    bool operator==(const IXMLNode& other) const noexcept { return Node_ == other.Node_ && Attr_ == other.Attr_; }
    // Each attribute of an element as its qualified name and value, in order,
    // until `visit` returns false: for a reader that takes them all, with the
    // fewest calls into the library.
    template <class Visit> void ForEachAttribute(Visit&& visit) const
    {
        if (HasAttr_ || !HasNode_) return;
        for (pugi::xml_attribute a = Node_.first_attribute(); a; a = a.next_attribute())
            if (!visit(std::string_view(a.name()), std::string_view(a.value()))) return;
    }
    // Appends a text child to an element, as CDATA sections with `cdata` (a
    // "]]>" in the text splits it into two). Text that XML 1.0 cannot carry
    // raises EXMLDocError naming the element.
    void AppendText(std::string_view text, bool cdata = false);
    // Appends a new child element to an element, and returns it; a name that
    // is not an XML name raises EXMLDocError.
    IXMLNode AppendElement(std::string_view qualifiedName);
    // Appends an attribute that the element does not have yet (the caller
    // knows); the checks of SetAttribute.
    void AppendAttribute(std::string_view name, std::string_view value);

    // Attributes[Name]: the first attribute whose qualified or local name is
    // `name`; a missing attribute reads Null under doAttrNull, else "".
    TVariant Attribute(std::string_view name) const;
    // Writing Null removes the attribute.
    void SetAttribute(std::string_view name, const TVariant& value);

    pugi::xml_node Raw() const noexcept { return Node_; }
    pugi::xml_attribute RawAttribute() const noexcept { return Attribute(); }
    TXMLDocument* Document() const noexcept { return Doc_; }

private:
    friend class IXMLNodeList;
    friend class TXMLDocument;
    struct TPresent {};
    struct TElement {};
    // A node that the caller has just seen to be there.
    IXMLNode(TXMLDocument* doc, pugi::xml_node node, TPresent) noexcept : Doc_(doc),
                                                                          Node_(node),
                                                                          HasNode_(true) {}
    // An element that the caller has just seen to be there.
    IXMLNode(TXMLDocument* doc, pugi::xml_node node, TElement) noexcept
        : Doc_(doc),
          Node_(node),
          HasNode_(true),
          Element_(true)
    {
    }
    // An attribute of an element, both just seen to be there.
    IXMLNode(TXMLDocument* doc, pugi::xml_node owner, pugi::xml_attribute_struct* attr, TPresent) noexcept
        : Doc_(doc),
          Node_(owner),
          Attr_(attr),
          HasNode_(true),
          HasAttr_(true)
    {
    }

    pugi::xml_attribute Attribute() const noexcept { return pugi::xml_attribute(Attr_); }
    void CheckAssigned() const;
    // The element's one text or CDATA child; an element without children gets
    // an empty text child first, one with several gets them joined.
    pugi::xml_node SingleTextChild() const;
    pugi::xml_node JoinedTextChild() const;

    TXMLDocument* Doc_ = nullptr;
    pugi::xml_node Node_; // the element, or the owner of the attribute
    // Set for an attribute node. Held as pugixml's own pointer: its handle
    // type is made only in a call into the library, and most nodes are elements.
    pugi::xml_attribute_struct* Attr_ = nullptr;
    // Whether the two are set, known once: pugixml answers that only through
    // a call into the library, and handles are tested all the time.
    bool HasNode_ = false;
    bool HasAttr_ = false;
    // Node_ is known to be an element, so that the reads of its text need not
    // ask the library for its kind.
    bool Element_ = false;
};

// The child list or the attribute list of a node.
class IXMLNodeList {
public:
    IXMLNodeList(TXMLDocument* doc, pugi::xml_node owner, bool attributes);

    int Count() const;
    // Positional access; O(1) for the next or the same position as the last call.
    // An index outside 0 .. Count-1 raises EListError.
    IXMLNode Nodes(int index) const;
    // The first node of that name (qualified or local, case-sensitive; in the
    // child list of an element with a namespace, the node must be in it); when
    // there is none, under doNodeAutoCreate a new child element (same prefix
    // and namespace as the owner) or attribute is appended and returned, else
    // EXMLDocError "Node \"name\" not found".
    IXMLNode Nodes(std::string_view name) const;
    // The first node of that name, or none; never creates anything.
    IXMLNode FindNode(std::string_view name) const;
    // FindNode of each of `names` into the same place of `found` (which is as
    // long), from one walk over the list. With `all`, the same walk appends
    // to it, in order, every element whose LocalName is `every`. With `others`
    // (child lists only), it also receives every other element that took no
    // place in `found`: one of a name found before, or of a name not sought.
    void FindNodes(std::span<const std::string_view> names, std::span<IXMLNode> found, std::string_view every = {},
                   std::vector<IXMLNode>* all = nullptr, std::vector<IXMLNode>* others = nullptr) const;
    // Nodes(name) for a name that the list is known not to hold, as when a
    // new element gets its children and attributes one name at a time: the
    // same new node (or the same "not found" without doNodeAutoCreate),
    // without looking at the nodes already there.
    IXMLNode AddNew(const char* name) const;
    // Appends a detached node (from CreateNode) at the end; returns its index.
    // A node already in the tree moves to the end. A second document element,
    // text beside it, or a declaration anywhere but in the document's list
    // raise EXMLDocError.
    int Add(const IXMLNode& node);
    // Takes the node out of the list and frees it with everything below it;
    // handles to it or into it are invalid afterwards. False when the node is
    // not in the list.
    bool Remove(const IXMLNode& node);

private:
    void Prime() const;          // takes up what an earlier list of the same owner knew
    void Refresh() const;        // drops what the tree's changes made stale
    void Remember() const;       // shares the cache with later lists of the same owner
    void Step(int target) const; // moves the remembered position to `target`
    void Appended() const;       // keeps Count in step after an append to the owner
    pugi::xml_node FindChild(std::string_view name) const;
    pugi::xml_attribute FindAttribute(std::string_view name) const;
    // The namespace that the children of the owner must be in to match a
    // name; empty when there is none to compare.
    std::string_view ChildNamespace() const noexcept;
    IXMLNode Create(std::string_view name, const char* terminated) const;

    TXMLDocument* Doc_;
    pugi::xml_node Owner_;
    bool Attributes_;
    bool HasOwner_; // a document and an owner node: the list is usable
    // The cache is taken up only by the operations that work by position;
    // lookups by name never need it (nor the calls into pugixml that making
    // its handles costs).
    mutable bool Primed_ = false;
    mutable std::optional<TNodeListCache> Cache_;
    mutable TNodeListCache* Slot_ = nullptr; // where Cache_ was last remembered
};

class TXMLDocument {
public:
    // What a reader written over either kind of document (XMLSources.h) walks.
    using TNode = IXMLNode;
    using TNodeList = IXMLNodeList;

    TXMLDocument();
    ~TXMLDocument(); // writes back under doAutoSave; never throws
    TXMLDocument(const TXMLDocument&) = delete;
    TXMLDocument& operator=(const TXMLDocument&) = delete;

    // Set while inactive; they govern the next activation.
    void SetDOMVendor(const TDOMVendor* vendor) noexcept { Vendor_ = vendor; }
    const TDOMVendor* DOMVendor() const noexcept { return Vendor_; }
    void SetOptions(TXMLDocOptions options) noexcept { Options_ = options; }
    TXMLDocOptions Options() const noexcept { return Options_; }
    void SetParseOptions(TParseOptions options) noexcept { ParseOptions_ = options; }
    TParseOptions ParseOptions() const noexcept { return ParseOptions_; }
    // false: SaveToFile leaves out both syncs to disk (of the file and of its
    // folder); the replacement stays atomic, only its durability after a power
    // loss is given up. Default true.
    void SetSyncOnSave(bool sync) noexcept { SyncOnSave_ = sync; }
    bool SyncOnSave() const noexcept { return SyncOnSave_; }
    // Whether a load notes where the lines of the file start, for
    // TXMLLineCounter; off by default, since it costs memory per line.
    void SetTrackLines(bool track) noexcept { TrackLines_ = track; }
    bool TrackLines() const noexcept { return TrackLines_; }
    // The offsets of the line feeds of the loaded file (empty unless tracked).
    std::span<const std::size_t> LineBreaks() const noexcept { return LineBreaks_; }
    // Where a loaded element's name starts in the file's text (its line's
    // place), or npos for a node made after the load.
    std::size_t SourceOffset(const IXMLNode& element) const noexcept;
    // Off by default. With RepairSource a load mends the slips of
    // TSourceRepairs instead of failing on them; SourceRepairs() tells what
    // the last load mended.
    void SetRepairSource(bool repair) noexcept { Repair_.Enabled = repair; }
    // Where a repairing load finds the namespace of a prefix that no
    // declaration binds; null: a namespace of XmlMsg::UnboundPrefixNamespace.
    void SetPrefixNamespaces(xml::TPrefixNamespace namespaceOf) noexcept { Repair_.NamespaceOf = namespaceOf; }
    const xml::TSourceRepairs& SourceRepairs() const noexcept { return Repairs_; }
    // The loaded text that the tree's names and values point into, kept
    // alive by the caller for as long as it holds views into it; with its
    // bytes. Null (and empty) when nothing was loaded.
    std::shared_ptr<const void> SharedSource() const noexcept { return Source_; }
    std::string_view SourceText() const noexcept { return Source_ ? Source_->View() : std::string_view(); }

    // true: a new, empty document (EDOMException when no vendor is set);
    // false: drops the tree (after writing it back under doAutoSave).
    void SetActive(bool active);
    bool Active() const noexcept { return Active_; }

    // Drops the tree and parses the file. "" raises EXMLDocError "FileName
    // cannot be blank"; a missing, unreadable or malformed file raises
    // EDOMParseError and leaves the document inactive.
    void LoadFromFile(const std::string& fileName);
    // The same for a document's bytes in memory; the document then has no
    // file name. IXMLNode::Line reads the bytes again: they must stay as they
    // are until ForgetOrigin, the next load or the end of the tree.
    // `externalEncoding` is what the bytes are in when neither a byte order
    // mark nor the declaration says (the charset of an HTTP answer).
    void LoadFromBytes(std::string_view bytes, std::string_view externalEncoding = {});
    // Lines are no longer looked up in the bytes of LoadFromBytes.
    void ForgetOrigin() noexcept { Origin_ = {}; }
    // The 1-based line of a byte offset into the text the tree was parsed
    // from; 0 when unknown.
    int LineAtOffset(std::size_t offset) const;
    // Writes the whole tree as UTF-8 with the declaration <?xml version="1.0"?>;
    // the target is replaced only when the whole file was written. An inactive
    // document raises EXMLDocError "No active document".
    void SaveToFile(const std::string& fileName);
    // The same bytes as SaveToFile writes, as a string or into a stream. A
    // stream is written as the text is made, so it cannot be replaced
    // atomically: a failure part way leaves what was written so far, and
    // raises EXMLDocError naming it.
    std::string SaveToString();
    void SaveToStream(std::ostream& out);
    const std::string& FileName() const noexcept { return FileName_; }
    // Frees the tree, and the text of the file it was parsed from, without
    // the write-back of doAutoSave: afterwards the document is active and
    // empty, as a fresh activation leaves it.
    void Clear();

    IXMLNode Node(); // the document node
    IXMLNodeList ChildNodes();
    // ntElement: name; ntComment: the text; ntProcessingInstr: target and data.
    IXMLNode CreateNode(std::string_view nameOrData, TNodeType type = ntElement, std::string_view data = {});
    IXMLNode AddChild(std::string_view tagName);
    // The last element among the document's children, or none.
    IXMLNode DocumentElement();

    // The tree itself. Changes made through it directly bypass the checks of
    // the facility and the lists' caches; once CreateNode has been used it
    // holds a hidden element (the last child of the document node) that keeps
    // the nodes not yet added.
    pugi::xml_document& Raw() noexcept { return *Doc_; }
    // Whether any element of the tree may be in a namespace.
    bool HasNamespaces() const noexcept { return HasNamespaces_; }
    // The depth (1: the root) of the deepest element that declares a
    // namespace, as loaded: an element deeper declares none. The largest
    // value once anything was added, as a declaration may be among it.
    long long DeepestDeclaration() const noexcept { return DeepestDeclaration_; }
    void MarkModified() noexcept { Modified_ = true; }

private:
    friend class IXMLNode;
    friend class IXMLNodeList;

    void CheckActive() const;
    void Adopt(xml::TLoadedDocument loaded);
    void CheckVendor() const;
    void DropTree() noexcept;
    pugi::xml_node Detached(); // holder of nodes made by CreateNode and not yet added
    bool IsHidden(pugi::xml_node node) const noexcept { return HolderMade_ && node == Holder_ && node; }
    // Behind everything else, so that pugixml's own document_element() finds
    // the root. A move, so the lists' caches start afresh.
    void KeepHolderLast() noexcept
    {
        if (!Holder_ || !Holder_.next_sibling()) return;
        Doc_->append_move(Holder_);
        TreeChanged();
    }
    bool HasDocumentElement() const noexcept;
    void TreeChanged() noexcept { ++TreeStamp_; }  // something was removed or moved
    void NoteName(std::string_view name) noexcept; // notices namespace declarations
    // Something was added: what the load found out about the tree's shape may no longer hold.
    void NoteAdded() noexcept
    {
        ShallowTree_ = false;
        DeepestDeclaration_ = std::numeric_limits<long long>::max();
    }
    // The namespace bound to `prefix` ("" for the default) where `scope` stands.
    std::string_view NamespaceOf(pugi::xml_node scope, std::string_view prefix) const noexcept;
    const TNodeListCache* RecallList(const void* owner, bool attributes) const noexcept;
    // Stores the cache in the slot of its owner (or the least worth keeping)
    // and returns that slot.
    TNodeListCache* RememberList(const TNodeListCache& cache) const noexcept;

    // A loaded tree's names and values point into the file's text, which the
    // parser changed in place; it is declared first so that it goes last.
    // Shared: a reader may keep views into it (SharedSource).
    std::shared_ptr<xml::TTextBuffer> Source_;
    std::unique_ptr<pugi::xml_document> Doc_;
    const TDOMVendor* Vendor_ = nullptr;
    TXMLDocOptions Options_;
    TParseOptions ParseOptions_;
    bool SyncOnSave_ = true;
    std::string FileName_;
    std::string_view Origin_;    // the caller's bytes of LoadFromBytes, for LineAtOffset
    std::string OriginEncoding_; // and the encoding they were given with
    bool Active_ = false;
    bool Modified_ = false;
    // Hidden child of the document node that holds detached nodes: pugixml
    // has no node outside a tree, and nodes move only within one document.
    pugi::xml_node Holder_;
    bool HolderMade_ = false;    // Holder_ is set; a loaded tree has none, and its walks then need no comparison
    bool HasNamespaces_ = false; // false: no element is in a namespace, lookups need no resolution
    long long DeepestDeclaration_ = 0;
    bool TrackLines_ = false;
    xml::TRepairSettings Repair_;
    xml::TSourceRepairs Repairs_;
    std::vector<std::size_t> LineBreaks_;
    // The tree is known to be shallow (as loaded, nothing added since), so
    // that pugixml's nested freeing of a subtree is safe without a look.
    bool ShallowTree_ = false;
    std::uint64_t TreeStamp_ = 1;
    // Caches of the lists used last, so that a list made anew for each call
    // (node.ChildNodes().Add(...)) still counts in O(1). Long lists are kept
    // longest, being the costly ones to count again.
    static constexpr std::size_t ListMemoSize = 8;
    mutable std::array<TNodeListCache, ListMemoSize> ListMemo_{};
};

} // namespace corvane
