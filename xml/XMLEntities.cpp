/*
 * Builds a name-sorted entity table at compile time and answers lookups from it by binary search.
 */
#include <corvane/xml/XMLEntities.h>

#include <algorithm>
#include <array>
#include <utility>

namespace corvane::xml {

namespace {

using TNamedEntity = std::pair<std::string_view, std::uint32_t>;

constexpr auto HtmlEntities = [] {
    std::array table = {
#define HTML_ENTITY(name, codePoint) TNamedEntity{#name, codePoint},
#include "HTMLEntities.def"
#undef HTML_ENTITY
    };
    // HtmlEntity's binary search relies on this order, which is bytewise: "Eacute" sorts before
    // "eacute".
    std::sort(table.begin(), table.end());
    return table;
}();

// Sorting puts equal names side by side, so comparing neighbours finds every duplicate; a lookup
// would reach only the one with the lower code point.
static_assert(std::adjacent_find(HtmlEntities.begin(), HtmlEntities.end(),
                                 [](const TNamedEntity& a, const TNamedEntity& b) { return a.first == b.first; }) ==
              HtmlEntities.end());

} // namespace

std::optional<std::uint32_t> HtmlEntity(std::string_view name) noexcept
{
    const auto found = std::lower_bound(HtmlEntities.begin(), HtmlEntities.end(), name,
                                        [](const TNamedEntity& entity, std::string_view key) { return entity.first < key; });
    // For an unknown name the search lands on the next greater entry or the end.
    if (found == HtmlEntities.end() || found->first != name) return std::nullopt;
    return found->second;
}

std::size_t HtmlEntityCount() noexcept { return HtmlEntities.size(); }

} // namespace corvane::xml
