// atom:link elements of the channel or an item, such as the rel="self" link
// that validators ask of a feed.
#pragma once

#include <optional>

#include <corvane/model/ExtensionNamespaces.h>
#include <corvane/modules/ModuleView.h>
#include <corvane/platform/CorvaneExport.h>

namespace corvane {

/// One atom:link, by its attributes; an empty one is not written.
struct CORVANE_EXPORT TAtomLink {
    std::string Href;  ///< the link's URL
    std::string Rel;   ///< "" is the alternate link
    std::string Type;  ///< the MIME type of what it links to
    std::string Title; ///< a human-readable title
};

/// Reads the atom:link elements.
class CORVANE_EXPORT TAtomView : public TModuleView {
public:
    /// A view of the atom: elements of extensions.
    explicit TAtomView(const TExtensionElements& extensions) noexcept : TModuleView(extensions, Namespaces::Atom) {}
    /// Every atom:link, in order.
    std::vector<TAtomLink> Links() const;
    /// The first link of that rel, if any.
    std::optional<TAtomLink> LinkOf(std::string_view rel) const;
    /// The href of the rel="self" link, "" when there is none.
    std::string SelfLink() const;
};

/// Reads and writes the atom:link elements.
class CORVANE_EXPORT TAtom : public TAtomView, private TModuleEditor {
public:
    /// An editor of the atom: elements of extensions.
    explicit TAtom(TExtensionElements& extensions) noexcept
        : TAtomView(extensions),
          TModuleEditor(extensions, Namespaces::Atom, "atom")
    {
    }
    /// Appends a link; empty parts are left out.
    void AddLink(const TAtomLink& link);
    /// Replaces the rel="self" links by one to `href` ("" removes them).
    void SetSelfLink(std::string href, std::string type = "application/rss+xml");
};

} // namespace corvane
