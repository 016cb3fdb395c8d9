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

// ---- IXMLNodeList ----------------------------------------------------------------

IXMLNodeList::IXMLNodeList(TXMLDocument* doc, pugi::xml_node owner, bool attributes)
    : Doc_(doc),
      Owner_(owner),
      Attributes_(attributes),
      HasOwner_(doc && owner)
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
    Doc_->NoteAdded();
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
    for (pugi::xml_node c = Owner_.first_child(); Present(c); c = c.next_sibling()) {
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
    for (pugi::xml_attribute a = Owner_.first_attribute(); Present(a); a = a.next_attribute())
        if (NameMatches(View(a.name()), name)) return a;
    return {};
}

IXMLNode IXMLNodeList::FindNode(std::string_view name) const
{
    if (!HasOwner_) return IXMLNode();
    if (Attributes_) {
        const pugi::xml_attribute a = FindAttribute(name);
        return Present(a) ? IXMLNode(Doc_, Owner_, StructOf(a), IXMLNode::TPresent{}) : IXMLNode();
    }
    const pugi::xml_node c = FindChild(name);
    return Present(c) ? IXMLNode(Doc_, c, IXMLNode::TElement{}) : IXMLNode();
}

void IXMLNodeList::FindNodes(std::span<const std::string_view> names, std::span<IXMLNode> found, std::string_view every,
                             std::vector<IXMLNode>* all, std::vector<IXMLNode>* others) const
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
    bool took = false;
    const auto take = [&](const char* qualified, const auto& node) {
        took = false;
        for (std::uint64_t c = candidates(qualified); c != 0; c &= c - 1) {
            const int i = __builtin_ctzll(c);
            if (!equals(qualified, names[static_cast<std::size_t>(i)])) continue;
            found[static_cast<std::size_t>(i)] = node();
            missing &= ~(std::uint64_t{1} << i);
            took = true;
        }
        // Names are a few bytes long: a loop beats a call into the C library.
        const char* colon = qualified;
        while (*colon != '\0' && *colon != ':') ++colon;
        const char* local = *colon == ':' ? colon + 1 : qualified;
        if (local != qualified) {
            for (std::uint64_t c = candidates(local); c != 0; c &= c - 1) {
                const int i = __builtin_ctzll(c);
                if (!equals(local, names[static_cast<std::size_t>(i)])) continue;
                found[static_cast<std::size_t>(i)] = node();
                missing &= ~(std::uint64_t{1} << i);
                took = true;
            }
        }
        return local;
    };
    if (Attributes_) {
        for (pugi::xml_attribute a = Owner_.first_attribute(); Present(a) && (missing != 0 || all); a = a.next_attribute()) {
            const auto node = [&] { return IXMLNode(Doc_, Owner_, StructOf(a), IXMLNode::TPresent{}); };
            const char* local = take(a.name(), node);
            if (all && equals(local, every)) all->push_back(node());
        }
        return;
    }
    const std::string_view ownerNamespace = ChildNamespace();
    for (pugi::xml_node c = Owner_.first_child(); Present(c) && (missing != 0 || all || others); c = c.next_sibling()) {
        if (Doc_->IsHidden(c)) continue;
        const auto node = [&] { return IXMLNode(Doc_, c, IXMLNode::TElement{}); };
        if (c.type() != pugi::node_element) continue; // a processing instruction is named after its target
        const char* name = c.name();
        if (!ownerNamespace.empty() && Doc_->NamespaceOf(c, PrefixOf(View(name))) != ownerNamespace) {
            // Out of the owner's namespace: no name lookup takes it.
            if (all && LocalOf(View(name)) == every) all->push_back(node());
            else if (others) others->push_back(node());
            continue;
        }
        const char* local = take(name, node);
        if (all && equals(local, every)) all->push_back(node());
        else if (others && !took) others->push_back(node());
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
    if (Doc_) Doc_->NoteAdded();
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
