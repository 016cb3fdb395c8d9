// Whole numbers in the attributes of extension elements.
#pragma once

#include <string>
#include <string_view>

namespace corvane {

class TExtensionElement;

// The attribute as a whole number; 0 when missing or not a number.
long long NumberAttribute(const TExtensionElement& element, std::string_view name);
// Sets the attribute to the number when it is not 0.
void SetNumberAttribute(TExtensionElement& element, std::string_view name, long long value);
// Sets the attribute when the text is not empty.
void SetTextAttribute(TExtensionElement& element, std::string_view name, const std::string& value);

} // namespace corvane
