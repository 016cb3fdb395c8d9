// content:encoded, the full body of an item as HTML.
#pragma once

#include "model/ExtensionNamespaces.h"
#include "model/ModuleView.h"

namespace corvane {

class TContentView : public TModuleView {
public:
    explicit TContentView(const TExtensionElements& extensions) noexcept : TModuleView(extensions, Namespaces::Content) {}
    std::string Encoded() const { return TextOf("encoded"); }
};

class TContent : public TContentView, private TModuleEditor {
public:
    explicit TContent(TExtensionElements& extensions) noexcept
        : TContentView(extensions), TModuleEditor(extensions, Namespaces::Content, "content")
    {
    }
    // Written as CDATA when it holds markup or references ("<", "&"), as
    // feeds carry HTML; "" removes the element.
    void SetEncoded(std::string html)
    {
        const bool markup = html.find_first_of("<&") != std::string::npos;
        SetTextOf("encoded", std::move(html), markup);
    }
};

} // namespace corvane
