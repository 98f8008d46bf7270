// Random version-4 UUIDs: temporary file names and the engine's request token.
#include "backend_support/uuid.hpp"

#include <sodium.h>

#include <array>
#include <cstdint>

#include "crypto/sha256.hpp"
#include "crypto/sodium_init.hpp"

namespace kovra::sidecar {

std::string random_uuid_v4() {
  crypto::ensure_sodium();
  std::array<std::uint8_t, 16> b{};
  randombytes_buf(b.data(), b.size());
  b[6] = static_cast<std::uint8_t>((b[6] & 0x0f) | 0x40);
  b[8] = static_cast<std::uint8_t>((b[8] & 0x3f) | 0x80);
  const std::string hex = crypto::to_hex(b);
  return hex.substr(0, 8) + "-" + hex.substr(8, 4) + "-" + hex.substr(12, 4) + "-" +
         hex.substr(16, 4) + "-" + hex.substr(20, 12);
}

}  // namespace kovra::sidecar
