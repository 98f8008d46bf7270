// "risk_metrics.compute": parameters, the shared balance curve and the result frame.
#include <cmath>
#include <limits>

#include "kovra/format.hpp"
#include "kovra/numeric.hpp"
#include "method_rows.hpp"
#include "risk_groups.hpp"
#include "series_readers.hpp"

namespace kovra::compute {
namespace {

constexpr std::int64_t kNaT = std::numeric_limits<std::int64_t>::min();

Result<std::vector<double>> param_finite_series(const Json& params, std::string_view key,
                                                bool allow_nan) {
  return read_finite_array(params, key, FiniteArrayRule{.allow_nan = allow_nan});
}

// Present and not null: an array of signed 64-bit integers (JSON integers or decimal texts),
// never the NaT sentinel.
Result<CloseTimes> read_close_ns(const Json& params) {
  const Json* v = find_member(params, "close_ns");
  if (v == nullptr || v->is_null()) return CloseTimes{};
  if (!v->is_array()) return invalid_params("close_ns 必须为数组或 null");
  if (v->size() > kMaxItems) return invalid_params("close_ns 最多允许 250000 项");
  std::vector<std::int64_t> out;
  out.reserve(v->size());
  for (std::size_t i = 0; i < v->size(); ++i) {
    auto t = value_as_i64_strict((*v)[i]);
    if (!t)
      return invalid_params_owned(fill_template("close_ns[{}] 必须是 int64 整数", {uint_text(i)}));
    if (*t == kNaT) {
      return invalid_params_owned(
          fill_template("close_ns[{}] 不能是 NaT 时间哨兵", {uint_text(i)}));
    }
    out.push_back(*t);
  }
  return CloseTimes(std::move(out));
}

Json downside_capture(std::size_t curve_len) {
  const char* note =
      curve_len < 10 ? "样本不足，无法计算下行/上行捕获率。"
                     : "下行/上行捕获率需要真实基准价格序列；无基准时不计算(常数隐含基准会让下行"
                       "捕获恒为 0% 并误显『防御型』)。";
  return Json{{"available", false},
              {"capture_ratio", nullptr},
              {"downside_capture", nullptr},
              {"interpretation", nullptr},
              {"note", note},
              {"upside_capture", nullptr}};
}

Json empty_result() {
  return Json{
      {"sqn", {{"method", "n/a"}, {"n", 0}, {"rating", "n/a"}, {"sqn", 0.0}}},
      {"z_score", {{"interpretation", "n/a"}, {"n", 0}, {"z_score", 0.0}}},
      {"ulcer", {{"pain_index", 0.0}, {"ulcer_index", 0.0}, {"ulcer_performance_index", 0.0}}},
      {"k_ratio", {{"k_ratio", 0.0}, {"r_squared", 0.0}, {"slope", 0.0}}},
      {"stagnation",
       {{"current_stagnation_trades", 0},
        {"max_stagnation_trades", 0},
        {"stagnation_periods", Json::array()}}},
      {"time_under_water", {{"total_tuw_days", 0.0}, {"total_tuw_hours", 0.0}, {"tuw_pct", 0.0}}},
      {"recovery",
       {{"recoveries", Json::array()},
        {"stats", {{"count", 0}, {"max", 0}, {"mean", 0}, {"median", 0}}}}},
  };
}

JsonResult handle_risk_metrics_compute(const Json& params) {
  auto initial = param_f64_between(params, "initial_balance", 10000, 1, 1e15);
  if (!initial) return initial.take_error();
  auto profits = param_finite_series(params, "profit_net", false);
  if (!profits) return profits.take_error();
  std::optional<std::vector<double>> r_multiple;
  if (const Json* r = find_member(params, "r_multiple"); r != nullptr && !r->is_null()) {
    auto read = param_finite_series(params, "r_multiple", true);
    if (!read) return read.take_error();
    r_multiple = std::move(*read);
  }
  auto close_ns = read_close_ns(params);
  if (!close_ns) return close_ns.take_error();
  auto daily = param_finite_series(params, "daily_returns", false);
  if (!daily) return daily.take_error();
  auto years = param_f64_between(params, "elapsed_years", 0, 0, 1000);
  if (!years) return years.take_error();
  auto risk_free = param_f64_between(params, "risk_free_rate", 0, -100, 100);
  if (!risk_free) return risk_free.take_error();

  const std::vector<double>& p = *profits;
  const std::size_t n = p.size();
  if (r_multiple && r_multiple->size() != n) {
    return invalid_params("r_multiple 长度必须与 profit_net 一致");
  }
  const CloseTimes& times = *close_ns;
  if (times) {
    if (times->size() != n) return invalid_params("close_ns 长度必须与 profit_net 一致");
    for (std::size_t i = 1; i < n; ++i) {
      if ((*times)[i] < (*times)[i - 1]) return invalid_params("close_ns 必须按时间非递减排序");
    }
  }
  if (n == 0) return empty_result();

  std::vector<double> balance;
  balance.reserve(n + 1);
  balance.push_back(*initial);
  for (double s : cumsum(p)) balance.push_back(*initial + s);

  return Json{
      {"sqn", risk_sqn(p, r_multiple)},
      {"z_score", risk_z_score(p)},
      {"ulcer", risk_ulcer(balance)},
      {"k_ratio", risk_k_ratio(balance)},
      {"stagnation", risk_stagnation(balance)},
      {"time_under_water", risk_time_under_water(p, times, *initial)},
      {"recovery", risk_recovery(p, times, *initial)},
      {"hurst", risk_hurst(p)},
      {"gini", risk_gini(p)},
      {"fractal_dimension", risk_fractal_dimension(balance)},
      {"sterling_burke_ir", risk_sterling_burke_ir(balance, *daily, *years, *risk_free)},
      {"downside_capture", downside_capture(balance.size())},
  };
}

}  // namespace

std::span<const MethodEntry> risk_method_rows() {
  static constexpr MethodEntry kRows[] = {
      {"risk_metrics.compute", "profit_net", &handle_risk_metrics_compute},
  };
  return kRows;
}

}  // namespace kovra::compute
