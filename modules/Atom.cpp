/*
 * Reads atom:link elements into plain TAtomLink values and writes them back as attributes. The
 * readers copy the attributes out, so their results do not depend on the element list afterwards.
 * SelfLink goes through LinkOf, and SetSelfLink removes the old self links before it adds the new
 * one through AddLink.
 */
#include <corvane/modules/Atom.h>

namespace corvane {

namespace {

TAtomLink LinkFrom(const TExtensionElement& e)
{
    return {e.Attribute("href"), e.Attribute("rel"), e.Attribute("type"), e.Attribute("title")};
}

} // namespace

std::vector<TAtomLink> TAtomView::Links() const
{
    std::vector<TAtomLink> links;
    for (const TExtensionElement* e : Elements("link")) links.push_back(LinkFrom(*e));
    return links;
}

std::optional<TAtomLink> TAtomView::LinkOf(std::string_view rel) const
{
    // The rel is compared exactly, letter case included, and later links of the same rel are
    // ignored.
    for (const TExtensionElement* e : Elements("link"))
        if (e->Attribute("rel") == rel) return LinkFrom(*e);
    return std::nullopt;
}

std::string TAtomView::SelfLink() const
{
    const std::optional<TAtomLink> self = LinkOf("self");
    return self ? self->Href : std::string();
}

void TAtom::AddLink(const TAtomLink& link)
{
    TExtensionElement& e = Append("link");
    for (const auto& [name, value] : {std::pair<const char*, const std::string*>{"href", &link.Href},
                                      {"rel", &link.Rel},
                                      {"type", &link.Type},
                                      {"title", &link.Title}})
        if (!value->empty()) e.SetAttribute(name, *value);
}

void TAtom::SetSelfLink(std::string href, std::string type)
{
    TExtensionElements& list = Writable();
    // Runs backwards so that a removal does not shift the items still to be visited.
    for (int i = list.Count() - 1; i >= 0; --i) {
        const TExtensionElement& e = list.Items(i);
        if (e.LocalName() == "link" && Namespaces::InModule(e.NamespaceURI(), Namespaces::Atom) && e.Attribute("rel") == "self") list.Remove(e);
    }
    // Added after the loop, which would otherwise remove it too.
    if (!href.empty()) AddLink({std::move(href), "self", std::move(type), {}});
}

} // namespace corvane
