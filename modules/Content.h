// content:encoded, the full body of an item as HTML.
#pragma once

#include <corvane/model/ExtensionNamespaces.h>
#include <corvane/modules/ModuleView.h>
#include <corvane/platform/CorvaneExport.h>

namespace corvane {

/// Reads content:encoded.
class CORVANE_EXPORT TContentView : public TModuleView {
public:
    /// A view of the content: elements of extensions.
    explicit TContentView(const TExtensionElements& extensions) noexcept : TModuleView(extensions, Namespaces::Content) {}
    /// The text of content:encoded, "" when there is none.
    std::string Encoded() const { return TextOf("encoded"); }
};

/// Reads and writes content:encoded.
class CORVANE_EXPORT TContent : public TContentView, private TModuleEditor {
public:
    /// An editor of the content: elements of extensions.
    explicit TContent(TExtensionElements& extensions) noexcept
        : TContentView(extensions),
          TModuleEditor(extensions, Namespaces::Content, "content")
    {
    }
    /// Written as CDATA when it holds markup or references ("<", "&"), as
    /// feeds carry HTML; "" removes the element.
    void SetEncoded(std::string html)
    {
        const bool markup = html.find_first_of("<&") != std::string::npos;
        SetTextOf("encoded", std::move(html), markup);
    }
};

} // namespace corvane
