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
enum TNameByte : unsigned char { NameStartByte = 1, NameByte = 2, NameColonByte = 4, NonAsciiNameByte = 8 };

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

// Whether the n bytes at a and b are the same; names are short, and a call
// to memcmp costs more than comparing them here.
inline bool SameNameBytes(const unsigned char* a, const char* b, std::size_t n) noexcept
{
    for (; n >= 8; a += 8, b += 8, n -= 8) {
        std::uint64_t x, y;
        std::memcpy(&x, a, sizeof x);
        std::memcpy(&y, b, sizeof y);
        if (x != y) return false;
    }
    for (std::size_t i = 0; i < n; ++i)
        if (a[i] != static_cast<unsigned char>(b[i])) return false;
    return true;
}

} // namespace corvane::xml
