// Readers for per-trade series shared by the session and rolling modules.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "kovra/int_column.hpp"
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

// The rule of a typed request's column: any length, as the column is read in place.
inline constexpr FiniteArrayRule kUnboundedFinite{.max_items = SIZE_MAX};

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

// Each reader above is a decoder, which fails only on what JSON can get wrong and leaves in
// `out` the elements read before its fault, followed by a check of the values read. A reader's
// fault counts only when the check passes the elements before it.
Check decode_finite_array(const Json& params, std::string_view key, const FiniteArrayRule& rule,
                          std::vector<double>& out);
Check check_finite_array(std::string_view key, std::span<const double> values,
                         const FiniteArrayRule& rule);
Check decode_int_series(const Json& params, std::string_view key, std::vector<std::int64_t>& out);
// No limit on the count: the decoder bounds what comes as JSON.
Check check_int_series(std::string_view key, IntColumn values, std::int64_t max);
Check decode_text_series(const Json& params, std::string_view key,
                         std::optional<std::vector<std::string>>& out);
Check check_text_series(std::string_view key, const std::optional<std::vector<std::string>>& values,
                        std::size_t max_bytes);

// A decoder's outcome followed by its check: the check's failure first, then the fault.
template <class T>
Result<T> checked_read(T value, Check fault, Check check) {
  if (check) return *check;
  if (fault) return *fault;
  return value;
}

}  // namespace kovra::compute
