// Readers for per-trade series shared by the session and rolling modules.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "kovra/readers.hpp"

namespace kovra::compute {

inline constexpr double kMaxMagnitude = 1e100;

// Absent: empty. Otherwise an array of at most 250000 numbers, each finite with |x| <= 1e100.
Result<std::vector<double>> read_finite_series(const Json& params, std::string_view key);

// The shape of a module's finite-number array reader.
struct FiniteArrayRule {
  std::size_t max_items = kMaxItems;
  // Message for a present value that is not an array (null included); "{}" takes the key.
  std::string_view not_array = "{} 必须为数组";
  // NaN elements (null reads as NaN) pass; infinities and |x| > 1e100 still fail.
  bool allow_nan = false;
};

// Absent: empty. Otherwise an array of at most rule.max_items elements, each read by value_as_f64
// ("{}[{}] 必须是数字") and finite with |x| <= 1e100 ("{}[{}] 必须是有限数字").
Result<std::vector<double>> read_finite_array(const Json& params, std::string_view key,
                                              const FiniteArrayRule& rule);

// Absent: empty. Otherwise an array of at most 250000 whole numbers within [0, max].
Result<std::vector<std::int64_t>> read_int_series(const Json& params, std::string_view key,
                                                  std::int64_t max);

// Absent or null: none. Otherwise an array of at most 250000 texts of at most max_bytes each.
Result<std::optional<std::vector<std::string>>> read_text_series(const Json& params,
                                                                 std::string_view key,
                                                                 std::size_t max_bytes);

}  // namespace kovra::compute
