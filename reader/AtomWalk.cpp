/*
 * Sorts the children of one Atom element into single parts, repeatable lists and leftovers, for
 * either Atom version. The constructor picks the version's name table and builds an index by first
 * letter; Gather then answers the namespace walk from that index for names as they are written,
 * and files each child once its namespace is known. Lists and parts share one slot numbering,
 * lists first, on which the index, the lookup and the filing must agree.
 */
#include <corvane/reader/AtomWalk.h>

#include <bit>

#include <corvane/model/ExtensionNamespaces.h>
#include <corvane/model/FeedFormat.h>
#include <corvane/reader/FormatNames.h>
#include <corvane/xml/XMLContentWalk.h>

namespace corvane::reader {

namespace {

using namespace FormatName;

struct TPartName {
    std::string_view Name;
    TAtomPart Part;
};

constexpr std::array<TPartName, AtomPartCount> Atom10Parts = {{
    {AtomId, apId},
    {AtomTitle, apTitle},
    {AtomUpdated, apUpdated},
    {AtomPublished, apPublished},
    {AtomSubtitle, apSubtitle},
    {AtomRights, apRights},
    {AtomGenerator, apGenerator},
    {AtomLogo, apLogo},
    {AtomIcon, apIcon},
    {AtomSummary, apSummary},
    {AtomContent, apContent},
    {AtomSource, apSource},
}};
// The same parts under their 0.3 names, so that "modified" fills apUpdated. Both tables need all
// AtomPartCount rows: the constructor reads the first letter of every name, and an omitted row
// would have an empty one.
constexpr std::array<TPartName, AtomPartCount> Atom03Parts = {{
    {AtomId, apId},
    {AtomTitle, apTitle},
    {Atom03Modified, apUpdated},
    {Atom03Issued, apPublished},
    {Atom03Tagline, apSubtitle},
    {Atom03Copyright, apRights},
    {AtomGenerator, apGenerator},
    {AtomLogo, apLogo},
    {AtomIcon, apIcon},
    {AtomSummary, apSummary},
    {AtomContent, apContent},
    {AtomSource, apSource},
}};

bool SameName(std::string_view known, std::string_view local) noexcept
{
    if (known.size() != local.size()) return false;
    // A few bytes each: a loop beats a call to compare them.
    for (std::size_t i = 0; i < known.size(); ++i)
        if (known[i] != local[i]) return false;
    return true;
}

// Kept in the order of TAtomList, because a position here is used directly as the index into
// Lists.
constexpr std::array<std::string_view, AtomListCount> ListNames = {AtomLink, AtomAuthor, AtomContributor, AtomCategory, AtomEntry};

} // namespace

template <class TDocument> void TAtomChildren<TDocument>::Clear()
{
    this->ClearParts();
    // The vectors are emptied but keep their capacity, so one object can serve element after
    // element.
    for (std::vector<std::size_t>& list : Lists) list.clear();
}

template <class TDocument>
TAtomWalk<TDocument>::TAtomWalk(TDocument& document, const TNode& feed, std::string_view base, bool atom03)
    : Names_(document, feed, base),
      Atom03_(atom03),
      Namespace_(atom03 ? Namespaces::Atom03 : Namespaces::Atom)
{
    const std::array<TPartName, AtomPartCount>& parts = Atom03_ ? Atom03Parts : Atom10Parts;
    const auto add = [&](std::string_view name, std::size_t slot) {
        // The letter picks a word, the slot a bit in it. "link" (slot 0) and "logo" (5 lists + row
        // 7 = slot 12) both begin with byte 108, so word 108 & 63 = 44 gets bits 0 and 12. Bytes
        // 64 apart share a word, which does no harm as the whole name is compared later.
        ByFirstLetter_[static_cast<unsigned char>(name[0]) & 63u] |= std::uint32_t{1} << slot;
    };
    for (std::size_t list = 0; list < AtomListCount; ++list) add(ListNames[list], list);
    for (std::size_t part = 0; part < AtomPartCount; ++part) add(parts[part].Name, AtomListCount + part);
}

template <class TDocument> void TAtomWalk<TDocument>::Gather(const TNode& element, TAtomChildren<TDocument>& children)
{
    children.Clear();
    const std::array<TPartName, AtomPartCount>& parts = Atom03_ ? Atom03Parts : Atom10Parts;
    // The list or part (after the lists) of the name told last, -1 for none:
    // most children are unprefixed Atom elements, told without measuring
    // their names, each compared only with the names of its first letter.
    std::ptrdiff_t told = -1;
    const auto known = [&](const auto written) -> std::string_view {
        // Tries the set bits from the lowest up; slots & (slots - 1) drops the one just tried.
        for (std::uint32_t slots = ByFirstLetter_[static_cast<unsigned char>(written[0]) & 63u]; slots != 0; slots &= slots - 1) {
            const std::size_t slot = static_cast<std::size_t>(std::countr_zero(slots));
            const std::string_view name = slot < AtomListCount ? ListNames[slot] : parts[slot - AtomListCount].Name;
            if (IsWrittenName(written, name)) {
                told = static_cast<std::ptrdiff_t>(slot);
                return name;
            }
        }
        told = -1;
        return {};
    };
    const auto place = [&](const TNode& child, std::string_view name, std::size_t slot) {
        if (slot >= AtomListCount) {
            // A repeat of a part is kept.
            children.Add(child, name, parts[slot - AtomListCount].Part);
            return;
        }
        // An index stays valid while All grows, which a pointer to the child would not.
        const std::size_t index = children.Add(child, name);
        children.Lists[slot].push_back(index);
        children.All[index].Placed = true;
    };
    Names_.ForEachChild(element, known, [&](const TNode& child, std::string_view uri, std::string_view local, std::string_view name) {
        // The namespace is tested before the name, so that a "title" of another vocabulary cannot
        // take the place of Atom's.
        if (!IsAtom(uri)) {
            children.Add(child, name);
            return;
        }
        // Equal start addresses mean that no prefix precedes the local name, so told speaks of
        // this child. In "atom:link" the local name starts further on, and told must not be relied
        // on.
        if (name.data() == local.data() && told >= 0) {
            place(child, name, static_cast<std::size_t>(told));
            return;
        }
        // A prefixed name: its local name is looked up.
        for (std::size_t list = 0; list < AtomListCount; ++list)
            if (SameName(ListNames[list], local)) return place(child, name, list);
        for (std::size_t part = 0; part < AtomPartCount; ++part)
            if (SameName(parts[part].Name, local)) return place(child, name, AtomListCount + part);
        children.Add(child, name);
    });
}

template <class TDocument> std::string_view TAtomWalk<TDocument>::Attribute(const TNode& element, std::string_view name)
{
    // Atom's attributes have no prefix.
    return AttributeValueOf(element, name);
}

template <class TDocument> TNodeOf<TDocument> TAtomWalk<TDocument>::Child(const TNode& element, std::string_view name)
{
    TNode found;
    // Brings the element's own namespace declarations into scope before its children are resolved;
    // Leave has to match it. Gather has no such pair because its caller has already entered the
    // element.
    Names_.Enter(element);
    Names_.ForEachChild(element, [&](const TNode& child, std::string_view uri, std::string_view local, std::string_view) {
        // The walk runs on after a match, so the test of found is what keeps the first one.
        if (!found && IsAtom(uri) && local == name) found = child;
    });
    Names_.Leave();
    return found;
}

#define CORVANE_ATOM_WALK(TDocument)          \
    template struct TAtomChildren<TDocument>; \
    template class TAtomWalk<TDocument>;
CORVANE_XML_SOURCES(CORVANE_ATOM_WALK)

} // namespace corvane::reader
