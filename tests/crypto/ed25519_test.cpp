// Tests of ed25519 for signed release manifests: strict signature verification, and the check that
// a configured public key encodes a curve point.
#include "crypto/ed25519.hpp"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace kovra::crypto {
namespace {

std::vector<std::uint8_t> unhex(std::string_view hex) {
  std::vector<std::uint8_t> out;
  for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
    out.push_back(static_cast<std::uint8_t>(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16)));
  return out;
}

std::string unhex_text(std::string_view hex) {
  auto b = unhex(hex);
  return std::string(b.begin(), b.end());
}

struct Vector {
  const char* public_key;
  const char* message;
  const char* signature;
};

// RFC 8032 section 7.1, tests 1 to 3.
const Vector kRfc8032[] = {
    {"d75a980182b10ab7d54bfed3c964073a0ee172f3daa62325af021a68f707511a", "",
     "e5564300c360ac729086e2cc806e828a84877f1eb8e5d974d873e06522490155"
     "5fb8821590a33bacc61e39701cf9b46bd25bf5f0595bbe24655141438e7a100b"},
    {"3d4017c3e843895a92b70aa74d1b7ebc9c982ccf2ec4968cc0cd55f12af4660c", "72",
     "92a009a9f0d4cab8720e820b5f642540a2b27b5416503f8fb3762223ebdb69da"
     "085ac1e43e15996e458f3613d0f11d8c387b2eaeb4302aeeb00d291612bb0c00"},
    {"fc51cd8e6218a1a38da47ed00230f0580816ed13ba3303ac5deb911548908025", "af82",
     "6291d657deec24024827e69c3abe01a30ce548a284743a445e3680d7db5ac3ac"
     "18ff9b538d16f290ae67f760984dc6594a7c15e9716ed28dc027beceea1ec40a"},
};

bool verify(const std::vector<std::uint8_t>& pk, const std::vector<std::uint8_t>& sig,
            const std::string& msg) {
  return ed25519_verify_strict(std::span<const std::uint8_t, 32>(pk.data(), 32),
                               std::span<const std::uint8_t, 64>(sig.data(), 64), msg);
}

TEST(Ed25519, Rfc8032VectorsVerifyAndAlterationsFail) {
  for (const auto& v : kRfc8032) {
    auto pk = unhex(v.public_key);
    auto sig = unhex(v.signature);
    auto msg = unhex_text(v.message);
    EXPECT_TRUE(ed25519_point_decodes(std::span<const std::uint8_t, 32>(pk.data(), 32)));
    EXPECT_TRUE(verify(pk, sig, msg)) << v.public_key;
    EXPECT_FALSE(verify(pk, sig, msg + "x"));
    auto bad = sig;
    bad[10] ^= 1;
    EXPECT_FALSE(verify(pk, bad, msg));
  }
}

TEST(Ed25519, StrictFormRefusesMalleableAndSmallOrderInputs) {
  const auto& v = kRfc8032[0];
  auto pk = unhex(v.public_key);
  auto sig = unhex(v.signature);
  // S + L: same signature modulo the group order, not canonical.
  auto s_plus_l = sig;
  const auto order = unhex("edd3f55c1a631258d69cf7a2def9de1400000000000000000000000000000010");
  int carry = 0;
  for (int i = 0; i < 32; ++i) {
    int sum = s_plus_l[32 + i] + order[i] + carry;
    s_plus_l[32 + i] = static_cast<std::uint8_t>(sum & 0xff);
    carry = sum >> 8;
  }
  EXPECT_FALSE(verify(pk, s_plus_l, ""));
  // The identity point as public key decodes but is of small order.
  auto identity = unhex("0100000000000000000000000000000000000000000000000000000000000000");
  EXPECT_TRUE(ed25519_point_decodes(std::span<const std::uint8_t, 32>(identity.data(), 32)));
  EXPECT_FALSE(verify(identity, sig, ""));
}

TEST(Ed25519, PointDecoding) {
  // y = p is out of range; y = 2 has no x on the curve.
  auto y_is_p = unhex("edffffffffffffffffffffffffffffffffffffffffffffffffffffffffffff7f");
  EXPECT_FALSE(ed25519_point_decodes(std::span<const std::uint8_t, 32>(y_is_p.data(), 32)));
  auto y_is_2 = unhex("0200000000000000000000000000000000000000000000000000000000000000");
  EXPECT_FALSE(ed25519_point_decodes(std::span<const std::uint8_t, 32>(y_is_2.data(), 32)));
  // x = 0 with the sign bit set is not an encoding.
  auto neg_zero = unhex("0100000000000000000000000000000000000000000000000000000000000080");
  EXPECT_FALSE(ed25519_point_decodes(std::span<const std::uint8_t, 32>(neg_zero.data(), 32)));
}

}  // namespace
}  // namespace kovra::crypto
