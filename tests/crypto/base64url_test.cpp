// Tests of strict unpadded base64url, as used by signed release manifests.
#include "crypto/base64url.hpp"

#include <gtest/gtest.h>

namespace kovra::crypto {
namespace {

TEST(Base64Url, RoundTripsEveryLength) {
  std::vector<std::uint8_t> bytes;
  for (int n = 0; n < 70; ++n) {
    auto text = base64url_encode(bytes);
    EXPECT_EQ(text.find('='), std::string::npos);
    auto back = base64url_decode(text);
    ASSERT_TRUE(back.has_value()) << text;
    EXPECT_EQ(*back, bytes);
    bytes.push_back(static_cast<std::uint8_t>(n * 37 + 250));
  }
}

TEST(Base64Url, RefusesNonCanonicalForms) {
  struct Case {
    const char* text;
    bool ok;
  };
  const Case cases[] = {
      {"-_8", true},    // url alphabet: 0xfb 0xff
      {"+/8", false},   // standard alphabet
      {"AA==", false},  // padding
      {"AB", false},    // unused low bits set
      {"AA", true},     // one zero byte
      {"A", false},     // impossible length
      {"AA A", false},  // blank
  };
  for (const auto& c : cases) EXPECT_EQ(base64url_decode(c.text).has_value(), c.ok) << c.text;
}

}  // namespace
}  // namespace kovra::crypto
