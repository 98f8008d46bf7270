// SHA-256 digests, whole or streamed, and their hexadecimal form, for checking engine files
// against their manifests.
#pragma once

#include <sodium.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "kovra/text.hpp"

namespace kovra::crypto {

using Sha256Digest = std::array<std::uint8_t, crypto_hash_sha256_BYTES>;

// Streaming SHA-256: feed blocks as they arrive, finish once.
class Sha256 {
 public:
  Sha256();
  void update(std::span<const std::byte> data);
  void update(std::string_view data);
  Sha256Digest finish();

 private:
  crypto_hash_sha256_state state_{};
};

Sha256Digest sha256(std::span<const std::byte> data);
Sha256Digest sha256(std::string_view data);

// Lower-case hexadecimal, two digits per byte.
std::string to_hex(std::span<const std::uint8_t> bytes);
std::string sha256_hex(std::string_view data);

// True when `text` is exactly 64 hexadecimal digits (either case).
bool is_sha256_hex(std::string_view text);

// Digests are compared ignoring ASCII letter case.
using compute::equals_ignore_ascii_case;

}  // namespace kovra::crypto
