/*
 * Derives a repeatable UUID from a feed URL by hashing a fixed 16-byte namespace followed by the
 * trimmed URL, so a different scheme or extra trailing slashes give the same text.
 */
#include <corvane/model/PodcastGuid.h>

#include <array>
#include <cstdint>

#include <corvane/platform/Sha1.h>

namespace corvane {

std::string PodcastGuidForFeedURL(std::string_view feedURL)
{
    static constexpr std::uint8_t Namespace[16] = {0xea, 0xd4, 0xc2, 0x36, 0xbf, 0x58, 0x58, 0xc6,
                                                   0xa2, 0xc6, 0xa6, 0xb2, 0x8d, 0x12, 0x8c, 0xb6};
    if (const std::size_t scheme = feedURL.find("://"); scheme != std::string_view::npos) feedURL.remove_prefix(scheme + 3);
    while (!feedURL.empty() && feedURL.back() == '/') feedURL.remove_suffix(1);
    std::string name(reinterpret_cast<const char*>(Namespace), sizeof Namespace);
    name.append(feedURL);
    std::array<std::uint8_t, 20> hash = Sha1(name);
    // The low four bits of the hash stay and the high four become 5: 0xAB turns into 0x5B.
    hash[6] = static_cast<std::uint8_t>((hash[6] & 0x0F) | 0x50); // version 5
    hash[8] = static_cast<std::uint8_t>((hash[8] & 0x3F) | 0x80); // the RFC 4122 variant
    static constexpr char Hex[] = "0123456789abcdef";
    std::string uuid;
    // Only the first 16 of the 20 hash bytes are written.
    for (int i = 0; i < 16; ++i) {
        if (i == 4 || i == 6 || i == 8 || i == 10) uuid += '-';
        uuid += Hex[hash[i] >> 4];
        uuid += Hex[hash[i] & 0x0F];
    }
    return uuid;
}

} // namespace corvane
