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
    ClearParts();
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
        if (uri != Namespace_) {
            children.Add(child, name);
            return;
        }
        for (std::size_t list = 0; list < AtomListCount; ++list)
            if (ListNames[list] == local) {
                const std::size_t index = children.Add(child, name);
                children.Lists[list].push_back(index);
                children.All[index].Placed = true;
                return;
            }
        // A repeat of a part is kept.
        for (const TPartName& part : parts)
            if (part.Name == local) {
                children.Add(child, name, part.Part);
                return;
            }
        children.Add(child, name);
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
