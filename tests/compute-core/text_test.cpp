// Tests of small text helpers on UTF-8, shared by the compute core, the engine and the back end so
// that every layer validates, trims and lower-cases text by the same rules.
#include "kovra/text.hpp"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace kovra::compute {
namespace {

using namespace std::string_literals;

TEST(Utf8Validation, AcceptsWellFormedAndRefusesTheRest) {
  struct Case {
    std::string text;
    bool valid;
  };
  const Case cases[] = {
      {"", true},
      {"EURUSD", true},
      {"账户 €", true},
      {"\xF0\x9F\x93\x88", true},      // U+1F4C8, four bytes
      {"a\0b"s, true},                 // NUL is a scalar value like any other
      {"\xC3", false},                 // truncated
      {"\xE2\x82", false},             // truncated in the middle of a text
      {"\x80", false},                 // lone continuation byte
      {"\xC0\xAF", false},             // overlong '/'
      {"\xE0\x80\xAF", false},         // overlong '/', three bytes
      {"\xF0\x80\x80\xAF", false},     // overlong '/', four bytes
      {"\xED\xA0\x80", false},         // surrogate U+D800
      {"\xF4\x90\x80\x80", false},     // beyond U+10FFFF
      {"\xF8\x88\x80\x80\x80", false}  // five-byte form
  };
  for (const auto& c : cases) EXPECT_EQ(is_valid_utf8(c.text), c.valid) << c.text;
}

TEST(Utf8Validation, DecodeAtGivesScalarAndLength) {
  char32_t c = 0;
  EXPECT_EQ(decode_at("a€", 1, c), 3u);
  EXPECT_EQ(c, U'€');
  EXPECT_EQ(decode_at("a€", 0, c), 1u);
  EXPECT_EQ(c, U'a');
  EXPECT_EQ(decode_at("a€", 2, c), 0u);  // inside the sequence
  EXPECT_EQ(decode_at("a", 1, c), 0u);   // past the end
}

TEST(Utf8Prefix, CountsScalarValuesNotBytes) {
  EXPECT_EQ(utf8_prefix("账户名称", 2), "账户");
  EXPECT_EQ(utf8_prefix("ab", 5), "ab");
  EXPECT_EQ(utf8_prefix("\xFF\xFEz", 2), "\xFF\xFE");  // a stray byte counts as one
  EXPECT_EQ(utf8_prefix("abc", 0), "");
}

TEST(TrimUnicodeWhitespace, RemovesEveryWhiteSpaceKindAtBothEnds) {
  EXPECT_EQ(trim_unicode_whitespace(" \t\u00A0\u3000 EURUSD \u2003\u202F\n"), "EURUSD");
  EXPECT_EQ(trim_unicode_whitespace("a b"), "a b");
  EXPECT_EQ(trim_unicode_whitespace("\u2028\u2029"), "");
  EXPECT_EQ(trim_unicode_whitespace(""), "");
  // Zero-width space and the byte-order mark are not White_Space.
  EXPECT_EQ(trim_unicode_whitespace("\u200Bx\uFEFF"), "\u200Bx\uFEFF");
  // Invalid bytes stay, and an overlong form of a space is not a space.
  EXPECT_EQ(trim_unicode_whitespace(" \xFF "), "\xFF");
  EXPECT_EQ(trim_unicode_whitespace("\xC0\xA0x"), "\xC0\xA0x");
}

TEST(WhiteSpace, FollowsTheUnicodeProperty) {
  for (char32_t c : {U'\t', U'\r', U' ', U'\u0085', U'\u00A0', U'\u1680', U'\u2000', U'\u200A',
                     U'\u205F', U'\u3000'})
    EXPECT_TRUE(is_white_space(c)) << static_cast<unsigned>(c);
  for (char32_t c : {U'a', U'\u200B', U'\uFEFF', U'\u180E', char32_t{0}})
    EXPECT_FALSE(is_white_space(c)) << static_cast<unsigned>(c);
}

TEST(AsciiCase, ChangesAsciiLettersOnly) {
  EXPECT_EQ(ascii_lower("EURUSD.Pro"), "eurusd.pro");
  EXPECT_EQ(ascii_lower("ÄÖ账户@[Z]"), "ÄÖ账户@[z]");
  EXPECT_TRUE(equals_ignore_ascii_case("ABCdef", "abcDEF"));
  EXPECT_FALSE(equals_ignore_ascii_case("abc", "abcd"));
  EXPECT_FALSE(equals_ignore_ascii_case("Ä", "ä"));
  EXPECT_FALSE(equals_ignore_ascii_case("[", "{"));
}

}  // namespace
}  // namespace kovra::compute
