#include <corvane/reader/ExtensionReader.h>

#include <algorithm>
#include <utility>
#include <vector>

#include <corvane/model/Extension.h>
#include <corvane/platform/Format.h>
#include <corvane/xml/XMLConst.h>
#include <corvane/xml/XMLNodeSupport.h>
#include <corvane/xml/XMLParseError.h>

namespace corvane {

using xml::ColonIn;
using xml::IsXmlnsName;

namespace {

constexpr std::size_t ChildrenReserved = 4;
constexpr std::size_t ArenaFirstBlockBytes = 64 * 1024;

// Where a kept name's prefix ends. XML 1.0 lets a name begin with its colon
// (":", ":a"); such a name has no prefix to split off and is kept whole, so
// that it is written back as it was read: split, ":" would have no name left
// to write and ":a" would become a second attribute "a".
// `colon` is the offset of the name's first colon, npos for none.
constexpr std::size_t PrefixEndAt(std::size_t colon) noexcept { return colon == 0 ? std::string_view::npos : colon; }
std::size_t PrefixEnd(std::string_view name) noexcept { return PrefixEndAt(name.find(':')); }

} // namespace

template <class TDocument>
TExtensionReader<TDocument>::TExtensionReader(TDocument& document, const TNode& channel, bool shareSource)
    : Lines_(document),
      Walk_(document),
      Namespaces_(document.HasNamespaces()),
      DeepestDeclaration_(document.DeepestDeclaration()),
      Arena_(std::make_shared<TExtensionArenaResource>(ArenaFirstBlockBytes))
{
    if (shareSource) Arena_->Retain(document.SharedSource(), document.SourceText());
    if (Namespaces_) Scope_.EnterWithAncestors(channel);
    Parents_.push_back(Scope_.ElementNamespace(channel.NodeName()));
    UnprefixedParents_.push_back(channel.NodeName().find(':') == std::string_view::npos);
}

template <class TDocument> void TExtensionReader<TDocument>::Enter(const TNode& parent, std::string_view name)
{
    if (Namespaces_) Scope_.Enter(parent);
    Parents_.push_back(Scope_.ElementNamespace(name));
    UnprefixedParents_.push_back(ColonIn(name) == std::string_view::npos);
}

template <class TDocument> void TExtensionReader<TDocument>::Leave()
{
    if (Namespaces_) Scope_.Leave();
    Parents_.pop_back();
    UnprefixedParents_.pop_back();
}

template <class TDocument> bool TExtensionReader<TDocument>::IsCoreNamedExtension(const TNode& child)
{
    // A core name has no prefix: without declarations of its own the child
    // is in the default namespace in scope, which is its parent's when that
    // has no prefix either. In a loaded feed that declares its namespaces
    // further up, as feeds do, IsExtension has told so already.
    if (UnprefixedParents_.back() && !TXMLNamespaceScope::Declares(child)) return false;
    // The child's own declarations may put it into a namespace. RSS 2.0's
    // elements are in none: one with their name in no namespace is one of
    // them, also under a parent in a namespace, where a save writes it
    // plain and a later load would take it so.
    Scope_.Enter(child);
    const std::string_view ns = Scope_.ElementNamespace(child.NodeName());
    Scope_.Leave();
    return !ns.empty() && ns != Namespace();
}

template <class TDocument>
TExtensionElement& TExtensionReader<TDocument>::Make(const TNode& element, std::string_view name, const TXMLAttributeTexts& attributes,
                                                     TExtensionElements& into, bool& entered)
{
    // Whether the element declares a namespace decides what its own prefix
    // and those of its attributes mean.
    const std::size_t declarations = attributes.Declarations;
    entered = declarations > 0 && Namespaces_;
    if (entered) Scope_.Enter(element);
    if (attributes.All.size() - declarations > 1) CheckAttributesApart(attributes, name);
    const std::size_t colon = PrefixEnd(name);
    const std::string_view local = colon == std::string_view::npos ? name : name.substr(colon + 1);
    const std::string_view prefix = colon == std::string_view::npos ? std::string_view() : name.substr(0, colon);
    TExtensionElement& made = into.Add(Scope_.Resolve(prefix), local, prefix);
    made.SetLine(Lines_.LineOfName(name));
    if (attributes.All.size() == declarations) return made;
    made.ReserveAttributes(attributes.All.size() - declarations);
    for (const TXMLAttributeText& a : attributes.All) {
        if (declarations > 0 && IsXmlnsName(a.Name)) continue;
        const std::size_t split = PrefixEndAt(a.Colon);
        if (split == std::string_view::npos) {
            made.AppendAttribute({{}, {}, a.Name, a.Value});
            continue;
        }
        const std::string_view attributePrefix = a.Name.substr(0, split);
        made.AppendAttribute({Scope_.Resolve(attributePrefix), attributePrefix, a.Name.substr(split + 1), a.Value});
    }
    return made;
}

template <class TDocument> void TExtensionReader<TDocument>::CheckAttributesApart(const TXMLAttributeTexts& attributes, std::string_view name)
{
    // Plain attributes are in no namespace: the parser has told their
    // duplicates, and no prefixed one is one of them.
    std::size_t prefixed = 0;
    for (const TXMLAttributeText& a : attributes.All) prefixed += PrefixEndAt(a.Colon) != std::string_view::npos;
    if (prefixed < 2) return;
    std::vector<TExpandedName>& names = Expanded_;
    names.clear();
    for (const TXMLAttributeText& a : attributes.All) {
        const std::size_t split = PrefixEndAt(a.Colon);
        if (split == std::string_view::npos || IsXmlnsName(a.Name)) continue;
        names.push_back({Scope_.Resolve(a.Name.substr(0, split)), a.Name.substr(split + 1), a.Name});
    }
    const auto key = [](const TExpandedName& n) { return std::pair(n.Namespace, n.Local); };
    // In document order among equals, so that the later one is named second.
    std::stable_sort(names.begin(), names.end(), [&](const auto& a, const auto& b) { return key(a) < key(b); });
    for (std::size_t i = 1; i < names.size(); ++i)
        if (key(names[i]) == key(names[i - 1]))
            xml::ThrowParseError(Format(XmlMsg::SameExpandedAttribute, std::string(names[i - 1].Qualified), std::string(names[i].Qualified)),
                                 Lines_.LineOfName(name), "<" + std::string(name));
}

template <class TDocument> struct TExtensionReader<TDocument>::TBuild {
    TExtensionReader& Reader;
    TExtensionElements& Into; // where the kept element goes

    void Start(const TNode& element, std::string_view name, const TXMLAttributeTexts& attributes)
    {
        TExtensionElements* list = &Into;
        if (!Reader.Made_.empty()) {
            list = &Reader.Made_.back().Element->Children();
            // Fewer growth steps for the usual few children; an only child
            // (nested elements, one in another) gets room for itself alone.
            if (list->Count() == 0) list->Reserve(element.NextSibling() ? ChildrenReserved : 1);
        }
        bool entered = false;
        TExtensionElement& made = Reader.Make(element, name, attributes, *list, entered);
        Reader.Made_.push_back({&made, entered});
    }
    void Text(std::string_view text, bool cdata) { Reader.Made_.back().Element->AppendText(text, cdata); }
    void Space(std::string_view run) { Reader.Made_.back().Element->AppendText(run); }
    void End()
    {
        if (Reader.Made_.back().Entered) Reader.Scope_.Leave();
        Reader.Made_.pop_back();
    }
};

// The walk keeps its own stack: a million nested elements need no more than
// a million small frames on the heap.
template <class TDocument>
void TExtensionReader<TDocument>::Keep(const TNode& element, std::string_view name, TExtensionElements& into)
{
    into.ShareArena(Arena_);
    Made_.clear();
    TBuild build{*this, into};
    Walk_.Walk(element, name, build);
}

template <class TDocument> void TExtensionReader<TDocument>::Keep(std::span<const TChild> children, TExtensionElements& into)
{
    // The list takes the load's arena before it makes room: room made first
    // would come from an arena of its own, made only to be dropped.
    into.ShareArena(Arena_);
    into.Reserve(children.size());
    for (const TChild& child : children) Keep(child.Node, child.Name, into);
}

#define CORVANE_EXTENSION_READER(TDocument) template class TExtensionReader<TDocument>;
CORVANE_XML_SOURCES(CORVANE_EXTENSION_READER)

} // namespace corvane
