// Readers and checks of the behaviour modules (psychology and coach): optional per-trade series
// of finite numbers and of bounded whole numbers, whole-number parameters, and the typed
// requests' checks of the same values with the same messages.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "series_readers.hpp"

namespace kovra::compute::behaviour {

using Series = std::optional<std::vector<double>>;
using IntSeries = std::optional<std::vector<std::int64_t>>;
using SeriesView = std::optional<std::span<const double>>;
using IntSeriesView = std::optional<std::span<const std::int64_t>>;

// The element rule of both modules: at most 250000 items, each finite with |x| <= 1e100.
inline constexpr FiniteArrayRule kSeriesRule{.not_array = "{} 必须是数组"};
// The same rule on a typed request's column, which is read in place: any length.
inline constexpr FiniteArrayRule kColumnRule{.max_items = SIZE_MAX, .not_array = "{} 必须是数组"};

// Absent: none. Otherwise an array read by kSeriesRule.
Result<Series> read_series(const Json& params, std::string_view key);
// The element checks of read_series on values already in memory (the count bounds what comes as
// JSON only).
Check check_series(std::string_view key, const SeriesView& values);

// Absent: none. Otherwise an array of at most 250000 JSON integers ("{}[{}] 必须是整数": floats,
// texts and null included), each within [min, max] ("{}[{}] 必须在 {}..{}").
Result<IntSeries> read_int_array(const Json& params, std::string_view key, std::int64_t min,
                                 std::int64_t max);
// The element checks of read_int_array on values already in memory, of any count.
Check check_int_array(std::string_view key, const IntSeriesView& values, std::int64_t min,
                      std::int64_t max);

// Absent: the default, unchecked. Otherwise a JSON integer ("{} 必须是整数") in [min, max].
Result<std::int64_t> param_int_bounded(const Json& params, std::string_view key, std::int64_t def,
                                       std::int64_t min, std::int64_t max);
Check check_int_bounded(std::string_view key, std::int64_t value, std::int64_t min,
                        std::int64_t max);

// "{} 必须在 {}..{}" with the bounds in plain decimal notation.
ComputeError out_of_range(std::string_view key, double min, double max);

// A present series must have `n` elements ("{} 长度必须与 profit_net 一致").
template <class View>
Check check_len(std::size_t n, std::string_view key, const View& series) {
  std::optional<std::size_t> len;
  if (series) len = series->size();
  return check_len_matches_profit_net(n, len, key);
}

template <class T>
std::optional<std::span<const T>> view_of(const std::optional<std::vector<T>>& v) {
  if (!v) return std::nullopt;
  return std::span<const T>(*v);
}

// An absent series reaches the analyses as an empty one.
template <class T>
std::span<const T> or_empty(const std::optional<std::span<const T>>& v) {
  return v ? *v : std::span<const T>();
}

}  // namespace kovra::compute::behaviour
