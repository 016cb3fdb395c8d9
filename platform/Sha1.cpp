/*
 * Hashes a byte string in 64-byte blocks. Sha1 feeds the whole blocks straight from the input,
 * then a padded copy of the rest from a stack buffer, and Compress folds each block into the
 * five-word state h. The blocks must go in input order, because each one starts from the state its
 * predecessor left.
 */
#include <corvane/platform/Sha1.h>

#include <cstring>

namespace corvane {

namespace {

// n must stay within 1..31, since a shift by 32 bits is undefined.
constexpr std::uint32_t Rotate(std::uint32_t x, int n) noexcept { return (x << n) | (x >> (32 - n)); }

void Compress(std::array<std::uint32_t, 5>& h, const std::uint8_t* block) noexcept
{
    std::uint32_t w[80];
    for (int i = 0; i < 16; ++i)
        w[i] = std::uint32_t(block[4 * i]) << 24 | std::uint32_t(block[4 * i + 1]) << 16 | std::uint32_t(block[4 * i + 2]) << 8 |
               block[4 * i + 3];
    for (int i = 16; i < 80; ++i) w[i] = Rotate(w[i - 3] ^ w[i - 8] ^ w[i - 14] ^ w[i - 16], 1);
    std::uint32_t a = h[0], b = h[1], c = h[2], d = h[3], e = h[4];
    for (int i = 0; i < 80; ++i) {
        std::uint32_t f = 0, k = 0;
        if (i < 20) f = (b & c) | (~b & d), k = 0x5A827999;
        else if (i < 40) f = b ^ c ^ d, k = 0x6ED9EBA1;
        else if (i < 60) f = (b & c) | (b & d) | (c & d), k = 0x8F1BBCDC;
        else f = b ^ c ^ d, k = 0xCA62C1D6;
        const std::uint32_t t = Rotate(a, 5) + f + e + k + w[i];
        e = d, d = c, c = Rotate(b, 30), b = a, a = t;
    }
    h[0] += a, h[1] += b, h[2] += c, h[3] += d, h[4] += e;
}

} // namespace

std::array<std::uint8_t, 20> Sha1(std::string_view data) noexcept
{
    std::array<std::uint32_t, 5> h = {0x67452301, 0xEFCDAB89, 0x98BADCFE, 0x10325476, 0xC3D2E1F0};
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(data.data());
    std::size_t whole = data.size() / 64 * 64;
    for (std::size_t at = 0; at < whole; at += 64) Compress(h, bytes + at);
    // The tail, a 1 bit, zeros, and the length in bits as the last 8 bytes.
    std::uint8_t last[128] = {};
    const std::size_t tail = data.size() - whole;
    // The guard keeps memcpy away from the null pointer that an empty view may carry.
    if (tail > 0) std::memcpy(last, bytes + whole, tail);
    last[tail] = 0x80;
    // The 0x80 byte and the length take 9 bytes: a tail of 55 fills one block exactly (55 + 9 =
    // 64), a tail of 56 needs two.
    const std::size_t size = tail < 56 ? 64 : 128;
    const std::uint64_t bits = std::uint64_t(data.size()) * 8;
    for (int i = 0; i < 8; ++i) last[size - 1 - i] = static_cast<std::uint8_t>(bits >> (8 * i));
    for (std::size_t at = 0; at < size; at += 64) Compress(h, last + at);
    std::array<std::uint8_t, 20> digest{};
    // Big-endian order: digest[5] is h[1] >> 16.
    for (int i = 0; i < 20; ++i) digest[i] = static_cast<std::uint8_t>(h[i / 4] >> (24 - 8 * (i % 4)));
    return digest;
}

} // namespace corvane
