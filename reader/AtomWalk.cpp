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
    {AtomId, apId}, {AtomTitle, apTitle}, {AtomUpdated, apUpdated}, {AtomPublished, apPublished}, {AtomSubtitle, apSubtitle},
    {AtomRights, apRights}, {AtomGenerator, apGenerator}, {AtomLogo, apLogo}, {AtomIcon, apIcon}, {AtomSummary, apSummary},
    {AtomContent, apContent}, {AtomSource, apSource},
}};
constexpr std::array<TPartName, AtomPartCount> Atom03Parts = {{
    {AtomId, apId}, {AtomTitle, apTitle}, {Atom03Modified, apUpdated}, {Atom03Issued, apPublished}, {Atom03Tagline, apSubtitle},
    {Atom03Copyright, apRights}, {AtomGenerator, apGenerator}, {AtomLogo, apLogo}, {AtomIcon, apIcon}, {AtomSummary, apSummary},
    {AtomContent, apContent}, {AtomSource, apSource},
}};

constexpr std::array<std::string_view, AtomListCount> ListNames = {AtomLink, AtomAuthor, AtomContributor, AtomCategory, AtomEntry};

} // namespace

void TAtomChildren::Clear()
{
    All.clear();
    Part.fill(None);
    for (std::vector<std::size_t>& list : Lists) list.clear();
}

TAtomWalk::TAtomWalk(TXMLDocument& document, const IXMLNode& feed, std::string_view base, bool atom03)
    : Names_(document, feed, base), Atom03_(atom03), Namespace_(atom03 ? Namespaces::Atom03 : Namespaces::Atom)
{
}

void TAtomWalk::Gather(const IXMLNode& element, TAtomChildren& children)
{
    children.Clear();
    const std::array<TPartName, AtomPartCount>& parts = Atom03_ ? Atom03Parts : Atom10Parts;
    Names_.ForEachChild(element, [&](const IXMLNode& child, std::string_view uri, std::string_view local, std::string_view name) {
        const std::size_t index = children.All.size();
        children.All.push_back({{child, name}, false});
        if (uri != Namespace_) return;
        for (std::size_t list = 0; list < AtomListCount; ++list)
            if (ListNames[list] == local) {
                children.Lists[list].push_back(index);
                children.All[index].Placed = true;
                return;
            }
        for (const TPartName& part : parts)
            if (part.Name == local) {
                if (children.Part[part.Part] != TAtomChildren::None) return; // a repeat is kept
                children.Part[part.Part] = index;
                children.All[index].Placed = true;
                return;
            }
    });
}

std::string_view TAtomWalk::Attribute(const IXMLNode& element, std::string_view name)
{
    const IXMLNode attribute = element.AttributeNodes().FindNode(name);
    return attribute ? attribute.RawValue() : std::string_view();
}

IXMLNode TAtomWalk::Child(const IXMLNode& element, std::string_view name)
{
    IXMLNode found;
    Names_.Enter(element);
    Names_.ForEachChild(element, [&](const IXMLNode& child, std::string_view uri, std::string_view local, std::string_view) {
        if (!found && uri == Namespace_ && local == name) found = child;
    });
    Names_.Leave();
    return found;
}

} // namespace corvane::reader
