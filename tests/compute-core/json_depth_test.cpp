#include "kovra/json_depth.hpp"

#include <gtest/gtest.h>

#include <string>

namespace kovra::compute {
namespace {

std::string nested(std::size_t levels) {
  return std::string(levels, '[') + std::string(levels, ']');
}

TEST(JsonDepth, TextScanCountsOnlyBracketsOutsideStrings) {
  struct Case {
    const char* label;
    std::string text;
    std::size_t limit;
    bool exceeds;
  };
  const Case cases[] = {
      {"empty text", "", 0, false},
      {"a scalar has no depth", "42", 0, false},
      {"one level over a zero limit", "{}", 0, true},
      {"exactly at the limit", nested(3), 3, false},
      {"one over the limit", nested(4), 3, true},
      {"mixed objects and arrays", R"({"a":[{"b":[1]}]})", 4, false},
      {"mixed objects and arrays, one over", R"({"a":[{"b":[1]}]})", 3, true},
      {"siblings do not add up", "[[1],[2],[3]]", 2, false},
      {"brackets inside a string", R"(["[[[[{{{{"])", 1, false},
      {"an escaped quote keeps the string open", R"(["\"[[[["])", 1, false},
      {"an escaped backslash ends before the quote", R"(["\\",[[]]])", 2, true},
      {"escaped backslash, within the limit", R"(["\\",[[]]])", 3, false},
      {"stray closing brackets never go below zero", "]]]][[", 1, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    EXPECT_EQ(json_text_nests_deeper_than(c.text, c.limit), c.exceeds);
  }
}

TEST(JsonDepth, ParsedValueFollowsTheSameBound) {
  for (std::size_t levels : {0u, 1u, 5u, 255u, 256u, 257u}) {
    SCOPED_TRACE(levels);
    const std::string text = levels == 0 ? "1" : nested(levels);
    const auto value = nlohmann::json::parse(text);
    for (std::size_t limit : {0u, 1u, 4u, 5u, 255u, 256u}) {
      EXPECT_EQ(json_nests_deeper_than(value, limit), levels > limit) << "limit " << limit;
      EXPECT_EQ(json_text_nests_deeper_than(text, limit), levels > limit) << "limit " << limit;
    }
  }
  // Only structured members count, wherever they sit.
  const auto deep_member = nlohmann::json::parse(R"({"a":1,"b":"[[[","c":{"d":[true]}})");
  EXPECT_FALSE(json_nests_deeper_than(deep_member, 3));
  EXPECT_TRUE(json_nests_deeper_than(deep_member, 2));
}

}  // namespace
}  // namespace kovra::compute
