#include <corvane/xml/XMLSourceIndex.h>

#include <algorithm>
#include <cstring>

#include <corvane/xml/XMLCharScan.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace corvane::xml {

namespace {

// The marks of 64 bytes without AVX2, sixteen at a time with SSE2, else one
// by one; `amps` receives those of "&" alone.
std::uint64_t StopsPortable(const unsigned char* p, std::uint64_t& amps) noexcept
{
    std::uint64_t marks = 0;
    amps = 0;
#if defined(__SSE2__)
    const __m128i lessThan = _mm_set1_epi8('<');
    const __m128i ampersand = _mm_set1_epi8('&');
    const __m128i bracket = _mm_set1_epi8(']');
    for (int k = 0; k < 4; ++k) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * k));
        const __m128i amp = _mm_cmpeq_epi8(v, ampersand);
        const __m128i hits = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, lessThan), amp), _mm_cmpeq_epi8(v, bracket));
        marks |= static_cast<std::uint64_t>(static_cast<unsigned>(_mm_movemask_epi8(hits))) << (16 * k);
        amps |= static_cast<std::uint64_t>(static_cast<unsigned>(_mm_movemask_epi8(amp))) << (16 * k);
    }
#else
    for (int k = 0; k < 64; ++k) {
        if (p[k] == '<' || p[k] == '&' || p[k] == ']') marks |= std::uint64_t{1} << k;
        if (p[k] == '&') amps |= std::uint64_t{1} << k;
    }
#endif
    return marks;
}

#ifdef CORVANE_CAN_TARGET_AVX2

// The marks of 32 bytes. The three bytes differ in their low nibble, so one
// lookup by that nibble gives each byte the one stop it could be; bytes from
// 0x80 up get 0, and every other entry names a byte of another low nibble.
CORVANE_AVX2 inline std::uint32_t Stops32(__m256i input) noexcept
{
    const __m256i stopOfNibble = _mm256_setr_epi8(1, 0, 0, 0, 0, 0, '&', 0, 0, 0, 0, 0, '<', ']', 0, 0, //
                                                  1, 0, 0, 0, 0, 0, '&', 0, 0, 0, 0, 0, '<', ']', 0, 0);
    return static_cast<std::uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(_mm256_shuffle_epi8(stopOfNibble, input), input)));
}

CORVANE_AVX2 inline std::uint64_t Amps64(__m256i low, __m256i high) noexcept
{
    const __m256i ampersand = _mm256_set1_epi8('&');
    return static_cast<std::uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(low, ampersand))) |
           static_cast<std::uint64_t>(static_cast<std::uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(high, ampersand)))) << 32;
}

// Checks and marks n bytes (the whole blocks of a chunk, then the rest
// padded with blanks), going on from the state in `carry`; `last` when they
// end the text, so that a character cut off by the end fails.
CORVANE_AVX2 bool IndexAvx2(const unsigned char* p, std::size_t n, bool last, std::uint64_t* stops, std::uint64_t* amps,
                            avx2::TUtf8Carry& carry) noexcept
{
    avx2::TUtf8Check check(carry);
    std::size_t i = 0;
    for (; n - i >= 64; i += 64) {
        const __m256i low = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + i));
        const __m256i high = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + i + 32));
        check.Block(low);
        check.Block(high);
        *stops++ = Stops32(low) | static_cast<std::uint64_t>(Stops32(high)) << 32;
        *amps++ = Amps64(low, high);
    }
    if (i < n) {
        alignas(32) unsigned char tail[64];
        std::memset(tail, ' ', sizeof tail);
        std::memcpy(tail, p + i, n - i);
        const __m256i low = _mm256_load_si256(reinterpret_cast<const __m256i*>(tail));
        const __m256i high = _mm256_load_si256(reinterpret_cast<const __m256i*>(tail + 32));
        check.Block(low);
        check.Block(high);
        *stops = Stops32(low) | static_cast<std::uint64_t>(Stops32(high)) << 32;
        *amps = Amps64(low, high);
    }
    if (last) check.End();
    check.Save(carry);
    return !check.Failed();
}

#endif

} // namespace

TSourceIndex::TSourceIndex(std::string_view text, bool portable) noexcept
    : T_(text),
      U_(reinterpret_cast<const unsigned char*>(text.data())),
      Portable_(portable)
{
#ifdef CORVANE_CAN_TARGET_AVX2
    if (!avx2::HasAvx2()) Portable_ = true;
#else
    Portable_ = true;
#endif
}

bool TSourceIndex::Next() noexcept
{
    Begin_ = End_;
    End_ = std::min(T_.size(), Begin_ + ChunkSize);
    Words_ = (End_ - Begin_ + 63) / 64;
    bool sound;
#ifdef CORVANE_CAN_TARGET_AVX2
    if (!Portable_) sound = IndexAvx2(U_ + Begin_, End_ - Begin_, End_ == T_.size(), Stops_, Amps_, Carry_);
    else
#endif
        sound = NextPortable();
    PassPredefinedReferences();
    return sound;
}

void TSourceIndex::PassPredefinedReferences() noexcept
{
    for (std::size_t word = 0; word < Words_; ++word)
        for (std::uint64_t amps = Amps_[word]; amps != 0; amps &= amps - 1) {
            const std::size_t at = Begin_ + word * 64 + static_cast<std::size_t>(__builtin_ctzll(amps));
            const bool passed = PredefinedReferenceLength(U_ + at, T_.size() - at) != 0;
            Stops_[word] &= ~(static_cast<std::uint64_t>(passed) << (at % 64));
        }
}

bool TSourceIndex::NextPortable() noexcept
{
    std::size_t i = Begin_;
    std::uint64_t* stops = Stops_;
    std::uint64_t* amps = Amps_;
    for (; End_ - i >= 64; i += 64) *stops++ = StopsPortable(U_ + i, *amps++);
    if (i < End_) {
        unsigned char tail[64];
        std::memset(tail, ' ', sizeof tail);
        std::memcpy(tail, U_ + i, End_ - i);
        *stops = StopsPortable(tail, *amps);
    }
    // The characters are checked up to the end of the last one that begins
    // in the chunk, and from there on with the next chunk.
    std::size_t end = End_;
    for (int k = 0; k < 3 && end < T_.size() && IsContinuation(U_[end]); ++k) ++end;
    if (HasCharFaultPortable(U_ + Checked_, end - Checked_)) return false;
    Checked_ = end;
    return true;
}

std::optional<TTextFault> TSourceIndex::Fault() const
{
    // Every character before the last chunk passed, but the last few bytes
    // before it may begin one that the chunk was to complete: the search
    // begins at the first character that starts in those bytes.
    std::size_t from = Begin_ >= 4 ? Begin_ - 4 : 0;
    while (from < Begin_ && IsContinuation(U_[from])) ++from;
    auto fault = FindCharFault(T_.substr(from));
    if (fault) fault->Offset += from;
    return fault;
}

} // namespace corvane::xml
