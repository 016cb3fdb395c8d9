/*
 * Answers count, lookup and membership questions about the children or attributes of a parsed node
 * from the document's record arrays. An owner's attributes lie side by side and are reached by
 * arithmetic; children are followed through their Next links, with the count and last position
 * kept in the document's place for that owner. Child lookups by name also compare namespaces,
 * using what ChildNamespace finds for the owner. Nothing here adds or frees a node.
 */
#include <corvane/xml/XMLRecords.h>

#include <algorithm>

#include <corvane/platform/Exceptions.h>
#include <corvane/platform/Format.h>
#include <corvane/xml/XMLConst.h>
#include <corvane/xml/XMLNodeSupport.h>

namespace corvane::xml {

using records::None;
using records::TKind;

// The result indexes Attributes_ or Nodes_, depending on the kind of list. For an element or
// declaration, Value is the index of its first attribute and Size their number; a first child lies
// directly behind its owner in Nodes_.
std::uint32_t TRecordNodeList::First() const noexcept
{
    if (!Doc_ || Owner_ == None) return None;
    if (Owner_ == DocumentOwner) return Attributes_ ? None : Doc_->FirstTop_;
    const records::TNode& owner = Doc_->Nodes_[Owner_];
    if (Attributes_) {
        if (owner.Kind != TKind::Element && owner.Kind != TKind::Declaration) return None;
        return owner.Size > 0 ? owner.Value : None;
    }
    return owner.HasChildren && owner.Kind != TKind::Instruction ? Owner_ + 1 : None;
}

int TRecordNodeList::Count() const
{
    if (!Doc_ || Owner_ == None) return 0;
    if (Attributes_) {
        if (Owner_ == DocumentOwner) return 0;
        const records::TNode& owner = Doc_->Nodes_[Owner_];
        return owner.Kind == TKind::Element || owner.Kind == TKind::Declaration ? static_cast<int>(owner.Size) : 0;
    }
    TRecordDocument::TListPlace& place = Doc_->PlaceOf(Owner_);
    // A negative count means not counted yet; the walk's result is stored in the place so that a
    // later call can skip it.
    if (place.Count < 0) {
        int n = 0;
        for (std::uint32_t c = First(); c != None; c = Doc_->Nodes_[c].Next) ++n;
        place.Count = n;
    }
    return place.Count;
}

TRecordNode TRecordNodeList::Nodes(int index) const
{
    if (!Doc_ || Owner_ == None || index < 0) ThrowListIndex(index);
    if (Attributes_) {
        if (index >= Count()) ThrowListIndex(index);
        return Make(First() + static_cast<std::uint32_t>(index));
    }
    // Children are linked forwards only: a walk by position goes on from
    // where the last one stood when it can.
    TRecordDocument::TListPlace& place = Doc_->PlaceOf(Owner_);
    // An unknown count is not worked out here, which would walk the whole list. An index too large
    // then runs off the end below and throws before the place is changed.
    if (place.Count >= 0 && index >= place.Count) ThrowListIndex(index);
    int at = 0;
    std::uint32_t node = First();
    // With the place at 5, index 8 takes three steps, while index 4 starts over from the first
    // child; a loop going upwards is therefore the cheap one.
    if (place.Index >= 0 && place.Index <= index) {
        at = place.Index;
        node = place.Node;
    }
    for (; node != None && at < index; ++at) node = Doc_->Nodes_[node].Next;
    if (node == None) ThrowListIndex(index);
    place.Index = index;
    place.Node = node;
    return Make(node);
}

// The namespace a child must share to be found by name; an empty result means that names alone
// decide. Doc_ is used unchecked, so callers test it first.
std::string_view TRecordNodeList::ChildNamespace() const noexcept
{
    if (!Doc_->HasNamespaces_ || Owner_ == DocumentOwner || Owner_ == None) return {};
    const records::TNode& owner = Doc_->Nodes_[Owner_];
    if (owner.Kind != TKind::Element) return {};
    return Doc_->NamespaceOf(Owner_, PrefixOf(Doc_->At(owner.Name, owner.NameSize)));
}

// Under an owner p:a, the name b finds a child q:b when p and q are bound to the same namespace,
// and passes it over when they differ.
bool TRecordNodeList::Matches(std::uint32_t child, std::string_view ownerNamespace, std::string_view name) const noexcept
{
    const records::TNode& c = Doc_->Nodes_[child];
    if (c.Kind != TKind::Element) return false;
    const std::string_view qualified = Doc_->At(c.Name, c.NameSize);
    if (!NameMatches(qualified, name)) return false;
    return ownerNamespace.empty() || Doc_->NamespaceOf(child, PrefixOf(qualified)) == ownerNamespace;
}

TRecordNode TRecordNodeList::FindNode(std::string_view name) const
{
    if (!Doc_ || Owner_ == None) return {};
    if (Attributes_) {
        // Without attributes both ends are None, so nothing is added to None and the loop does not
        // run. Namespaces play no part here.
        for (std::uint32_t a = First(), end = a == None ? a : a + static_cast<std::uint32_t>(Count()); a != end; ++a) {
            const records::TAttribute& attribute = Doc_->Attributes_[a];
            if (NameMatches(Doc_->At(attribute.Name, attribute.NameSize), name)) return Make(a);
        }
        return {};
    }
    const std::string_view ownerNamespace = ChildNamespace();
    for (std::uint32_t c = First(); c != None; c = Doc_->Nodes_[c].Next)
        if (Matches(c, ownerNamespace, name)) return Make(c);
    return {};
}

TRecordNode TRecordNodeList::Nodes(std::string_view name) const
{
    if (TRecordNode found = FindNode(name)) return found;
    if (!Doc_ || Owner_ == None || !Doc_->Options().Contains(doNodeAutoCreate))
        throw EXMLDocError(Format(XmlMsg::MsgNodeNotFound, std::string(name)));
    // The tree would make the node it misses; records make nothing.
    throw ENeedsTree();
}

// Fills found by position with the first match for each name. Entries past the shorter of the two
// spans keep their values, and all and others are appended to, not cleared.
void TRecordNodeList::FindNodes(std::span<const std::string_view> names, std::span<TRecordNode> found, std::string_view every,
                                std::vector<TRecordNode>* all, std::vector<TRecordNode>* others) const
{
    const std::size_t count = std::min(names.size(), found.size());
    std::fill(found.begin(), found.begin() + static_cast<std::ptrdiff_t>(count), TRecordNode());
    if (!Doc_ || Owner_ == None) return;
    // As the tree's lists do: a long list of names, and an empty name (only
    // a local name can be one), are looked up one by one, and the walk
    // below then takes no place for them.
    std::vector<bool> taken(count, false);
    const bool oneByOne = count > 64;
    for (std::size_t i = 0; i < count; ++i) {
        if (!oneByOne && !names[i].empty()) continue;
        found[i] = FindNode(names[i]);
        // Set even when nothing was found, since that lookup has already covered the whole list.
        taken[i] = true;
    }
    // Takes the node for every name still missing that its qualified or its
    // local name equals; true when it took any.
    const auto take = [&](std::string_view qualified, std::uint32_t index) {
        bool took = false;
        const std::string_view local = LocalOf(qualified);
        // The loop goes on after a match: with the names id and x:id both missing, a node x:id
        // fills both places.
        for (std::size_t i = 0; i < count; ++i) {
            if (taken[i] || (names[i] != qualified && names[i] != local)) continue;
            found[i] = Make(index);
            taken[i] = true;
            took = true;
        }
        return took;
    };
    if (Attributes_) {
        for (std::uint32_t a = First(), end = a == None ? a : a + static_cast<std::uint32_t>(Count()); a != end; ++a) {
            const records::TAttribute& attribute = Doc_->Attributes_[a];
            const std::string_view name = Doc_->At(attribute.Name, attribute.NameSize);
            take(name, a);
            if (all && LocalOf(name) == every) all->push_back(Make(a));
        }
        return;
    }
    const std::string_view ownerNamespace = ChildNamespace();
    for (std::uint32_t c = First(); c != None; c = Doc_->Nodes_[c].Next) {
        const records::TNode& child = Doc_->Nodes_[c];
        if (child.Kind != TKind::Element) continue;
        const std::string_view name = Doc_->At(child.Name, child.NameSize);
        if (!ownerNamespace.empty() && Doc_->NamespaceOf(c, PrefixOf(name)) != ownerNamespace) {
            // Out of the owner's namespace: no name lookup takes it.
            if (all && LocalOf(name) == every) all->push_back(Make(c));
            else if (others) others->push_back(Make(c));
            continue;
        }
        // A node matching every goes to all even when a name took it, and then not to others. A
        // further child of a name already filled takes nothing, so it can land in others.
        const bool took = take(name, c);
        if (all && LocalOf(name) == every) all->push_back(Make(c));
        else if (others && !took) others->push_back(Make(c));
    }
}

bool TRecordNodeList::Remove(const TRecordNode& node) const noexcept
{
    // Nothing is freed before the document, but the answer is the tree's:
    // whether the node is in this list.
    if (!Doc_ || Owner_ == None || !node || node.Document() != Doc_ || node.IsAttribute() != Attributes_) return false;
    if (Attributes_) return node.AttributeRecord().Owner == Owner_;
    // A top-level node has None as its parent, while the document as owner is DocumentOwner, so
    // the two need their own comparison.
    const std::uint32_t parent = node.Record().Parent;
    return Owner_ == DocumentOwner ? parent == None : parent == Owner_;
}

} // namespace corvane::xml
