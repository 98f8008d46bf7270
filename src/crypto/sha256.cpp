// SHA-256 digests, whole or streamed, and their hexadecimal form, for checking engine files against
// their manifests.
#include "crypto/sha256.hpp"

#include "crypto/sodium_init.hpp"

namespace kovra::crypto {

// Wraps libsodium's streaming SHA-256 state and turns digests into hexadecimal text. Construction
// initialises the library before the state, update may then be called repeatedly, and finish ends
// the computation, after which the object must not be fed again. The one-shot functions run these
// same steps, and the text overloads only view their characters as bytes.
Sha256::Sha256() {
  ensure_sodium();
  crypto_hash_sha256_init(&state_);
}

void Sha256::update(std::span<const std::byte> data) {
  crypto_hash_sha256_update(&state_, reinterpret_cast<const unsigned char*>(data.data()),
                            data.size());
}

void Sha256::update(std::string_view data) { update(std::as_bytes(std::span(data))); }

Sha256Digest Sha256::finish() {
  Sha256Digest out{};
  crypto_hash_sha256_final(&state_, out.data());
  return out;
}

Sha256Digest sha256(std::span<const std::byte> data) {
  Sha256 h;
  h.update(data);
  return h.finish();
}

Sha256Digest sha256(std::string_view data) { return sha256(std::as_bytes(std::span(data))); }

std::string to_hex(std::span<const std::uint8_t> bytes) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string out;
  out.reserve(bytes.size() * 2);
  for (auto b : bytes) {
    // The high half of the byte comes first: 0xaf gives 'a' from 0xa, then 'f' from 0xf.
    out.push_back(kDigits[b >> 4]);
    out.push_back(kDigits[b & 0x0f]);
  }
  return out;
}

std::string sha256_hex(std::string_view data) { return to_hex(sha256(data)); }

bool is_sha256_hex(std::string_view text) {
  if (text.size() != 64) return false;
  for (char c : text) {
    bool hex = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
    if (!hex) return false;
  }
  return true;
}

}  // namespace kovra::crypto
