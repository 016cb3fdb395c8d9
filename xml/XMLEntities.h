// The entities a feed may use without declaring them, and the limits on
// expanding those its internal subset declares.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace corvane::xml {

// The code point of an HTML 4 / XHTML 1.0 named entity ("eacute": U+00E9),
// by its exact, case-sensitive name; none for another name.
std::optional<std::uint32_t> HtmlEntity(std::string_view name) noexcept;

// How many names HtmlEntity knows.
std::size_t HtmlEntityCount() noexcept;

// An expansion of the internal subset's entities may read this many bytes of
// replacement text in all (each reference counts its text and one byte more,
// so that empty entities cost too): a small multiple of the document, so
// that nested references multiplying each other ("billion laughs") fail
// after a little work in little memory.
constexpr std::size_t EntityExpansionBudget(std::size_t documentSize) noexcept
{
    constexpr std::size_t Floor = 64 * 1024;
    constexpr std::size_t Multiple = 8;
    return documentSize > Floor / Multiple ? documentSize * Multiple : Floor;
}

// References inside replacement texts nest at most this deep.
inline constexpr int EntityNestingLimit = 16;

} // namespace corvane::xml
