#include "series_readers.hpp"

#include <cmath>

#include "kovra/format.hpp"

namespace kovra::compute {
namespace {

ComputeError element_error(std::string_view tmpl, std::string_view key, std::size_t i) {
  return invalid_params_owned(fill_template(tmpl, {key, uint_text(i)}));
}

}  // namespace

Result<std::vector<double>> read_finite_series(const Json& params, std::string_view key) {
  return read_finite_array(params, key, FiniteArrayRule{});
}

Check decode_finite_array(const Json& params, std::string_view key, const FiniteArrayRule& rule,
                          std::vector<double>& out) {
  return decode_list(params, key, rule.not_array, rule.max_items, out,
                     [&](const Json& e, std::size_t i) -> Check {
                       auto x = value_as_f64(e);
                       if (!x) return element_error("{}[{}] 必须是数字", key, i);
                       out.push_back(*x);
                       return std::nullopt;
                     });
}

Check check_finite_array(std::string_view key, std::span<const double> values,
                         const FiniteArrayRule& rule) {
  if (values.size() > rule.max_items) {
    return invalid_params_owned(
        fill_template("{} 最多允许 {} 项", {key, uint_text(rule.max_items)}));
  }
  for (std::size_t i = 0; i < values.size(); ++i) {
    const double x = values[i];
    const bool nan_ok = rule.allow_nan && std::isnan(x);
    if (!nan_ok && (!std::isfinite(x) || std::fabs(x) > kMaxMagnitude)) {
      return element_error("{}[{}] 必须是有限数字", key, i);
    }
  }
  return std::nullopt;
}

Result<std::vector<double>> read_finite_array(const Json& params, std::string_view key,
                                              const FiniteArrayRule& rule) {
  std::vector<double> out;
  Check fault = decode_finite_array(params, key, rule, out);
  Check check = check_finite_array(key, out, rule);
  return checked_read(std::move(out), std::move(fault), std::move(check));
}

Check decode_int_series(const Json& params, std::string_view key, std::vector<std::int64_t>& out) {
  return decode_list(params, key, "{} 必须为数组", kMaxItems, out,
                     [&](const Json& e, std::size_t i) -> Check {
                       auto x = value_as_f64(e);
                       if (!x || !std::isfinite(*x) || std::trunc(*x) != *x) {
                         return element_error("{}[{}] 必须是整数", key, i);
                       }
                       // A whole number beyond the integer range is kept at the nearest bound,
                       // which fails the range check as the number itself would.
                       out.push_back(saturating_i64(*x));
                       return std::nullopt;
                     });
}

Check check_int_series(std::string_view key, std::span<const std::int64_t> values,
                       std::int64_t max) {
  for (std::size_t i = 0; i < values.size(); ++i) {
    if (values[i] < 0 || values[i] > max) {
      return invalid_params_owned(
          fill_template("{}[{}] 必须在 {} 到 {} 之间", {key, uint_text(i), "0", int_text(max)}));
    }
  }
  return std::nullopt;
}

Result<std::vector<std::int64_t>> read_int_series(const Json& params, std::string_view key,
                                                  std::int64_t max) {
  std::vector<std::int64_t> out;
  Check fault = decode_int_series(params, key, out);
  Check check = check_int_series(key, out, max);
  return checked_read(std::move(out), std::move(fault), std::move(check));
}

Check decode_text_series(const Json& params, std::string_view key,
                         std::optional<std::vector<std::string>>& out) {
  const Json* v = find_member(params, key);
  if (v == nullptr || v->is_null()) return std::nullopt;
  if (!v->is_array()) return invalid_params_owned(fill_template("{} 必须为数组或 null", {key}));
  std::vector<std::string>& list = out.emplace();
  return decode_list(params, key, "{} 必须为数组或 null", kMaxItems, list,
                     [&](const Json& e, std::size_t i) -> Check {
                       if (!e.is_string()) return element_error("{}[{}] 必须是字符串", key, i);
                       list.push_back(e.get_ref<const std::string&>());
                       return std::nullopt;
                     });
}

Check check_text_series(std::string_view key, const std::optional<std::vector<std::string>>& values,
                        std::size_t max_bytes) {
  if (!values) return std::nullopt;
  if (auto e = check_max_items(key, values->size())) return e;
  for (std::size_t i = 0; i < values->size(); ++i) {
    if ((*values)[i].size() > max_bytes) {
      return invalid_params_owned(
          fill_template("{}[{}] 最多允许 {} 字节", {key, uint_text(i), uint_text(max_bytes)}));
    }
  }
  return std::nullopt;
}

Result<std::optional<std::vector<std::string>>> read_text_series(const Json& params,
                                                                 std::string_view key,
                                                                 std::size_t max_bytes) {
  std::optional<std::vector<std::string>> out;
  Check fault = decode_text_series(params, key, out);
  Check check = check_text_series(key, out, max_bytes);
  return checked_read(std::move(out), std::move(fault), std::move(check));
}

}  // namespace kovra::compute
