#include <corvane/xml/XMLLineBreaks.h>

#include <cstdint>
#include <cstring>

#include <corvane/xml/XMLAvx2.h>

namespace corvane::xml {

namespace {

void FindFrom(std::string_view text, std::size_t pos, std::vector<std::size_t>& breaks)
{
    for (; pos < text.size(); ++pos)
        if (text[pos] == '\n') breaks.push_back(pos);
}

#ifdef CORVANE_CAN_TARGET_AVX2

// Adds the offsets of the line feeds that `mask` marks in the block at `pos`.
inline void AddMarked(std::uint64_t mask, std::size_t pos, std::vector<std::size_t>& breaks)
{
    for (; mask != 0; mask &= mask - 1) breaks.push_back(pos + static_cast<std::size_t>(__builtin_ctzll(mask)));
}

// The line feeds among 64 bytes, one bit each.
CORVANE_AVX2 inline std::uint64_t FeedsIn(__m256i first, __m256i second)
{
    const __m256i feed = _mm256_set1_epi8('\n');
    const auto low = static_cast<std::uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(first, feed)));
    const auto high = static_cast<std::uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(second, feed)));
    return low | std::uint64_t{high} << 32;
}

// Lines are short: a mask of the line feeds in each 64 bytes beats a search
// call per line, and the text is read as fast as memory gives it.
CORVANE_AVX2 std::size_t FindInBlocksAvx2(std::string_view text, std::vector<std::size_t>& breaks)
{
    std::size_t pos = 0;
    for (; text.size() - pos >= 64; pos += 64) {
        const auto* at = reinterpret_cast<const __m256i*>(text.data() + pos);
        AddMarked(FeedsIn(_mm256_loadu_si256(at), _mm256_loadu_si256(at + 1)), pos, breaks);
    }
    return pos;
}

CORVANE_AVX2 std::size_t CopyInBlocksAvx2(char* to, std::string_view from, std::vector<std::size_t>& breaks)
{
    std::size_t pos = 0;
    for (; from.size() - pos >= 64; pos += 64) {
        const auto* at = reinterpret_cast<const __m256i*>(from.data() + pos);
        const __m256i first = _mm256_loadu_si256(at);
        const __m256i second = _mm256_loadu_si256(at + 1);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(to + pos), first);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(to + pos + 32), second);
        AddMarked(FeedsIn(first, second), pos, breaks);
    }
    return pos;
}

// SSE2 is part of x86-64: the fallback of machines without AVX2.
std::size_t FindInBlocksSse2(std::string_view text, std::vector<std::size_t>& breaks)
{
    const __m128i feed = _mm_set1_epi8('\n');
    std::size_t pos = 0;
    for (; text.size() - pos >= 16; pos += 16) {
        const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + pos));
        AddMarked(static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(block, feed))), pos, breaks);
    }
    return pos;
}

#endif

} // namespace

std::vector<std::size_t> FindLineBreaks(std::string_view text)
{
    std::vector<std::size_t> breaks;
    breaks.reserve(text.size() / 32);
    std::size_t pos = 0;
#ifdef CORVANE_CAN_TARGET_AVX2
    pos = avx2::HasAvx2() ? FindInBlocksAvx2(text, breaks) : FindInBlocksSse2(text, breaks);
#endif
    FindFrom(text, pos, breaks);
    return breaks;
}

std::vector<std::size_t> CopyFindingLineBreaks(char* to, std::string_view from)
{
#ifdef CORVANE_CAN_TARGET_AVX2
    if (avx2::HasAvx2()) {
        std::vector<std::size_t> breaks;
        breaks.reserve(from.size() / 32);
        const std::size_t pos = CopyInBlocksAvx2(to, from, breaks);
        if (pos < from.size()) std::memcpy(to + pos, from.data() + pos, from.size() - pos);
        FindFrom(from, pos, breaks);
        return breaks;
    }
#endif
    if (!from.empty()) std::memcpy(to, from.data(), from.size());
    return FindLineBreaks(from);
}

} // namespace corvane::xml
