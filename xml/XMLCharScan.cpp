#include <corvane/xml/XMLCharScan.h>

#include <corvane/xml/XMLUtf8Avx2.h>

namespace corvane::xml {

namespace {

#ifdef CORVANE_CAN_TARGET_AVX2

using avx2::TUtf8Check;

CORVANE_AVX2 bool HasCharFaultAvx2(const unsigned char* p, std::size_t n) noexcept
{
    TUtf8Check check;
    std::size_t i = 0;
    for (; n - i >= 32; i += 32) {
        check.Block(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + i)));
        // An early answer for a long text that fails: faults are rare, so
        // looking now and then costs little.
        if ((i & 4095) == 4064 && check.Failed()) return true;
    }
    // The rest, padded with blanks; a character cut off by the end of the
    // text is then followed by a blank and so found too short.
    alignas(32) unsigned char tail[32];
    std::memset(tail, ' ', sizeof tail);
    std::memcpy(tail, p + i, n - i);
    check.Block(_mm256_load_si256(reinterpret_cast<const __m256i*>(tail)));
    check.End();
    return check.Failed();
}

#endif

} // namespace

bool HasCharFaultPortable(const unsigned char* p, std::size_t n) noexcept
{
    std::size_t i = 0;
    for (;;) {
        i = SkipPrintableAscii(p, i, n);
        if (i >= n) return false;
        const unsigned char b = p[i];
        if (b < 0x80) {
            if (b != '\t' && b != '\n' && b != '\r') return true;
            ++i;
            continue;
        }
        const std::size_t length = XmlUtf8Length(p + i, n - i);
        if (length == 0) return true;
        i += length;
    }
}

bool HasCharFault(const unsigned char* p, std::size_t n) noexcept
{
    // Plain ASCII first: most texts are, or begin so, and that needs no setup.
    const std::size_t ascii = SkipPrintableAscii(p, 0, n);
    if (ascii == n) return false;
    p += ascii; // a character starts here: only ASCII came before
    n -= ascii;
#ifdef CORVANE_CAN_TARGET_AVX2
    if (n >= 64 && avx2::HasAvx2()) return HasCharFaultAvx2(p, n);
#endif
    return HasCharFaultPortable(p, n);
}

} // namespace corvane::xml
