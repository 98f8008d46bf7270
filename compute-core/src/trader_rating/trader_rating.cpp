// "trader_rating.rating": four 0-100 scores (discipline, risk control, execution stability,
// strategy quality), a weighted overall score and its grade.
#include <algorithm>
#include <cmath>

#include "kovra/equity_floor.hpp"
#include "kovra/format.hpp"
#include "kovra/numeric.hpp"
#include "method_rows.hpp"
#include "series_readers.hpp"

namespace kovra::compute {
namespace {

constexpr FiniteArrayRule kTradeList{.max_items = 1000000, .not_array = "{} 必须是数组"};

// These weights are only reported in the answer. The handler computes the overall score with its
// own literals, so a change must be made in both places.
Json weights() {
  return Json{{"discipline", 0.25},
              {"execution_stability", 0.25},
              {"risk_control", 0.3},
              {"strategy_quality", 0.2}};
}

// An absent key and a JSON null both succeed with a null pointer, which the readers below take as
// an object without members.
Result<const Json*> read_optional_object(const Json& params, std::string_view key) {
  const Json* v = find_member(params, key);
  if (v == nullptr || v->is_null()) return static_cast<const Json*>(nullptr);
  if (!v->is_object()) return invalid_params_owned(fill_template("{} 必须是对象", {key}));
  return v;
}

// Both a null object and an absent key count as 0.0, so callers cannot tell a missing figure from
// an explicit zero. A present value must be numeric, finite and within kMaxMagnitude.
Result<double> object_f64_or_zero(const Json* object, std::string_view key) {
  const Json* v = object == nullptr ? nullptr : find_member(*object, key);
  if (v == nullptr) return 0.0;
  auto x = value_as_f64(*v);
  if (!x) return invalid_params_owned(fill_template("{} 必须是数字", {key}));
  if (!std::isfinite(*x) || std::fabs(*x) > kMaxMagnitude) {
    return invalid_params_owned(fill_template("{} 必须是有限数字", {key}));
  }
  return *x;
}

// The same key is used at two levels, so sqn is read from risk_metrics.sqn.sqn. Unlike in
// read_optional_object, a JSON null as the group is refused.
Result<double> nested_f64_or_zero(const Json* risk_metrics, std::string_view key) {
  const Json* group = risk_metrics == nullptr ? nullptr : find_member(*risk_metrics, key);
  if (group == nullptr) return 0.0;
  if (!group->is_object()) {
    return invalid_params_owned(fill_template("risk_metrics.{} 必须是对象", {key}));
  }
  return object_f64_or_zero(group, key);
}

// Absent means 1. A number written as 3.0 is refused, because the JSON library stores it as a
// float rather than an integer.
Result<std::int64_t> read_max_concurrent(const Json& params) {
  const Json* v = find_member(params, "max_concurrent");
  if (v == nullptr) return std::int64_t{1};
  std::optional<std::int64_t> x;
  if (v->is_number_integer()) x = value_as_i64_strict(*v);
  if (!x) return invalid_params("max_concurrent 必须是整数");
  if (*x < 1 || *x > 1000000) return invalid_params("max_concurrent 必须在 1..1000000");
  return *x;
}

// Largest fall below the running peak of the balance curve, in percent.
double curve_max_drawdown_pct(std::span<const double> profit, double initial) {
  double equity = initial, peak = initial, worst = 0.0, running = 0.0;
  auto visit = [&] {
    peak = std::max(peak, equity);
    if (const auto fall = drawdown_fraction(peak, equity)) worst = std::max(worst, *fall * 100.0);
  };
  // The opening balance is visited before any trade so that it counts as the first peak and a loss
  // on the first trade registers. From 10000, trades of +2000 and -3000 compare an equity of 9000
  // with a peak of 12000.
  visit();
  for (double p : profit) {
    running += p;
    equity = initial + running;
    visit();
  }
  return worst;
}

// Clamped to 0..100 and rounded half away from zero.
std::int64_t score(double x) {
  return static_cast<std::int64_t>(std::round(std::clamp(x, 0.0, 100.0)));
}

// The bounds are inclusive and must stay in descending order, as the first match wins: 85 is A-
// and 84 is B+.
const char* grade_for_score(std::int64_t overall) {
  if (overall >= 90) return "A";
  if (overall >= 85) return "A-";
  if (overall >= 80) return "B+";
  if (overall >= 75) return "B";
  if (overall >= 70) return "B-";
  if (overall >= 65) return "C+";
  if (overall >= 60) return "C";
  return "D";
}

// Averages only the entries on one side of zero; zeros belong to neither. For 100, 0, -50 and 300
// the positive mean is 200 and the negative one -50. The fallback covers a side with no entries.
double mean_or(std::span<const double> v, bool positive, double fallback) {
  double sum = -0.0;
  std::size_t count = 0;
  for (double x : v) {
    if (positive ? x > 0 : x < 0) {
      sum += x;
      ++count;
    }
  }
  return count == 0 ? fallback : sum / static_cast<double>(count);
}

Json r(double x, int digits) { return json_f64(round_away(x, digits)); }

JsonResult handle_trader_rating_rating(const Json& params) {
  if (!params.is_object()) return invalid_params("params 必须是对象");
  KOVRA_TRY(auto trades, read_finite_array(params, "profit_net", kTradeList));
  const std::vector<double>& p = trades;
  // Returns before the other parameters are read, so with no trades a faulty value among them is
  // not reported.
  if (p.empty()) {
    return Json{{"discipline", 0},       {"execution_stability", 0},
                {"grade", "--"},         {"inputs", Json::object()},
                {"overall", 0},          {"risk_control", 0},
                {"strategy_quality", 0}, {"weights", weights()}};
  }
  KOVRA_TRY(auto initial, param_f64_bounded(params, "initial_balance", 10000, 1, 1e15));
  KOVRA_TRY(auto sl_usage, param_f64_bounded(params, "sl_usage", 50, 0, 100));
  KOVRA_TRY(auto tp_usage, param_f64_bounded(params, "tp_usage", 50, 0, 100));
  KOVRA_TRY(auto basic, read_optional_object(params, "basic_metrics"));
  KOVRA_TRY(auto risk, read_optional_object(params, "risk_metrics"));
  KOVRA_TRY(auto drawdown, object_f64_or_zero(basic, "max_drawdown_pct"));
  // A caller without a drawdown figure gets the one of the trades' own balance curve.
  const double dd = drawdown == 0.0 ? curve_max_drawdown_pct(p, initial) : drawdown;
  KOVRA_TRY(auto recovery, object_f64_or_zero(basic, "recovery_factor"));
  KOVRA_TRY(auto profit_factor, object_f64_or_zero(basic, "profit_factor"));
  KOVRA_TRY(auto sharpe, object_f64_or_zero(basic, "sharpe"));
  KOVRA_TRY(auto sqn, nested_f64_or_zero(risk, "sqn"));
  KOVRA_TRY(auto z, nested_f64_or_zero(risk, "z_score"));
  KOVRA_TRY(auto concurrent, read_max_concurrent(params));
  KOVRA_TRY(auto monthly_cv, param_f64_bounded(params, "monthly_cv", 100, 0, 1e9));

  const double avg_win = mean_or(p, true, 0.0);
  // With no losing trade the fallback makes the loss size 1, so rr equals the average win itself.
  const double loss_size = std::fabs(mean_or(p, false, 1.0));
  const double rr = loss_size > 0 ? avg_win / loss_size : 0.0;

  const std::int64_t discipline = score((sl_usage + tp_usage) * 0.5);

  // Reaches its cap of 15 at a recovery factor of 3.75; zero or negative factors add nothing.
  const double recovery_bonus = recovery > 0 ? std::min(4.0 * recovery, 15.0) : 0.0;
  // Up to three concurrent positions cost nothing, then each further one costs 4 points: 5
  // positions cost 8.
  const double concurrency_penalty =
      concurrent >= 4 ? std::max(static_cast<double>((concurrent - 3) * 4), 0.0) : 0.0;
  // A drawdown of 50 percent or more leaves nothing of the middle term. With sl_usage 60, drawdown
  // 10, recovery 2 and 5 concurrent positions: 21 + 40 + 8 - 8 = 61.
  const std::int64_t risk_control =
      score(0.35 * sl_usage + (std::max(100.0 - (dd + dd), 0.0) * 0.5 + recovery_bonus) -
            concurrency_penalty);

  // The two slopes meet at 40 for a ratio of 0, and the part reaches 0 at -2. It has no upper cap
  // of its own; score limits the sum.
  const double sharpe_part =
      sharpe >= 0 ? 30.0 * sharpe + 40.0 : std::max(20.0 * sharpe + 40.0, 0.0);
  // The default of 100 gives 17.5 and 200 or more gives 0. Exactly 0 takes the fixed 24.5, the
  // same as a value of 60.
  const double variability_part =
      monthly_cv > 0 ? std::max(100.0 - 0.5 * monthly_cv, 0.0) * 0.35 : 24.5;
  // Only the size of z counts: 2 and -2 both give 10, and a size of 4 or more takes the fixed 6.
  const double z_part = std::fabs(z) < 4 ? std::max(80.0 - 15.0 * std::fabs(z), 0.0) * 0.2 : 6.0;
  const std::int64_t execution = score(sharpe_part * 0.45 + variability_part + z_part);

  // Each branch has its own line: a factor of 1.2 gives 80, and 3 gives 90.
  const double profit_part = profit_factor <= 2 ? std::min(25.0 * profit_factor + 50.0, 100.0)
                                                : (profit_factor - 2.0) * 5.0 + 85.0;
  const double sqn_part = sqn <= 2.5 ? std::min(25.0 * sqn + 40.0, 100.0) * 0.4 : 38.0;
  const double rr_part = rr <= 2 ? std::min(25.0 * rr + 50.0, 100.0) * 0.2 : 19.0;
  // With a profit factor of 1.2, sqn 1.6 and rr 1, the parts add up to 32 + 32 + 15 = 79.
  const std::int64_t quality = score(profit_part * 0.4 + sqn_part + rr_part);

  // Built from the four rounded scores, so it can be recomputed from the answer. Risk control 61,
  // discipline 50, execution 70 and quality 79 give 18.3 + 12.5 + 17.5 + 15.8 = 64.1, hence 64 and
  // grade C.
  const std::int64_t overall =
      score(((static_cast<double>(risk_control) * 0.3 + static_cast<double>(discipline) * 0.25) +
             static_cast<double>(execution) * 0.25) +
            static_cast<double>(quality) * 0.2);

  // The inputs are rounded only for display; the scores above use the unrounded values. max_dd_pct
  // is the drawdown actually used, including one derived from the trades.
  return Json{{"discipline", discipline},
              {"execution_stability", execution},
              {"grade", grade_for_score(overall)},
              {"inputs",
               {{"max_concurrent", concurrent},
                {"max_dd_pct", r(dd, 2)},
                {"monthly_cv", r(monthly_cv, 2)},
                {"profit_factor", r(profit_factor, 2)},
                {"recovery_factor", r(recovery, 2)},
                {"rr_ratio", r(rr, 2)},
                {"sharpe", r(sharpe, 2)},
                {"sl_usage", r(sl_usage, 1)},
                {"sqn", r(sqn, 2)},
                {"tp_usage", r(tp_usage, 1)},
                {"trade_count", p.size()},
                {"z_score", r(z, 2)}}},
              {"overall", overall},
              {"risk_control", risk_control},
              {"strategy_quality", quality},
              {"weights", weights()}};
}

}  // namespace

// The rows have static storage, so the returned span stays valid after the call.
std::span<const MethodEntry> trader_rating_method_rows() {
  static constexpr MethodEntry kRows[] = {
      {"trader_rating.rating",
       "profit_net",
       &handle_trader_rating_rating,
       {.always_engine = true, .engine_analysis = "strategy.rating"}},
  };
  return kRows;
}

}  // namespace kovra::compute
