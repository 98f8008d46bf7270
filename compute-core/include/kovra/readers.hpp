// Shared readers that turn members of a parameters object into numbers, texts and lists, and the
// shared input checks. Every failure is a ComputeError; readers have no side effects.
#pragma once

#include <cstddef>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "kovra/error.hpp"
#include "kovra/format.hpp"

namespace kovra::compute {

using Json = nlohmann::json;

inline constexpr std::size_t kMaxItems = 250000;

// One JSON value read as a number: null -> NaN, numbers as f64, numeric texts by a strict decimal
// grammar (plus the usual NaN/infinity spellings); booleans, arrays, objects and other texts ->
// none.
std::optional<double> value_as_f64(const Json& value);
// Strict decimal text grammar used by value_as_f64 for texts.
std::optional<double> parse_f64_text(std::string_view text);

// The member of an object, or nullptr when absent (null members are present).
const Json* find_member(const Json& params, std::string_view key);

// Saturating conversions: NaN -> 0, out of range -> the nearest bound, otherwise truncation.
std::int64_t saturating_i64(double x);
std::uint64_t saturating_u64(double x);

std::int64_t param_i64(const Json& params, std::string_view key, std::int64_t def);
std::string param_string(const Json& params, std::string_view key, std::string_view def);
Result<std::vector<double>> param_f64_list(const Json& params, std::string_view key);
std::vector<double> collect_numbers(const Json& elements);
Result<double> param_f64_bounded(const Json& params, std::string_view key, double def, double min,
                                 double max);
Result<double> param_f64_between(const Json& params, std::string_view key, double def, double min,
                                 double max);
// The checks param_f64_between makes of a number already read.
Check check_f64_between(std::string_view key, double x, double min, double max);
// Absent or null gives the default; the value (default included) must lie in [min, max].
Result<double> param_f64_nullable(const Json& params, std::string_view key, double def, double min,
                                  double max);

// A decimal signed 64-bit integer: an optional sign, then one or more ASCII digits, nothing else,
// no overflow.
std::optional<std::int64_t> parse_i64_text(std::string_view text);
// A JSON integer that fits a signed 64-bit integer, or a text of parse_i64_text's grammar. Floats
// (even 5.0), null, booleans and containers give none.
std::optional<std::int64_t> value_as_i64_strict(const Json& value);

Check check_max_items(std::string_view name, std::size_t count);
Check check_max_items(std::string_view name, std::size_t count, std::size_t max_items);

// What every list decoder shares: an absent member leaves `out` empty; a present one must be an
// array (else `not_array`, whose "{}" takes the name) of at most `max_items` elements, and
// `element(value, i)` appends each element to `out` or gives the element's own fault.
template <class T, class Element>
Check decode_list(const Json& params, std::string_view name, std::string_view not_array,
                  std::size_t max_items, std::vector<T>& out, Element&& element) {
  const Json* v = find_member(params, name);
  if (v == nullptr) return std::nullopt;
  if (!v->is_array()) return invalid_params_owned(fill_template(not_array, {name}));
  if (auto e = check_max_items(name, v->size(), max_items)) return e;
  out.reserve(v->size());
  for (std::size_t i = 0; i < v->size(); ++i) {
    if (auto e = element((*v)[i], i)) return e;
  }
  return std::nullopt;
}
Check check_len_matches_profit_net(std::size_t profit_net_len,
                                   std::optional<std::size_t> series_len, std::string_view name);
Check check_symbol_len_matches_profit_net(std::size_t profit_net_len,
                                          std::optional<std::size_t> symbol_len);

}  // namespace kovra::compute
