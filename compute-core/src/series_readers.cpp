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

Result<std::vector<double>> read_finite_array(const Json& params, std::string_view key,
                                              const FiniteArrayRule& rule) {
  const Json* v = find_member(params, key);
  if (v == nullptr) return std::vector<double>{};
  if (!v->is_array()) return invalid_params_owned(fill_template(rule.not_array, {key}));
  if (v->size() > rule.max_items) {
    return invalid_params_owned(
        fill_template("{} 最多允许 {} 项", {key, uint_text(rule.max_items)}));
  }
  std::vector<double> out;
  out.reserve(v->size());
  for (std::size_t i = 0; i < v->size(); ++i) {
    auto x = value_as_f64((*v)[i]);
    if (!x) return element_error("{}[{}] 必须是数字", key, i);
    const bool nan_ok = rule.allow_nan && std::isnan(*x);
    if (!nan_ok && (!std::isfinite(*x) || std::fabs(*x) > kMaxMagnitude)) {
      return element_error("{}[{}] 必须是有限数字", key, i);
    }
    out.push_back(*x);
  }
  return out;
}

Result<std::vector<std::int64_t>> read_int_series(const Json& params, std::string_view key,
                                                  std::int64_t max) {
  const Json* v = find_member(params, key);
  if (v == nullptr) return std::vector<std::int64_t>{};
  if (!v->is_array()) return invalid_params_owned(fill_template("{} 必须为数组", {key}));
  if (auto e = check_max_items(key, v->size())) return *e;
  std::vector<std::int64_t> out;
  out.reserve(v->size());
  for (std::size_t i = 0; i < v->size(); ++i) {
    auto x = value_as_f64((*v)[i]);
    if (!x || !std::isfinite(*x) || std::trunc(*x) != *x) {
      return element_error("{}[{}] 必须是整数", key, i);
    }
    if (*x < 0.0 || *x > static_cast<double>(max)) {
      return invalid_params_owned(
          fill_template("{}[{}] 必须在 {} 到 {} 之间", {key, uint_text(i), "0", int_text(max)}));
    }
    out.push_back(static_cast<std::int64_t>(*x));
  }
  return out;
}

Result<std::optional<std::vector<std::string>>> read_text_series(const Json& params,
                                                                 std::string_view key,
                                                                 std::size_t max_bytes) {
  const Json* v = find_member(params, key);
  if (v == nullptr || v->is_null()) return std::optional<std::vector<std::string>>{};
  if (!v->is_array()) return invalid_params_owned(fill_template("{} 必须为数组或 null", {key}));
  if (auto e = check_max_items(key, v->size())) return *e;
  std::vector<std::string> out;
  out.reserve(v->size());
  for (std::size_t i = 0; i < v->size(); ++i) {
    const Json& e = (*v)[i];
    if (!e.is_string()) return element_error("{}[{}] 必须是字符串", key, i);
    const auto& s = e.get_ref<const std::string&>();
    if (s.size() > max_bytes) {
      return invalid_params_owned(
          fill_template("{}[{}] 最多允许 {} 字节", {key, uint_text(i), uint_text(max_bytes)}));
    }
    out.push_back(s);
  }
  return std::optional<std::vector<std::string>>(std::move(out));
}

}  // namespace kovra::compute
