// SHA-1 against FIPS 180's examples and the lengths around a block's padding.
#include <gtest/gtest.h>

#include <string>

#include <corvane/platform/Sha1.h>

namespace corvane {
namespace {

std::string Hex(const std::array<std::uint8_t, 20>& digest)
{
    static constexpr char Digits[] = "0123456789abcdef";
    std::string out;
    for (std::uint8_t b : digest) out += {Digits[b >> 4], Digits[b & 15]};
    return out;
}

TEST(Sha1, KnownDigests)
{
    const std::pair<std::string, const char*> cases[] = {
        {"", "da39a3ee5e6b4b0d3255bfef95601890afd80709"},
        {"abc", "a9993e364706816aba3e25717850c26c9cd0d89d"},
        {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq", "84983e441c3bd26ebaae4aa1f95129e5e54670f1"},
        {std::string(55, 'a'), "c1c8bbdc22796e28c0e15163d20899b65621d65a"}, // the length still fits the block
        {std::string(56, 'a'), "c2db330f6083854c99d4b5bfb6e8f29f201be699"}, // it needs one more
        {std::string(64, 'a'), "0098ba824b5c16427bd7a1122a5a442a25ec644d"},
        {std::string(1000, 'a'), "291e9a6c66994949b57ba5e650361e98fc36b1ba"},
    };
    for (const auto& [input, digest] : cases) EXPECT_EQ(Hex(Sha1(input)), digest) << input.size() << " bytes";
}

} // namespace
} // namespace corvane
