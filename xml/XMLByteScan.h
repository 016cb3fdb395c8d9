// Scans of a text for a few bytes at once and counts of one byte, for the
// record pass: sixteen bytes at a time, thirty-two where AVX2 is there.
#pragma once

#include <cstddef>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <corvane/xml/XMLAvx2.h>

namespace corvane::xml {

// The offset of the first of the bytes `Bytes` at or after `from`, or n:
// sixteen bytes at a time (thirty-two with AVX2), one pass however many
// are sought.
template <char... Bytes> std::size_t FindFirstTail(const unsigned char* p, std::size_t from, std::size_t n) noexcept
{
#if defined(__SSE2__)
    while (n - from >= 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + from));
        __m128i hits = _mm_setzero_si128();
        ((hits = _mm_or_si128(hits, _mm_cmpeq_epi8(v, _mm_set1_epi8(Bytes)))), ...);
        const int mask = _mm_movemask_epi8(hits);
        if (mask != 0) return from + static_cast<std::size_t>(__builtin_ctz(static_cast<unsigned>(mask)));
        from += 16;
    }
#endif
    while (from < n && ((p[from] != static_cast<unsigned char>(Bytes)) && ...)) ++from;
    return from;
}

#ifdef CORVANE_CAN_TARGET_AVX2
template <char... Bytes> CORVANE_AVX2 std::size_t FindFirstAvx2(const unsigned char* p, std::size_t from, std::size_t n) noexcept
{
    while (n - from >= 32) {
        const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + from));
        __m256i hits = _mm256_setzero_si256();
        ((hits = _mm256_or_si256(hits, _mm256_cmpeq_epi8(v, _mm256_set1_epi8(Bytes)))), ...);
        const auto mask = static_cast<unsigned>(_mm256_movemask_epi8(hits));
        if (mask != 0) return from + static_cast<std::size_t>(__builtin_ctz(mask));
        from += 32;
    }
    return FindFirstTail<Bytes...>(p, from, n);
}
#endif

template <char... Bytes> std::size_t FindFirst(const unsigned char* p, std::size_t from, std::size_t n) noexcept
{
#ifdef CORVANE_CAN_TARGET_AVX2
    if (avx2::HasAvx2()) return FindFirstAvx2<Bytes...>(p, from, n);
#endif
    return FindFirstTail<Bytes...>(p, from, n);
}

// How many times `byte` stands in the n bytes at p.
inline std::size_t CountByte(const unsigned char* p, std::size_t n, unsigned char byte) noexcept
{
    std::size_t count = 0, i = 0;
#if defined(__SSE2__)
    // Counted in sixteen byte-wide counters, summed before any can overflow.
    const __m128i wanted = _mm_set1_epi8(static_cast<char>(byte));
    while (n - i >= 16) {
        __m128i counters = _mm_setzero_si128();
        for (int block = 0; block < 255 && n - i >= 16; ++block, i += 16) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
            counters = _mm_sub_epi8(counters, _mm_cmpeq_epi8(v, wanted));
        }
        const __m128i sums = _mm_sad_epu8(counters, _mm_setzero_si128());
        count += static_cast<std::size_t>(_mm_cvtsi128_si64(sums)) + static_cast<std::size_t>(_mm_cvtsi128_si64(_mm_unpackhi_epi64(sums, sums)));
    }
#endif
    for (; i < n; ++i) count += p[i] == byte;
    return count;
}

} // namespace corvane::xml
