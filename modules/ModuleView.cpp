/*
 * Finds, reads and writes the elements of one module's namespace in an extension list. The readers
 * take the first element of a name and fall back to an empty string or a given number. The setters
 * remove every element of the name for an empty value, and otherwise write to the first one, which
 * Ensure appends if there is none.
 */
#include <corvane/modules/ModuleView.h>

#include <charconv>

namespace corvane {

std::string TModuleView::TextOf(std::string_view localName) const
{
    const TExtensionElement* element = Element(localName);
    return element ? element->Text() : std::string();
}

std::string TModuleView::AttributeOf(std::string_view localName, std::string_view attribute) const
{
    const TExtensionElement* element = Element(localName);
    return element ? element->Attribute(attribute) : std::string();
}

long long TModuleView::NumberOf(std::string_view localName, long long fallback) const
{
    const std::string text = TextOf(localName);
    const std::size_t start = text.find_first_not_of(" \t\r\n");
    if (start == std::string::npos) return fallback;
    long long value = 0;
    const char* end = text.data() + text.size();
    const auto [last, error] = std::from_chars(text.data() + start, end, value);
    // Only whitespace may surround the number: " 12 " gives 12, while "12.5" stops at the dot and
    // gives fallback, as do "+5" and an overflowing value.
    if (error != std::errc() || text.find_first_not_of(" \t\r\n", static_cast<std::size_t>(last - text.data())) != std::string::npos)
        return fallback;
    return value;
}

TExtensionElement& TModuleEditor::Ensure(std::string_view localName)
{
    if (TExtensionElement* found = FindInModule(*Write_, Namespace_, localName)) return *found;
    return Append(localName);
}

TExtensionElement& TModuleEditor::Append(std::string_view localName)
{
    return Write_->Add(std::string(Namespace_), std::string(localName), std::string(Prefix_));
}

TExtensionElement& TModuleEditor::AppendChild(TExtensionElement& parent, std::string_view localName) const
{
    return parent.Children().Add(std::string(Namespace_), std::string(localName), std::string(Prefix_));
}

void TModuleEditor::SetTextOf(std::string_view localName, std::string text, bool cdata)
{
    if (text.empty()) {
        RemoveAll(localName);
        return;
    }
    Ensure(localName).SetText(std::move(text), cdata);
}

void TModuleEditor::SetAttributeOf(std::string_view localName, std::string_view attribute, std::string value)
{
    // An empty value drops the whole element, with its text and other attributes, not just this
    // attribute.
    if (value.empty()) {
        RemoveAll(localName);
        return;
    }
    Ensure(localName).SetAttribute(attribute, std::move(value));
}

} // namespace corvane
