// What a byte may be in an XML name, and the scan over a name's bytes that
// the source check makes for every tag of every loaded file. A name's
// non-ASCII characters are checked apart, with the rest of the text.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace corvane::xml {

// A name's first byte: a letter, "_", ":" or any non-ASCII byte; a later one:
// digits, "-" and "." as well. The colon and non-ASCII bytes are marked
// apart: a scan then tells whether a name may have a prefix, or needs its
// characters checked.
enum TNameByte : unsigned char { NameStartByte = 1,
                                 NameByte = 2,
                                 NameColonByte = 4,
                                 NonAsciiNameByte = 8 };

inline constexpr std::array<unsigned char, 256> NameBytes = [] {
    std::array<unsigned char, 256> table{};
    for (int c = 0; c < 256; ++c) {
        const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        const bool start = letter || c == '_' || c == ':' || c >= 0x80;
        const bool later = start || (c >= '0' && c <= '9') || c == '-' || c == '.';
        table[static_cast<std::size_t>(c)] =
            static_cast<unsigned char>((start ? NameStartByte : 0) | (later ? NameByte : 0) | (c == ':' ? NameColonByte : 0) |
                                       (c >= 0x80 ? NonAsciiNameByte : 0));
    }
    return table;
}();

constexpr bool IsNameStartByte(char ch) noexcept { return NameBytes[static_cast<unsigned char>(ch)] & NameStartByte; }
constexpr bool IsNameByte(char ch) noexcept { return NameBytes[static_cast<unsigned char>(ch)] & NameByte; }

// The offset of the first byte at or after `from` that cannot be in a name,
// or n; `colon` is raised when the bytes passed hold a colon.
inline std::size_t SkipNameBytes(const unsigned char* p, std::size_t from, std::size_t n, bool& colon) noexcept
{
    unsigned char seen = 0;
    for (; from < n; ++from) {
        const unsigned char kind = NameBytes[p[from]];
        if (!(kind & NameByte)) break;
        seen |= kind;
    }
    if (seen & NameColonByte) colon = true;
    return from;
}

inline std::size_t SkipNameBytes(const unsigned char* p, std::size_t from, std::size_t n) noexcept
{
    bool colon = false;
    return SkipNameBytes(p, from, n, colon);
}

namespace detail {

template <typename TWord>
inline bool SameWord(const unsigned char* a, const char* b) noexcept
{
    TWord x, y;
    std::memcpy(&x, a, sizeof x);
    std::memcpy(&y, b, sizeof y);
    return x == y;
}

} // namespace detail

// Whether the n bytes at a and b are the same (n > 0); names are short, and
// a call to memcmp costs more than comparing them here. The last word is
// compared where it ends with the name, overlapping the one before, so that
// no byte is compared alone and none beyond the name is read.
inline bool SameNameBytes(const unsigned char* a, const char* b, std::size_t n) noexcept
{
    using detail::SameWord;
    if (n >= 8) {
        for (std::size_t k = 0; k + 8 < n; k += 8)
            if (!SameWord<std::uint64_t>(a + k, b + k)) return false;
        return SameWord<std::uint64_t>(a + n - 8, b + n - 8);
    }
    // Both words are compared, without a branch between them.
    if (n >= 4) return (int{SameWord<std::uint32_t>(a, b)} & int{SameWord<std::uint32_t>(a + n - 4, b + n - 4)}) != 0;
    if (n >= 2) return (int{SameWord<std::uint16_t>(a, b)} & int{SameWord<std::uint16_t>(a + n - 2, b + n - 2)}) != 0;
    return a[0] == static_cast<unsigned char>(b[0]);
}

} // namespace corvane::xml
