#include <corvane/reader/AtomWalk.h>

#include <corvane/model/ExtensionNamespaces.h>
#include <corvane/model/FeedFormat.h>
#include <corvane/reader/FormatNames.h>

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
    return known.size() == local.size() && known[0] == local[0] && known == local;
}

constexpr std::array<std::string_view, AtomListCount> ListNames = {AtomLink, AtomAuthor, AtomContributor, AtomCategory, AtomEntry};

} // namespace

template <class TDocument> void TAtomChildren<TDocument>::Clear()
{
    this->ClearParts();
    for (std::vector<std::size_t>& list : Lists) list.clear();
}

template <class TDocument>
TAtomWalk<TDocument>::TAtomWalk(TDocument& document, const TNode& feed, std::string_view base, bool atom03)
    : Names_(document, feed, base),
      Atom03_(atom03),
      Namespace_(atom03 ? Namespaces::Atom03 : Namespaces::Atom)
{
}

template <class TDocument> void TAtomWalk<TDocument>::Gather(const TNode& element, TAtomChildren<TDocument>& children)
{
    children.Clear();
    const std::array<TPartName, AtomPartCount>& parts = Atom03_ ? Atom03Parts : Atom10Parts;
    Names_.ForEachChild(element, [&](const TNode& child, std::string_view uri, std::string_view local, std::string_view name) {
        if (!IsAtom(uri)) {
            children.Add(child, name);
            return;
        }
        // Most children are of the lists or parts: their names differ in
        // their first letter and length mostly, which rules out the others
        // without a comparison of the whole name.
        for (std::size_t list = 0; list < AtomListCount; ++list)
            if (SameName(ListNames[list], local)) {
                const std::size_t index = children.Add(child, name);
                children.Lists[list].push_back(index);
                children.All[index].Placed = true;
                return;
            }
        // A repeat of a part is kept.
        for (const TPartName& part : parts)
            if (SameName(part.Name, local)) {
                children.Add(child, name, part.Part);
                return;
            }
        children.Add(child, name);
    });
}

template <class TDocument> std::string_view TAtomWalk<TDocument>::Attribute(const TNode& element, std::string_view name)
{
    // Atom's attributes have no prefix.
    std::string_view found;
    element.ForEachAttribute([&](std::string_view attribute, std::string_view value) {
        if (attribute != name) return true;
        found = value;
        return false;
    });
    return found;
}

template <class TDocument> TNodeOf<TDocument> TAtomWalk<TDocument>::Child(const TNode& element, std::string_view name)
{
    TNode found;
    Names_.Enter(element);
    Names_.ForEachChild(element, [&](const TNode& child, std::string_view uri, std::string_view local, std::string_view) {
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
