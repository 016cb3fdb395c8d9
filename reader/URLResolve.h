// Relative references made absolute by RFC 3986's rules (section 5.2),
// through uriparser.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace corvane {

// Whether `reference` starts with a scheme ("https:", "urn:", "mailto:"):
// such a reference needs no base.
bool HasScheme(std::string_view reference) noexcept;

// `reference` resolved against `base`; the reference as it is when it has
// a scheme or the base is empty; nothing when either does not parse or the
// base is not absolute.
std::optional<std::string> ResolveURL(std::string_view base, std::string_view reference);

} // namespace corvane
