// The common ground of the typed extension modules: thin views over the
// generic tree of a channel or an item, so that typed and generic access
// always see the same elements. A view reads; an editor (derived from the
// view of its module) writes, making elements with the module's conventional
// prefix. Views hold references: they live no longer than their channel or
// item.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <corvane/model/Extension.h>
#include <corvane/model/NamespaceVariants.h>
#include <corvane/platform/CorvaneExport.h>

namespace corvane {

/// Reads the elements of one namespace in a channel's or an item's extensions.
class CORVANE_EXPORT TModuleView {
public:
    /// A view of the elements of extensions in namespaceURI.
    TModuleView(const TExtensionElements& extensions, std::string_view namespaceURI) noexcept
        : Read_(&extensions),
          Namespace_(namespaceURI)
    {
    }

    /// The extensions viewed, all namespaces.
    const TExtensionElements& Extensions() const noexcept { return *Read_; }
    /// The module's namespace URI.
    std::string_view NamespaceURI() const noexcept { return Namespace_; }

protected:
    /// The first element of the module of that name (its namespace in any
    /// spelling feeds use), or null.
    const TExtensionElement* Element(std::string_view localName) const noexcept { return FindInModule(*Read_, Namespace_, localName); }
    /// Every element of the module of that name, in order.
    std::vector<const TExtensionElement*> Elements(std::string_view localName) const
    {
        return FindAllInModule(*Read_, Namespace_, localName);
    }
    /// Its text, "" when it is missing.
    std::string TextOf(std::string_view localName) const;
    /// An attribute of it (in no namespace), "" when either is missing.
    std::string AttributeOf(std::string_view localName, std::string_view attribute) const;
    /// Its text as a whole number; `fallback` when missing or not a number.
    long long NumberOf(std::string_view localName, long long fallback = 0) const;

private:
    const TExtensionElements* Read_;
    std::string_view Namespace_;
};

/// Writes the elements of one namespace into a channel's or an item's
/// extensions, naming new ones with the module's prefix.
class CORVANE_EXPORT TModuleEditor {
public:
    /// An editor of the elements of extensions in namespaceURI.
    TModuleEditor(TExtensionElements& extensions, std::string_view namespaceURI, std::string_view prefix) noexcept
        : Write_(&extensions),
          Namespace_(namespaceURI),
          Prefix_(prefix)
    {
    }

protected:
    /// The first element of that name, appended when there is none.
    TExtensionElement& Ensure(std::string_view localName);
    /// A new element of that name at the end of the list.
    TExtensionElement& Append(std::string_view localName);
    /// Makes a child of `parent` in the module's namespace.
    TExtensionElement& AppendChild(TExtensionElement& parent, std::string_view localName) const;
    /// The element's text; an empty one removes every element of that name.
    void SetTextOf(std::string_view localName, std::string text, bool cdata = false);
    /// One attribute of the element; an empty one removes every element of that name.
    void SetAttributeOf(std::string_view localName, std::string_view attribute, std::string value);
    /// Removes every element of that name; returns how many there were.
    int RemoveAll(std::string_view localName) { return RemoveAllInModule(*Write_, Namespace_, localName); }
    /// The extensions edited, all namespaces.
    TExtensionElements& Writable() noexcept { return *Write_; }

private:
    TExtensionElements* Write_;
    std::string_view Namespace_;
    std::string_view Prefix_;
};

} // namespace corvane
