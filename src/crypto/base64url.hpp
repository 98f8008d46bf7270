// Strict unpadded base64url, as used by signed release manifests.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kovra::crypto {

// Unpadded base64url (RFC 4648 section 5). Decoding is strict: no "=" padding, no characters
// outside the alphabet, and the unused low bits of the last character must be zero.
std::optional<std::vector<std::uint8_t>> base64url_decode(std::string_view text);
std::string base64url_encode(std::span<const std::uint8_t> bytes);

}  // namespace kovra::crypto
