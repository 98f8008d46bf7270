// Ed25519 for signed release manifests: strict signature verification, and the check that a
// configured public key encodes a curve point.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace kovra::crypto {

inline constexpr std::size_t kEd25519PublicKeyBytes = 32;
inline constexpr std::size_t kEd25519SignatureBytes = 64;

// Whether 32 bytes are a valid encoding of a point of the Ed25519 curve (RFC 8032 5.1.3).
// Small-order points decode; whether they may sign is the verifier's matter.
bool ed25519_point_decodes(std::span<const std::uint8_t, kEd25519PublicKeyBytes> encoded);

// Pure Ed25519 in its strict form: refuses a non-canonical S, a small-order R or public key,
// and any signature whose recomputed R differs.
bool ed25519_verify_strict(std::span<const std::uint8_t, kEd25519PublicKeyBytes> public_key,
                           std::span<const std::uint8_t, kEd25519SignatureBytes> signature,
                           std::string_view message);

}  // namespace kovra::crypto
