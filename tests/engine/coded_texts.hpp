// Checks of texts the engine sends beside their message codes.
#pragma once

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

namespace kovra::engine::testing {

// One code per text, in the same order, each with its figures as an object.
inline void expect_one_code_per_text(const nlohmann::json& texts, const nlohmann::json& codes) {
  ASSERT_TRUE(texts.is_array()) << texts.dump();
  ASSERT_TRUE(codes.is_array()) << codes.dump();
  ASSERT_EQ(texts.size(), codes.size()) << texts.dump() << " beside " << codes.dump();
  for (const nlohmann::json& c : codes) {
    EXPECT_TRUE(c["code"].is_string() && !c["code"].get<std::string>().empty()) << c.dump();
    EXPECT_TRUE(c["params"].is_object()) << c.dump();
  }
}

// The entry of `codes` with `code`, or null.
inline nlohmann::json coded_entry(const nlohmann::json& codes, const std::string& code) {
  for (const nlohmann::json& c : codes)
    if (c.value("code", "") == code) return c;
  return nullptr;
}

// `codes` holds `code` with exactly the figures `params`.
inline void expect_coded(const nlohmann::json& codes, const std::string& code,
                         const nlohmann::json& params) {
  const nlohmann::json entry = coded_entry(codes, code);
  ASSERT_FALSE(entry.is_null()) << code << " in " << codes.dump();
  EXPECT_EQ(entry["params"], params) << code;
}

}  // namespace kovra::engine::testing
