// Ed25519 for signed release manifests: strict signature verification, and the check that a
// configured public key encodes a curve point.
#include "crypto/ed25519.hpp"

#include <openssl/bn.h>
#include <sodium.h>

#include <array>
#include <memory>

#include "crypto/sodium_init.hpp"

namespace kovra::crypto {
namespace {

// Tests with OpenSSL big numbers whether 32 bytes encode a curve point, and verifies detached
// signatures with libsodium. The point test takes y from the bytes, solves the curve equation for
// x^2 and asks whether that is a square modulo p, without computing x. The two functions share no
// state, and the smart pointers free the big numbers on early returns too.
struct BnFree {
  void operator()(BIGNUM* b) const { BN_free(b); }
};
struct CtxFree {
  void operator()(BN_CTX* c) const { BN_CTX_free(c); }
};
using Bn = std::unique_ptr<BIGNUM, BnFree>;

Bn bn() { return Bn(BN_new()); }

}  // namespace

bool ed25519_point_decodes(std::span<const std::uint8_t, kEd25519PublicKeyBytes> encoded) {
  std::unique_ptr<BN_CTX, CtxFree> ctx(BN_CTX_new());
  if (!ctx) return false;
  std::array<std::uint8_t, 32> y_bytes{};
  std::copy(encoded.begin(), encoded.end(), y_bytes.begin());
  // The top bit of the last byte carries the sign of x; it must be cleared so that the other 255
  // bits read as y.
  const bool sign = (y_bytes[31] & 0x80) != 0;
  y_bytes[31] &= 0x7f;

  Bn p = bn(), y = bn(), d = bn(), one = bn(), tmp = bn(), u = bn(), v = bn(), x2 = bn(),
     exp = bn(), leg = bn();
  if (!p || !y || !d || !one || !tmp || !u || !v || !x2 || !exp || !leg) return false;
  // p = 2^255 - 19
  BN_set_bit(p.get(), 255);
  BN_sub_word(p.get(), 19);
  BN_lebin2bn(y_bytes.data(), 32, y.get());
  // Without this, y = 1 and y = p + 1 would be two encodings of the same value.
  if (BN_cmp(y.get(), p.get()) >= 0) return false;
  BN_one(one.get());
  // d = -121665 / 121666 mod p
  Bn num = bn(), den = bn();
  BN_set_word(num.get(), 121665);
  // p - 121665 stands for -121665 modulo p and keeps the numerator positive.
  BN_sub(num.get(), p.get(), num.get());
  BN_set_word(den.get(), 121666);
  if (!BN_mod_inverse(den.get(), den.get(), p.get(), ctx.get())) return false;
  BN_mod_mul(d.get(), num.get(), den.get(), p.get(), ctx.get());
  // u = y^2 - 1, v = d*y^2 + 1, x^2 = u / v
  BN_mod_sqr(tmp.get(), y.get(), p.get(), ctx.get());
  BN_mod_sub(u.get(), tmp.get(), one.get(), p.get(), ctx.get());
  BN_mod_mul(v.get(), d.get(), tmp.get(), p.get(), ctx.get());
  BN_mod_add(v.get(), v.get(), one.get(), p.get(), ctx.get());
  if (!BN_mod_inverse(v.get(), v.get(), p.get(), ctx.get())) return false;
  BN_mod_mul(x2.get(), u.get(), v.get(), p.get(), ctx.get());
  // For y = 1, u is 0 and so is x^2, and the encoding passes only with the sign bit clear. Zero
  // must return here because its power below is 0, not 1.
  if (BN_is_zero(x2.get())) return !sign;  // x = 0 has no negative form
  // Euler's criterion: x^2 must be a square modulo p.
  BN_copy(exp.get(), p.get());
  BN_sub_word(exp.get(), 1);
  // The exponent is (p - 1) / 2, exact because p is odd. The power is 1 for a nonzero square and p
  // - 1 for a non-square.
  BN_rshift1(exp.get(), exp.get());
  BN_mod_exp(leg.get(), x2.get(), exp.get(), p.get(), ctx.get());
  return BN_is_one(leg.get());
}

bool ed25519_verify_strict(std::span<const std::uint8_t, kEd25519PublicKeyBytes> public_key,
                           std::span<const std::uint8_t, kEd25519SignatureBytes> signature,
                           std::string_view message) {
  // libsodium has to be initialised before its other functions are used.
  ensure_sodium();
  return crypto_sign_verify_detached(signature.data(),
                                     reinterpret_cast<const unsigned char*>(message.data()),
                                     message.size(), public_key.data()) == 0;
}

}  // namespace kovra::crypto
