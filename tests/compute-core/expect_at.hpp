// Test helper: checks members of a result object named by JSON pointers.
#pragma once

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

namespace kovra::compute::testing {

// Expected at a pointer: the member must be missing.
inline const nlohmann::json kAbsent = nlohmann::json(nlohmann::json::value_t::discarded);

using Members = std::vector<std::pair<std::string, nlohmann::json>>;

// Each pointer's member equals its value (a float stays a float) or, for kAbsent, is missing.
inline void expect_at(const nlohmann::json& out, const Members& at) {
  for (const auto& [pointer, want] : at) {
    const nlohmann::json::json_pointer ptr(pointer);
    if (want.is_discarded()) {
      EXPECT_FALSE(out.contains(ptr)) << pointer;
      continue;
    }
    ASSERT_TRUE(out.contains(ptr)) << pointer << " in " << out.dump();
    EXPECT_EQ(out[ptr], want) << pointer;
    if (want.is_number_float()) EXPECT_TRUE(out[ptr].is_number_float()) << pointer;
  }
}

}  // namespace kovra::compute::testing
