// Readers and checks of the behaviour modules (psychology and coach).
#include "psychology/behaviour_readers.hpp"

#include "kovra/format.hpp"

namespace kovra::compute::behaviour {
namespace {

ComputeError element_error(std::string_view key, std::size_t i) {
  // The index in the message counts from zero, so the fourth bad element of "lots" would read
  // lots[3].
  return invalid_params_owned(fill_template("{}[{}] 必须是整数", {key, uint_text(i)}));
}

ComputeError element_range_error(std::string_view key, std::size_t i, std::int64_t min,
                                 std::int64_t max) {
  return invalid_params_owned(
      fill_template("{}[{}] 必须在 {}..{}", {key, uint_text(i), int_text(min), int_text(max)}));
}

// A JSON integer that fits a signed 64-bit integer; floats such as 3.0 and texts do not count.
std::optional<std::int64_t> json_integer(const Json& v) {
  // This test also accepts unsigned JSON integers, so the strict read that follows has to settle
  // whether the value fits the signed type.
  if (!v.is_number_integer()) return std::nullopt;
  return value_as_i64_strict(v);
}

}  // namespace

Result<Series> read_series(const Json& params, std::string_view key) {
  // An absent member gives a Series without a value, while an empty array gives one holding an
  // empty vector. Only the second counts as present in check_len.
  if (find_member(params, key) == nullptr) return Series{};
  KOVRA_TRY(auto values, read_finite_array(params, key, kSeriesRule));
  return Series{std::move(values)};
}

Check check_series(std::string_view key, const SeriesView& values) {
  // An absent column passes; whether a column is needed is not decided here.
  if (!values) return std::nullopt;
  return check_finite_array(key, *values, kColumnRule);
}

Result<IntSeries> read_int_array(const Json& params, std::string_view key, std::int64_t min,
                                 std::int64_t max) {
  const Json* v = find_member(params, key);
  if (v == nullptr) return IntSeries{};
  if (!v->is_array()) return invalid_params_owned(fill_template("{} 必须是数组", {key}));
  // The count is checked before reserve, so an oversized array is refused without allocating for
  // it or walking its elements.
  if (auto e = check_max_items(key, v->size())) return *e;
  std::vector<std::int64_t> out;
  out.reserve(v->size());
  for (std::size_t i = 0; i < v->size(); ++i) {
    const auto x = json_integer((*v)[i]);
    // Reading stops at the first bad element, and its type is judged before its range: with limits
    // 0 to 23, 7.5 gets the whole-number message and 24 the range message.
    if (!x) return element_error(key, i);
    if (*x < min || *x > max) return element_range_error(key, i, min, max);
    out.push_back(*x);
  }
  return IntSeries{std::move(out)};
}

Check check_int_array(std::string_view key, const IntSeriesView& values, std::int64_t min,
                      std::int64_t max) {
  if (!values) return std::nullopt;
  for (std::size_t i = 0; i < values->size(); ++i) {
    const std::int64_t x = (*values)[i];
    // Both limits are allowed values. The error comes from the same helper as in read_int_array,
    // which keeps the two messages identical.
    if (x < min || x > max) return element_range_error(key, i, min, max);
  }
  return std::nullopt;
}

Result<std::int64_t> param_int_bounded(const Json& params, std::string_view key, std::int64_t def,
                                       std::int64_t min, std::int64_t max) {
  const Json* v = find_member(params, key);
  if (v == nullptr) return def;
  const auto x = json_integer(*v);
  if (!x) return invalid_params_owned(fill_template("{} 必须是整数", {key}));
  // The range test is shared with callers that already hold an integer, so both get the same
  // limits and text.
  if (auto e = check_int_bounded(key, *x, min, max)) return *e;
  return *x;
}

Check check_int_bounded(std::string_view key, std::int64_t value, std::int64_t min,
                        std::int64_t max) {
  if (value >= min && value <= max) return std::nullopt;
  return invalid_params_owned(
      fill_template("{} 必须在 {}..{}", {key, int_text(min), int_text(max)}));
}

ComputeError out_of_range(std::string_view key, double min, double max) {
  // Takes doubles, so fractional limits can be shown; the integer checks above format theirs with
  // int_text instead.
  return invalid_params_owned(
      fill_template("{} 必须在 {}..{}", {key, num_text(min), num_text(max)}));
}

}  // namespace kovra::compute::behaviour
