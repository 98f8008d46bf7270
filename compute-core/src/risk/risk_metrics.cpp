// "risk_metrics.compute": parameters, the shared balance curve and the result frame.
#include <cmath>
#include <limits>

#include "kovra/format.hpp"
#include "kovra/numeric.hpp"
#include "kovra/risk_metrics_request.hpp"
#include "method_rows.hpp"
#include "risk_groups.hpp"
#include "series_readers.hpp"
#include "typed_rows.hpp"

namespace kovra::compute {
namespace {

// The smallest int64 is how NumPy stores a missing time (NaT). It would otherwise pass as a very
// early close.
constexpr std::int64_t kNaT = std::numeric_limits<std::int64_t>::min();

// allow_nan is set for r_multiple only, where risk_sqn drops the values that are not finite; the
// other series go into sums that a single NaN would spoil.
Result<std::vector<double>> param_finite_series(const Json& params, std::string_view key,
                                                bool allow_nan) {
  return read_finite_array(params, key, FiniteArrayRule{.allow_nan = allow_nan});
}

// Present and not null: an array of signed 64-bit integers (JSON integers or decimal texts),
// never the NaT sentinel.
Result<std::optional<std::vector<std::int64_t>>> read_close_ns(const Json& params) {
  const Json* v = find_member(params, "close_ns");
  // Absent and null both succeed with an empty optional, which differs from an empty array: that
  // one is a list of length 0 and must match profit_net in check_across.
  if (v == nullptr || v->is_null()) return std::optional<std::vector<std::int64_t>>{};
  if (!v->is_array()) return invalid_params("close_ns 必须为数组或 null");
  // Tested before the reserve, so an oversized array is refused before memory is taken for it.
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
  return std::optional<std::vector<std::int64_t>>(std::move(out));
}

// Reports the capture ratios as unavailable whatever the input; the length only selects the note.
// It counts the initial balance too, so nine trades already make ten points.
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

// The result for a request without trades. It holds seven groups only: hurst, gini,
// fractal_dimension, sterling_burke_ir and downside_capture are left out. compute_sequence takes
// its two empty groups from here, so the keys sqn and z_score must stay.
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

// The typed entry sets no limit on the length of a series; these rules keep only the checks on the
// values.
constexpr FiniteArrayRule kAnyLength{.max_items = SIZE_MAX};
constexpr FiniteArrayRule kAnyLengthNanAllowed{.max_items = SIZE_MAX, .allow_nan = true};

// Gives the same message as read_close_ns, so both entries report a NaT alike. An empty Check
// means that the values passed.
Check check_nat(std::span<const std::int64_t> times) {
  for (std::size_t i = 0; i < times.size(); ++i) {
    if (times[i] == kNaT) {
      return invalid_params_owned(
          fill_template("close_ns[{}] 不能是 NaT 时间哨兵", {uint_text(i)}));
    }
  }
  return std::nullopt;
}

// The checks the JSON readers make of each value, in their reading order.
Check check_values(const risk_metrics::Request& r) {
  // The first failure is the one returned, so the order decides which error a caller sees. Keep it
  // in step with the reads in read_risk_metrics.
  if (auto e = check_f64_between("initial_balance", r.initial_balance, 1, 1e15)) return e;
  if (auto e = check_finite_array("profit_net", r.profit_net, kAnyLength)) return e;
  if (r.r_multiple) {
    if (auto e = check_finite_array("r_multiple", *r.r_multiple, kAnyLengthNanAllowed)) return e;
  }
  if (r.close_ns) {
    if (auto e = check_nat(*r.close_ns)) return e;
  }
  if (auto e = check_finite_array("daily_returns", r.daily_returns, kAnyLength)) return e;
  if (auto e = check_f64_between("elapsed_years", r.elapsed_years, 0, 1000)) return e;
  return check_f64_between("risk_free_rate", r.risk_free_rate, -100, 100);
}

// The checks across members, on values that passed their own checks.
Check check_across(const risk_metrics::Request& r) {
  const std::size_t n = r.profit_net.size();
  if (r.r_multiple && r.r_multiple->size() != n) {
    return invalid_params("r_multiple 长度必须与 profit_net 一致");
  }
  const CloseTimes& times = r.close_ns;
  if (times) {
    // The lengths must be compared first, because the loop below indexes the times up to n.
    if (times->size() != n) return invalid_params("close_ns 长度必须与 profit_net 一致");
    for (std::size_t i = 1; i < n; ++i) {
      // Equal neighbours pass, so several trades may close at the same instant: 5, 5, 7 is
      // accepted and 5, 4 is not.
      if ((*times)[i] < (*times)[i - 1]) return invalid_params("close_ns 必须按时间非递减排序");
    }
  }
  return std::nullopt;
}

// The checks across members and the groups, on values that passed their own checks.
JsonResult compute_checked(const risk_metrics::Request& r) {
  // Runs before the test for an empty list, so a request with no trades but three R-multiples is
  // an error and not an empty result.
  if (auto e = check_across(r)) return *e;
  const std::span<const double> p = r.profit_net;
  const std::size_t n = p.size();
  const CloseTimes& times = r.close_ns;
  if (n == 0) return empty_result();

  const double initial = r.initial_balance;
  std::vector<double> balance;
  balance.reserve(n + 1);
  balance.push_back(initial);
  // The profits are summed on their own and the initial balance is added to each partial sum;
  // adding each profit to the previous balance could round differently. Profits 50 and -20 on
  // 10000 give 10000, 10050, 10030, one point more than there are trades.
  double acc = 0.0;
  for (double x : p) {
    acc += x;
    balance.push_back(initial + acc);
  }

  return Json{
      {"sqn", risk_sqn(p, r.r_multiple)},
      {"z_score", risk_z_score(p)},
      {"ulcer", risk_ulcer(balance)},
      {"k_ratio", risk_k_ratio(balance)},
      {"stagnation", risk_stagnation(balance)},
      {"time_under_water", risk_time_under_water(p, times, initial)},
      {"recovery", risk_recovery(p, times, initial)},
      {"hurst", risk_hurst(p)},
      {"gini", risk_gini(p)},
      {"fractal_dimension", risk_fractal_dimension(balance)},
      {"sterling_burke_ir",
       risk_sterling_burke_ir(balance, r.daily_returns, r.elapsed_years, r.risk_free_rate)},
      {"downside_capture", downside_capture(balance.size())},
  };
}

// Storage for the series read from JSON. The request only refers to these vectors, so this object
// must outlive the request and its vectors must not be resized once the request is filled.
struct RiskOwned {
  std::vector<double> profits, daily;
  std::optional<std::vector<double>> r_multiple;
  std::optional<std::vector<std::int64_t>> close_ns;
};

// Reads every member first and links the request to the vectors last, when no later read can
// replace their contents.
Check read_risk_metrics(const Json& params, RiskOwned& o, risk_metrics::Request& request) {
  KOVRA_TRY(request.initial_balance, param_f64_between(params, "initial_balance", 10000, 1, 1e15));
  KOVRA_TRY(o.profits, param_finite_series(params, "profit_net", false));
  if (const Json* r = find_member(params, "r_multiple"); r != nullptr && !r->is_null()) {
    KOVRA_TRY(o.r_multiple, param_finite_series(params, "r_multiple", true));
  }
  KOVRA_TRY(o.close_ns, read_close_ns(params));
  KOVRA_TRY(o.daily, param_finite_series(params, "daily_returns", false));
  // The default of 0 is a valid input that leaves the annualized return, Sterling and Burke
  // unavailable, since add_growth_ratios needs a span above zero.
  KOVRA_TRY(request.elapsed_years, param_f64_between(params, "elapsed_years", 0, 0, 1000));
  KOVRA_TRY(request.risk_free_rate, param_f64_between(params, "risk_free_rate", 0, -100, 100));
  request.profit_net = o.profits;
  request.daily_returns = o.daily;
  if (o.r_multiple) request.r_multiple = *o.r_multiple;
  if (o.close_ns) request.close_ns = *o.close_ns;
  return std::nullopt;
}

}  // namespace

// Checks the values before compute_checked, which relies on them being finite and in range. The
// JSON road has made these checks while reading and enters compute_checked directly.
JsonResult risk_metrics::compute(const Request& request) {
  if (auto e = check_values(request)) return *e;
  return compute_checked(request);
}

// Computes only the two groups that need no balance curve, yet applies the checks to the whole
// request: a bad daily_returns value fails here too, just as in compute.
JsonResult risk_metrics::compute_sequence(const Request& request) {
  if (auto e = check_values(request)) return *e;
  if (auto e = check_across(request)) return *e;
  if (request.profit_net.empty()) {
    Json empty = empty_result();
    return Json{{"sqn", std::move(empty["sqn"])}, {"z_score", std::move(empty["z_score"])}};
  }
  return Json{{"sqn", risk_sqn(request.profit_net, request.r_multiple)},
              {"z_score", risk_z_score(request.profit_net)}};
}

namespace {

// `read` makes the typed entry's checks, so the JSON road computes straight after it.
constexpr TypedRow<RiskOwned, risk_metrics::Request> kRiskRows[] = {
    {"risk_metrics.compute",
     "profit_net",
     read_risk_metrics,
     risk_metrics::compute,
     {},
     {.engine_name = "advanced.risk_metrics"},
     run_of<compute_checked>},
};

}  // namespace

std::span<const MethodEntry> risk_method_rows() {
  // Static storage keeps the entries alive after the return, as the span handed out does not own
  // them.
  static constexpr auto kEntries = method_entries<kRiskRows>();
  return kEntries;
}

}  // namespace kovra::compute
