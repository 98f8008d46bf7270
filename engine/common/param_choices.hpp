// Readers for settings that allow only part of a range or a few named values: each returns the
// value or an RPC.INVALID_PARAMS failure naming the key.
#pragma once

#include <initializer_list>
#include <string>

#include "common/params.hpp"

namespace kovra::engine::methods {

// A number in (low, high]; the default when absent or null.
inline Result<double> number_above(const Json& p, const char* key, double fallback, double low,
                                   double high) {
  KOVRA_TRY(const double v, number(p, key, fallback, low, high));
  if (v <= low)
    return invalid_params(std::string(key) + " must be greater than " + std::to_string(low));
  return v;
}

// A share or level strictly between 0 and 1; the default when absent or null.
inline Result<double> open_unit(const Json& p, const char* key, double fallback) {
  KOVRA_TRY(const double v, number(p, key, fallback, 0.0, 1.0));
  if (v <= 0.0 || v >= 1.0) return invalid_params(std::string(key) + " must lie between 0 and 1");
  return v;
}

// A text that must be one of `allowed`; the default when absent, null or empty.
inline Result<std::string> one_of(const Json& p, const char* key, const char* fallback,
                                  std::initializer_list<const char*> allowed) {
  KOVRA_TRY(const auto given, optional_text(p, key));
  const std::string v = given.value_or(fallback);
  for (const char* a : allowed)
    if (v == a) return v;
  return invalid_params(std::string(key) + " is not one of the offered values: " + v);
}

}  // namespace kovra::engine::methods
