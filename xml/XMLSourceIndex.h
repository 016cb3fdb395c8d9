// The first step of the source check, one chunk of text at a time: every
// character of the chunk is checked, and each byte at which character data
// stops ("<", "&" and "]") is marked by one bit, so that the markup scan
// passes a run of text by its marks instead of byte by byte. Both read the
// chunk once, 64 bytes at a time, and the markup scan finds it in the cache.
// The predefined references are passed like text, as they are nearly all
// of a feed's references: their "&" is not marked.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string_view>

#include <corvane/xml/XMLText.h>
#include <corvane/xml/XMLUtf8Avx2.h>

namespace corvane::xml {

namespace detail {

// The bytes of `s` as a little-endian word: the first in the lowest bits.
template <std::size_t N>
constexpr std::uint64_t LittleWord(const char (&s)[N]) noexcept
{
    static_assert(N <= 9);
    std::uint64_t word = 0;
    for (std::size_t i = 0; i + 1 < N; ++i) word |= static_cast<std::uint64_t>(static_cast<unsigned char>(s[i])) << (8 * i);
    return word;
}

inline std::uint64_t LoadLittle8(const unsigned char* p) noexcept
{
    std::uint64_t word;
    std::memcpy(&word, p, sizeof word);
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
    word = __builtin_bswap64(word);
#endif
    return word;
}

} // namespace detail

// The length of "&lt;", "&gt;", "&amp;", "&quot;" or "&apos;" at r (which
// holds "&", `left` bytes up to the end of the text), or 0: the references
// that make up nearly all of those in a feed. Where eight bytes are left,
// all five are compared at once, as any of them may come next.
inline std::size_t PredefinedReferenceLength(const unsigned char* r, std::size_t left) noexcept
{
    using detail::LittleWord;
    if (left >= 8) {
        const std::uint64_t word = detail::LoadLittle8(r);
        const std::uint64_t four = word & 0xFFFFFFFF, five = word & 0xFFFFFFFFFF, six = word & 0xFFFFFFFFFFFF;
        // Added up as numbers, not tested in turn: no branch to mispredict.
        const int lessOrGreater = int{four == LittleWord("&lt;")} + int{four == LittleWord("&gt;")};
        const int ampersand = int{five == LittleWord("&amp;")};
        const int quoteOrApostrophe = int{six == LittleWord("&quot;")} + int{six == LittleWord("&apos;")};
        return static_cast<std::size_t>(4 * lessOrGreater + 5 * ampersand + 6 * quoteOrApostrophe);
    }
    if (left >= 4 && (std::memcmp(r, "&lt;", 4) == 0 || std::memcmp(r, "&gt;", 4) == 0)) return 4;
    if (left >= 5 && std::memcmp(r, "&amp;", 5) == 0) return 5;
    if (left >= 6 && (std::memcmp(r, "&quot;", 6) == 0 || std::memcmp(r, "&apos;", 6) == 0)) return 6;
    return 0;
}

class TSourceIndex {
public:
    // A multiple of 64, small enough that a chunk and its marks stay in the
    // first-level cache while the markup scan reads them.
    static constexpr std::size_t ChunkSize = 8192;

    // `portable` asks for the way taken where the processor lacks AVX2.
    TSourceIndex(std::string_view text, bool portable) noexcept;

    // Indexes the chunk after the last one, which must not end the text.
    // False when the characters read so far hold a fault; Fault() says
    // which is the first.
    bool Next() noexcept;

    // The end of the chunks indexed so far.
    std::size_t End() const noexcept { return End_; }

    // The first byte at or after `from` that is "<", "]" or an "&" that does
    // not begin a predefined reference, or End()
    // when the rest of the chunk holds none; `from` lies in the last chunk.
    std::size_t NextStop(std::size_t from) const noexcept
    {
        std::size_t word = (from - Begin_) / 64;
        std::uint64_t marks = Stops_[word] & (~std::uint64_t{0} << (from % 64));
        while (marks == 0) {
            if (++word == Words_) return End_;
            marks = Stops_[word];
        }
        return Begin_ + word * 64 + static_cast<std::size_t>(__builtin_ctzll(marks));
    }

    // The first character fault of the text, once Next() has failed.
    std::optional<TTextFault> Fault() const;

private:
    bool NextPortable() noexcept;
    void PassPredefinedReferences() noexcept;

    std::string_view T_;
    const unsigned char* U_;
    bool Portable_;
    std::size_t Begin_ = 0;
    std::size_t End_ = 0;
    std::size_t Words_ = 0;
    // Without AVX2 the characters are checked a whole character at a time:
    // those before this offset have passed.
    std::size_t Checked_ = 0;
#ifdef CORVANE_CAN_TARGET_AVX2
    avx2::TUtf8Carry Carry_;
#endif
    std::uint64_t Stops_[ChunkSize / 64];
    std::uint64_t Amps_[ChunkSize / 64]; // every "&"
};

} // namespace corvane::xml
