// Test helpers: call a method through the dispatcher as the engine call does.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "kovra/compute_core.hpp"

namespace kovra::compute::testing {

// The handler's result; fails the test when the call declines or errors.
inline nlohmann::json call_ok(std::string_view method, const nlohmann::json& params) {
  auto out = dispatch_method(method, params);
  if (!out) {
    ADD_FAILURE() << method << " declined";
    return nullptr;
  }
  if (!out->has_value()) {
    ADD_FAILURE() << method << " failed: " << out->error().message;
    return nullptr;
  }
  return out->value();
}

// The error message; empty when the call did not fail.
inline std::string call_error(std::string_view method, const nlohmann::json& params) {
  auto out = dispatch_method(method, params);
  if (!out || out->has_value()) return "";
  EXPECT_EQ(out->error().code, "COMPUTE.INVALID_PARAMS");
  return out->error().message;
}

// A JSON fixture file, parsed.
inline nlohmann::json read_json_file(const std::string& path) {
  std::ifstream in(path);
  return nlohmann::json::parse(in);
}

}  // namespace kovra::compute::testing
