/*
 * Reads and writes single attributes so that a missing one counts the same as 0 or empty text.
 */
#include <corvane/modules/ModuleNumbers.h>

#include <charconv>

#include <corvane/model/Extension.h>

namespace corvane {

long long NumberAttribute(const TExtensionElement& element, std::string_view name)
{
    const std::optional<std::string_view> text = element.FindAttribute(name);
    if (!text) return 0;
    long long value = 0;
    const auto [end, error] = std::from_chars(text->data(), text->data() + text->size(), value);
    // The whole text has to be the number: "640" gives 640, while "640px", " 640" and an
    // overflowing value give 0.
    return error == std::errc() && end == text->data() + text->size() ? value : 0;
}

void SetNumberAttribute(TExtensionElement& element, std::string_view name, long long value)
{
    if (value != 0) element.SetAttribute(name, std::to_string(value));
}

void SetTextAttribute(TExtensionElement& element, std::string_view name, const std::string& value)
{
    if (!value.empty()) element.SetAttribute(name, value);
}

} // namespace corvane
