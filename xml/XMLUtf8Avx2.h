// The AVX2 check of UTF-8 text for the characters XML 1.0 allows, 32 bytes
// at a time, shared by the character check and the source check's index.
// Only functions compiled for AVX2 (CORVANE_AVX2) may use it, and only after
// asking the processor.
#pragma once

#include <cstddef>

#include <corvane/xml/XMLAvx2.h>

#ifdef CORVANE_CAN_TARGET_AVX2

namespace corvane::xml::avx2 {

// What a check carries from one block to the next, kept in memory between
// calls from code that is not compiled for AVX2.
struct TUtf8Carry {
    unsigned char Previous[32] = {};
    unsigned char Incomplete[32] = {};
};

// UTF-8 is validated as Keiser and Lemire do it ("Validating UTF-8 in less
// than one instruction per byte", 2021): three table lookups on the nibbles
// of each byte and of the byte before it classify every pair of bytes, and
// the bytes that must be the third or fourth of a character are found from
// the bytes two and three places before. Each bit below names one way in
// which a pair of bytes is wrong.
inline constexpr char TooShort = 1 << 0;                    // a lead byte or ASCII followed by a lead byte or ASCII where a continuation belongs
inline constexpr char TooLong = 1 << 1;                     // ASCII followed by a continuation byte
inline constexpr char Overlong3 = 1 << 2;                   // E0 followed by 80..9F
inline constexpr char TooLarge = 1 << 3;                    // F4 followed by 90..BF, or F5..FF
inline constexpr char Surrogate = 1 << 4;                   // ED followed by A0..BF
inline constexpr char Overlong2 = 1 << 5;                   // C0 or C1
inline constexpr char TooLarge1000 = 1 << 6;                // F5..FF followed by 80..8F
inline constexpr char Overlong4 = 1 << 6;                   // F0 followed by 80..8F
inline constexpr char TwoConts = static_cast<char>(1 << 7); // two continuation bytes (an error unless the second is a third or fourth byte)
inline constexpr char Carry = TooShort | TooLong | TwoConts;

class TUtf8Check {
public:
    CORVANE_AVX2 TUtf8Check()
        : FirstHigh_(Nibbles16(TooLong, TooLong, TooLong, TooLong, TooLong, TooLong, TooLong, TooLong, TwoConts, TwoConts,
                               TwoConts, TwoConts, TooShort | Overlong2, TooShort, TooShort | Overlong3 | Surrogate,
                               TooShort | TooLarge | TooLarge1000 | Overlong4)),
          FirstLow_(Nibbles16(Carry | Overlong3 | Overlong2 | Overlong4, Carry | Overlong2, Carry, Carry, Carry | TooLarge,
                              Carry | TooLarge | TooLarge1000, Carry | TooLarge | TooLarge1000,
                              Carry | TooLarge | TooLarge1000, Carry | TooLarge | TooLarge1000,
                              Carry | TooLarge | TooLarge1000, Carry | TooLarge | TooLarge1000,
                              Carry | TooLarge | TooLarge1000, Carry | TooLarge | TooLarge1000,
                              Carry | TooLarge | TooLarge1000 | Surrogate, Carry | TooLarge | TooLarge1000,
                              Carry | TooLarge | TooLarge1000)),
          SecondHigh_(Nibbles16(TooShort, TooShort, TooShort, TooShort, TooShort, TooShort, TooShort, TooShort,
                                TooLong | Overlong2 | TwoConts | Overlong3 | TooLarge1000 | Overlong4,
                                TooLong | Overlong2 | TwoConts | Overlong3 | TooLarge,
                                TooLong | Overlong2 | TwoConts | Surrogate | TooLarge,
                                TooLong | Overlong2 | TwoConts | Surrogate | TooLarge, TooShort, TooShort, TooShort,
                                TooShort)),
          // A lead byte among the last three of a block that needs more
          // bytes than the block has left.
          IncompleteAbove_(_mm256_setr_epi8(-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1,
                                            -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, static_cast<char>(0xF0 - 1),
                                            static_cast<char>(0xE0 - 1), static_cast<char>(0xC0 - 1))),
          AllowedControls_(Nibbles16(NoControl, NoControl, NoControl, NoControl, NoControl, NoControl, NoControl, NoControl,
                                     NoControl, '\t', '\n', NoControl, NoControl, '\r', NoControl, NoControl)),
          Previous_(_mm256_setzero_si256()),
          Incomplete_(_mm256_setzero_si256()),
          Error_(_mm256_setzero_si256())
    {
    }

    // Goes on where a check that saved its state into `carry` stopped.
    CORVANE_AVX2 explicit TUtf8Check(const TUtf8Carry& carry) : TUtf8Check()
    {
        Previous_ = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(carry.Previous));
        Incomplete_ = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(carry.Incomplete));
    }
    CORVANE_AVX2 void Save(TUtf8Carry& carry) const
    {
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(carry.Previous), Previous_);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(carry.Incomplete), Incomplete_);
    }

    CORVANE_AVX2 void Block(__m256i input)
    {
        const __m256i nibble = _mm256_set1_epi8(0x0F);
        const __m256i lastControl = _mm256_set1_epi8(0x1F);
        // Control characters but tab, line feed and carriage return. A byte
        // is one of those three when the table entry of its low nibble (the
        // lookup gives 0 for bytes from 0x80 up) is the byte itself.
        const __m256i control = _mm256_cmpeq_epi8(_mm256_max_epu8(input, lastControl), lastControl);
        const __m256i allowed = _mm256_cmpeq_epi8(_mm256_shuffle_epi8(AllowedControls_, input), input);
        Error_ = _mm256_or_si256(Error_, _mm256_andnot_si256(allowed, control));
        if (_mm256_movemask_epi8(input) == 0) {
            Error_ = _mm256_or_si256(Error_, Incomplete_);
            Incomplete_ = _mm256_setzero_si256();
            Previous_ = input;
            return;
        }
        const __m256i carried = _mm256_permute2x128_si256(Previous_, input, 0x21);
        const __m256i prev1 = _mm256_alignr_epi8(input, carried, 15);
        const __m256i prev2 = _mm256_alignr_epi8(input, carried, 14);
        const __m256i prev3 = _mm256_alignr_epi8(input, carried, 13);
        const __m256i special = _mm256_and_si256(
            _mm256_and_si256(_mm256_shuffle_epi8(FirstHigh_, _mm256_and_si256(_mm256_srli_epi16(prev1, 4), nibble)),
                             _mm256_shuffle_epi8(FirstLow_, _mm256_and_si256(prev1, nibble))),
            _mm256_shuffle_epi8(SecondHigh_, _mm256_and_si256(_mm256_srli_epi16(input, 4), nibble)));
        const __m256i mustContinue = _mm256_and_si256(
            _mm256_or_si256(_mm256_subs_epu8(prev2, _mm256_set1_epi8(static_cast<char>(0xE0 - 0x80))),
                            _mm256_subs_epu8(prev3, _mm256_set1_epi8(static_cast<char>(0xF0 - 0x80)))),
            _mm256_set1_epi8(static_cast<char>(0x80)));
        Error_ = _mm256_or_si256(Error_, _mm256_xor_si256(mustContinue, special));
        // U+FFFE and U+FFFF: EF BF BE and EF BF BF.
        const __m256i nonCharacter = _mm256_and_si256(
            _mm256_and_si256(_mm256_cmpeq_epi8(prev2, _mm256_set1_epi8(static_cast<char>(0xEF))),
                             _mm256_cmpeq_epi8(prev1, _mm256_set1_epi8(static_cast<char>(0xBF)))),
            _mm256_cmpeq_epi8(_mm256_and_si256(input, _mm256_set1_epi8(static_cast<char>(0xFE))),
                              _mm256_set1_epi8(static_cast<char>(0xBE))));
        Error_ = _mm256_or_si256(Error_, nonCharacter);
        Incomplete_ = _mm256_subs_epu8(input, IncompleteAbove_);
        Previous_ = input;
    }

    CORVANE_AVX2 void End() { Error_ = _mm256_or_si256(Error_, Incomplete_); }
    CORVANE_AVX2 bool Failed() const { return !_mm256_testz_si256(Error_, Error_); }

private:
    static CORVANE_AVX2 __m256i Nibbles16(char a0, char a1, char a2, char a3, char a4, char a5, char a6, char a7, char a8,
                                          char a9, char a10, char a11, char a12, char a13, char a14, char a15)
    {
        return _mm256_setr_epi8(a0, a1, a2, a3, a4, a5, a6, a7, a8, a9, a10, a11, a12, a13, a14, a15, a0, a1, a2, a3, a4,
                                a5, a6, a7, a8, a9, a10, a11, a12, a13, a14, a15);
    }

    // Equal to no byte below 0x80, the only ones the lookup returns unchanged.
    static inline constexpr char NoControl = static_cast<char>(0x80);
    const __m256i FirstHigh_, FirstLow_, SecondHigh_, IncompleteAbove_, AllowedControls_;
    __m256i Previous_, Incomplete_, Error_;
};

} // namespace corvane::xml::avx2

#endif
