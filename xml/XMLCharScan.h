// The inner loops of the character checks: runs of bytes that need no closer
// look are passed sixteen at a time (eight where SSE2 is missing), and a
// multi-byte UTF-8 character is validated with a few comparisons. They run
// over every byte of every loaded file and of every text a save writes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include <corvane/platform/TextConv.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace corvane::xml {

// The digits of a character reference, from `at` (just past "&#" and, for a
// hexadecimal one, its "x") up to `end`: their value, held above the last
// code point once it passes it so that long runs of digits never wrap; `at`
// ends on the first byte that is no digit.
inline std::uint32_t ReferenceDigitsValue(const char* text, std::size_t& at, std::size_t end, bool hex) noexcept
{
    std::uint32_t value = 0;
    for (; at < end; ++at) {
        const int d = hex ? HexValue(text[at]) : (text[at] >= '0' && text[at] <= '9' ? text[at] - '0' : -1);
        if (d < 0) break;
        value = value * (hex ? 16 : 10) + static_cast<std::uint32_t>(d);
        if (value > 0x110000) value = 0x110000;
    }
    return value;
}

namespace detail {

inline constexpr std::uint64_t EveryByte = 0x0101010101010101ULL;
inline constexpr std::uint64_t HighBits = 0x8080808080808080ULL;

inline std::uint64_t Load8(const unsigned char* p) noexcept
{
    std::uint64_t w;
    std::memcpy(&w, p, sizeof w);
    return w;
}

// High bit set in every byte of w that is below 0x20 or at least 0x80.
inline std::uint64_t ControlOrHigh8(std::uint64_t w) noexcept
{
    return ((w - EveryByte * 0x20) & ~w & HighBits) | (w & HighBits);
}

// High bit set in every byte of w that equals c (exact for the bytes below
// the first match, which is all that is used).
inline std::uint64_t Equal8(std::uint64_t w, unsigned char c) noexcept
{
    const std::uint64_t x = w ^ (EveryByte * c);
    return (x - EveryByte) & ~x & HighBits;
}

// The first byte in memory order whose high bit is set in `marks` (not 0).
inline int FirstMarked8(std::uint64_t marks) noexcept
{
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
    return __builtin_clzll(marks) / 8;
#else
    return __builtin_ctzll(marks) / 8;
#endif
}

} // namespace detail

// The offset of the first byte at or after `from` that is not printable ASCII
// (0x20 .. 0x7F), or n.
inline std::size_t SkipPrintableAscii(const unsigned char* p, std::size_t from, std::size_t n) noexcept
{
#if defined(__SSE2__)
    const __m128i space = _mm_set1_epi8(0x20);
    while (n - from >= 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + from));
        // Signed: bytes from 0x80 up are negative, so below 0x20 as well.
        const int mask = _mm_movemask_epi8(_mm_cmplt_epi8(v, space));
        if (mask != 0) return from + static_cast<std::size_t>(__builtin_ctz(static_cast<unsigned>(mask)));
        from += 16;
    }
#endif
    while (n - from >= 8) {
        const std::uint64_t marks = detail::ControlOrHigh8(detail::Load8(p + from));
        if (marks != 0) return from + static_cast<std::size_t>(detail::FirstMarked8(marks));
        from += 8;
    }
    while (from < n && p[from] >= 0x20 && p[from] < 0x80) ++from;
    return from;
}

// The offset of the first byte equal to `a`, `b` or `c` at or after `from`,
// or n (pass one twice to look for two).
inline std::size_t FindAny(const unsigned char* p, std::size_t from, std::size_t n, unsigned char a, unsigned char b,
                           unsigned char c) noexcept
{
#if defined(__SSE2__)
    const __m128i va = _mm_set1_epi8(static_cast<char>(a));
    const __m128i vb = _mm_set1_epi8(static_cast<char>(b));
    const __m128i vc = _mm_set1_epi8(static_cast<char>(c));
    while (n - from >= 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + from));
        const __m128i hits = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, va), _mm_cmpeq_epi8(v, vb)), _mm_cmpeq_epi8(v, vc));
        const int mask = _mm_movemask_epi8(hits);
        if (mask != 0) return from + static_cast<std::size_t>(__builtin_ctz(static_cast<unsigned>(mask)));
        from += 16;
    }
#endif
    while (n - from >= 8) {
        const std::uint64_t w = detail::Load8(p + from);
        const std::uint64_t marks = detail::Equal8(w, a) | detail::Equal8(w, b) | detail::Equal8(w, c);
        if (marks != 0) return from + static_cast<std::size_t>(detail::FirstMarked8(marks));
        from += 8;
    }
    while (from < n && p[from] != a && p[from] != b && p[from] != c) ++from;
    return from;
}

inline bool IsContinuation(unsigned char b) noexcept { return (b & 0xC0) == 0x80; }

// The length of the multi-byte UTF-8 character at p (p[0] >= 0x80, at most
// `avail` bytes) when it is one that XML 1.0 allows, else 0: not UTF-8, an
// overlong form, a surrogate, above U+10FFFF, or U+FFFE / U+FFFF.
inline std::size_t XmlUtf8Length(const unsigned char* p, std::size_t avail) noexcept
{
    const unsigned char b0 = p[0];
    if (b0 < 0xC2) return 0;
    if (b0 < 0xE0) return avail >= 2 && IsContinuation(p[1]) ? 2 : 0;
    if (b0 < 0xF0) {
        if (avail < 3 || !IsContinuation(p[2])) return 0;
        const unsigned char b1 = p[1];
        const unsigned char low = b0 == 0xE0 ? 0xA0 : 0x80;
        const unsigned char high = b0 == 0xED ? 0x9F : 0xBF;
        if (b1 < low || b1 > high) return 0;
        if (b0 == 0xEF && b1 == 0xBF && p[2] >= 0xBE) return 0; // U+FFFE, U+FFFF
        return 3;
    }
    if (b0 < 0xF5) {
        if (avail < 4 || !IsContinuation(p[2]) || !IsContinuation(p[3])) return 0;
        const unsigned char b1 = p[1];
        const unsigned char low = b0 == 0xF0 ? 0x90 : 0x80;
        const unsigned char high = b0 == 0xF4 ? 0x8F : 0xBF;
        return b1 < low || b1 > high ? 0 : 4;
    }
    return 0;
}

// True when the text holds a character that XML 1.0 does not allow (the rule
// of XmlUtf8Length for non-ASCII, and control characters but tab, line feed
// and carriage return); FindCharFault then tells where and what. Validates
// 32 bytes at a time where the processor has AVX2.
bool HasCharFault(const unsigned char* p, std::size_t n) noexcept;
// The same answer one character at a time, for machines without AVX2.
bool HasCharFaultPortable(const unsigned char* p, std::size_t n) noexcept;

} // namespace corvane::xml
