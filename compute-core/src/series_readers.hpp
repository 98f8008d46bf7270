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

// Absent: empty. Otherwise an array of at most 250000 whole numbers within [0, max].
Result<std::vector<std::int64_t>> read_int_series(const Json& params, std::string_view key,
                                                  std::int64_t max);

// Absent or null: none. Otherwise an array of at most 250000 texts of at most max_bytes each.
Result<std::optional<std::vector<std::string>>> read_text_series(const Json& params,
                                                                 std::string_view key,
                                                                 std::size_t max_bytes);

}  // namespace kovra::compute
