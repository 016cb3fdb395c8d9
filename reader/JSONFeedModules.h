// The members that a JSON Feed save of ours writes for extension elements,
// read back into those elements: `_itunes` and `_podcast` objects into
// elements of the iTunes and the Podcasting 2.0 namespaces, and `_xml` (its
// "elements", XML text of elements that each declare their namespaces) into
// the elements it holds. A value of another shape is none of ours, and is
// kept as any other member is.
#pragma once

#include <string_view>

#include <nlohmann/json.hpp>

#include <corvane/model/Extension.h>

namespace corvane {

// True when the member `name` with `value` was one of ours and its elements
// were appended to `into`.
bool PlaceExtensionMember(std::string_view name, const nlohmann::ordered_json& value, TExtensionElements& into);

} // namespace corvane
