// SHA-1 (FIPS 180-4), for the name-based identifiers (UUID version 5) that
// feeds derive from URLs; never for security.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace corvane {

/// The 20-byte SHA-1 digest of `data`.
std::array<std::uint8_t, 20> Sha1(std::string_view data) noexcept;

} // namespace corvane
