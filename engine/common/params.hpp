// Readers for method parameters: each returns the value or an RPC.INVALID_PARAMS failure
// naming the key.
#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "common/result.hpp"

namespace kovra::engine::methods {

using Json = nlohmann::json;

// A `p` that is not an object gives `end()` from `find`, so it is reported like a missing key, not
// thrown. Absent, null, a wrong type and "" share one failure; a text of blanks passes, since
// nothing is trimmed here.
inline Result<std::string> required_text(const Json& p, const char* key) {
  auto it = p.find(key);
  // The type test must stay ahead of `get_ref`, which throws on a value that is not a string.
  if (it == p.end() || !it->is_string() || it->get_ref<const std::string&>().empty()) {
    return invalid_params(std::string(key) + " must be a non-empty string");
  }
  return it->get<std::string>();
}

// Absent, null and "" all come back as nullopt, so a caller cannot tell them apart; only a value
// of another type fails.
inline Result<std::optional<std::string>> optional_text(const Json& p, const char* key) {
  auto it = p.find(key);
  if (it == p.end() || it->is_null()) return std::optional<std::string>();
  if (!it->is_string()) return invalid_params(std::string(key) + " must be a string or null");
  if (it->get_ref<const std::string&>().empty()) return std::optional<std::string>();
  return std::optional<std::string>(it->get<std::string>());
}

// Nothing is converted: 1 or "true" is a failure, not true.
inline Result<bool> optional_bool(const Json& p, const char* key, bool fallback) {
  auto it = p.find(key);
  if (it == p.end() || it->is_null()) return fallback;
  if (!it->is_boolean()) return invalid_params(std::string(key) + " must be a boolean");
  return it->get<bool>();
}

// The bounds are inclusive and apply only to a value that was sent: `fallback` is returned
// unchecked, so it may lie outside them.
inline Result<std::int64_t> integer(const Json& p, const char* key, std::int64_t fallback,
                                    std::int64_t min, std::int64_t max) {
  auto it = p.find(key);
  if (it == p.end() || it->is_null()) return fallback;
  // A number written with a fraction is refused even when whole: 5 passes, 5.0 does not.
  if (!it->is_number_integer()) return invalid_params(std::string(key) + " must be an integer");
  const auto v = it->get<std::int64_t>();
  if (v < min || v > max) {
    return invalid_params(std::string(key) + " must be between " + std::to_string(min) + " and " +
                          std::to_string(max));
  }
  return v;
}

// Unlike `integer`, null is a failure here and no range is checked, so bounds are left to the
// caller.
inline Result<std::int64_t> required_integer(const Json& p, const char* key) {
  auto it = p.find(key);
  if (it == p.end() || !it->is_number_integer()) {
    return invalid_params(std::string(key) + " must be an integer");
  }
  return it->get<std::int64_t>();
}

inline Result<double> number(const Json& p, const char* key, double fallback, double min,
                             double max) {
  auto it = p.find(key);
  if (it == p.end() || it->is_null()) return fallback;
  if (!it->is_number()) return invalid_params(std::string(key) + " must be a number");
  const double v = it->get<double>();
  // Written as a negated "inside" test so that NaN, for which both comparisons are false, is
  // refused too.
  if (!(v >= min && v <= max)) return invalid_params(std::string(key) + " is out of range");
  return v;
}

}  // namespace kovra::engine::methods
