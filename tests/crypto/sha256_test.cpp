// Tests of sHA-256 digests, whole or streamed, and their hexadecimal form, for checking engine
// files against their manifests.
#include "crypto/sha256.hpp"

#include <gtest/gtest.h>

#include <string>

namespace kovra::crypto {
namespace {

TEST(Sha256, KnownDigests) {
  EXPECT_EQ(sha256_hex(""), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
  EXPECT_EQ(sha256_hex("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
}

TEST(Sha256, StreamingEqualsOneShot) {
  std::string data(200000, 'x');
  for (std::size_t i = 0; i < data.size(); ++i) data[i] = static_cast<char>(i * 31);
  Sha256 h;
  for (std::size_t off = 0; off < data.size(); off += 65536)
    h.update(std::string_view(data).substr(off, 65536));
  EXPECT_EQ(to_hex(h.finish()), sha256_hex(data));
}

TEST(Sha256, HexFormAndCaseInsensitiveCompare) {
  EXPECT_TRUE(is_sha256_hex(std::string(64, 'A')));
  EXPECT_FALSE(is_sha256_hex(std::string(63, 'a')));
  EXPECT_FALSE(is_sha256_hex(std::string(63, 'a') + "g"));
  EXPECT_TRUE(equals_ignore_ascii_case("ABCdef", "abcDEF"));
  EXPECT_FALSE(equals_ignore_ascii_case("abc", "abcd"));
}

}  // namespace
}  // namespace kovra::crypto
