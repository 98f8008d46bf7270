// "risk_of_ruin.compute_ror_full": the analytical and the Monte Carlo chance of falling to a ruin
// floor, a sweep over risk levels and a risk/horizon heatmap. Every Monte Carlo run has a fixed
// seed, so equal parameters give equal results.
#include <array>
#include <cmath>
#include <limits>
#include <string>

#include "kovra/numeric.hpp"
#include "kovra/readers.hpp"
#include "kovra/risk_of_ruin_request.hpp"
#include "method_rows.hpp"
#include "risk_of_ruin/ruin_paths.hpp"
#include "typed_rows.hpp"

namespace kovra::compute::risk_of_ruin {
namespace {

// Turns a trade history into a risk of ruin report. JSON parameters pass through
// read_compute_ror_full, which keeps the arrays in an Owned and points the Request's spans at
// them; a typed Request enters at compute, which runs check_request first. Both lead to
// run_ror_full, which derives win statistics and R multiples, then calls ror_analytical and
// ror_monte_carlo for the asked risk and the sweep levels, and ror_monte_carlo alone for the
// heatmap. The Owned has to outlive the Request, which only views its arrays.
constexpr std::size_t kMaxItemsRor = 1000000;
constexpr std::int64_t kMaxHorizon = 10000;
constexpr std::int64_t kMaxSimulations = 20000;
// With the maximum of 20000 simulations this leaves 1000 steps per path; the longest horizon of
// 10000 leaves 2000 simulations.
constexpr std::int64_t kMaxPathSteps = 20000000;
constexpr std::array<double, 6> kRiskLevels{0.5, 1, 2, 3, 5, 10};
constexpr std::array<std::int64_t, 4> kHorizons{100, 250, 500, 1000};
// A sweep level this close to the asked risk per trade is the asked one (as the page marks it).
constexpr double kSameRiskLevel = 0.01 + 1e-9;

// Shared by check_request and with_options, so typed and JSON callers get the same refusal with
// the same three numbers.
ComputeError too_many_path_steps(std::int64_t horizon, std::int64_t simulations) {
  return work_refusal(
      "n_simulations × horizon 过大；请降低模拟次数或交易步数", "core.work.ruin_paths",
      {{"simulations", simulations}, {"horizon", horizon}, {"limit", kMaxPathSteps}});
}

struct TradeStats {
  std::size_t n = 0;
  double win_rate = 0, avg_win = 0, avg_loss = 0;
};

Json unavailable(const char* message) { return Json{{"available", false}, {"message", message}}; }

// An absent key, a null or a value of another type all read as false, so nothing here throws on a
// result of a different shape.
bool member_true(const Json& o, const char* key) {
  const auto it = o.find(key);
  return it != o.end() && it->is_boolean() && it->get<bool>();
}
// A result with too few samples carries no p_double at all; the table then shows 0.0 and its valid
// flag tells the difference.
Json number_or_zero(const Json& o, const char* key) {
  const auto it = o.find(key);
  return it != o.end() && !it->is_null() ? *it : Json(0.0);
}

bool positive_number(const Json& o, const char* key) {
  const auto it = o.find(key);
  return it != o.end() && it->is_number() && it->get<double>() > 0.0;
}

// Gives null as soon as either estimate is above zero. Otherwise the reasons that apply are
// joined: a floor of 1%, 200 steps and 50 trades list all three, while a floor of 20%, 500 steps
// and 300 trades list none and get the fallback sentence.
Json zero_explanation(const Json& mc, const Json& analytical, std::size_t n, double floor_pct,
                      std::int64_t steps) {
  if (positive_number(mc, "ror") || positive_number(analytical, "ror")) return nullptr;
  std::string reasons;
  const auto add = [&reasons](const char* r) {
    if (!reasons.empty()) reasons += "、";
    reasons += r;
  };
  if (floor_pct <= 1.0) add("破产线设置很低");
  if (steps <= 250) add("未来交易笔数较短");
  if (n < 100) add("历史样本不足 100 笔");
  if (reasons.empty()) add("历史 R 倍数在当前风险比例下没有触达破产线");
  return "当前显示 0% 通常表示在本次参数下未触发破产路径，不等于绝对无风险；主要原因：" + reasons +
         "。";
}

// The nearest integer, ties to the even one.
std::int64_t round_half_even(double x) { return static_cast<std::int64_t>(std::nearbyint(x)); }

Json run_ror_full(const Request& in) {
  const std::span<const double> pn = in.profit_net;
  const std::size_t n = pn.size();
  // Too little data is an ordinary result with available set to false and a message, not an error,
  // so the caller has to look at that flag before reading the rest.
  if (n == 0) return unavailable("无交易数据");
  if (n < 10) return unavailable("样本太少（< 10 笔）");
  double win_sum = 0.0, loss_sum = 0.0;
  std::size_t wins = 0, losses = 0;
  for (double x : pn) {
    // A trade of exactly zero joins neither group but still counts in n, so 4 wins among 10 trades
    // give a win rate of 0.4 however the other six divide.
    if (x > 0.0) {
      win_sum += x;
      ++wins;
    } else if (x < 0.0) {
      loss_sum += x;
      ++losses;
    }
  }
  // Both averages below divide by these counts, so neither may be zero.
  if (wins == 0 || losses == 0) return unavailable("缺少盈利或亏损样本");
  // The average loss is stored as a positive amount; the R unit and the edge below rely on that
  // sign.
  TradeStats st{n, static_cast<double>(wins) / static_cast<double>(n),
                win_sum / static_cast<double>(wins),
                std::fabs(loss_sum / static_cast<double>(losses))};

  std::vector<double> r;
  std::string source = "profit_net / 平均亏损";
  // Supplied multiples take precedence over derived ones. Values that are not finite are dropped,
  // so r can be shorter than the trade list.
  if (in.r_multiple) {
    for (double x : *in.r_multiple) {
      if (std::isfinite(x)) r.push_back(std::clamp(x, -20.0, 20.0));
    }
    // Five finite values are the least ror_monte_carlo accepts; with fewer, the multiples are
    // derived from profit_net instead.
    if (r.size() > 4) {
      source = "r_multiple 字段";
    } else {
      r.clear();
    }
  }
  if (r.empty()) {
    r.reserve(n);
    // The average loss becomes one R, with a tiny minimum so that the division stays defined. At
    // an average loss of 50 a profit of 100 is 2 R, and a loss of 1500 would be -30 R but is held
    // at -20.
    const double unit = std::max(st.avg_loss, 1e-9);
    for (double x : pn) {
      double v = x / unit;
      if (v < -20.0) v = -20.0;
      if (v > 20.0) v = 20.0;
      r.push_back(v);
    }
  }
  const auto m = static_cast<std::int64_t>(r.size());
  // Without a horizon the path is as long as the list of R multiples, within the step budget. With
  // 20000 simulations and 5000 multiples the budget allows 1000 steps, so 1000 are walked. The
  // division relies on n_simulations being at least 1, which the checks ensure.
  const std::int64_t steps =
      std::min({in.horizon.value_or(m), std::max<std::int64_t>(1, kMaxPathSteps / in.n_simulations),
                kMaxHorizon});
  const double target = in.target_balance.value_or(2.0 * in.initial_balance);
  // Whole percentage points between full equity and the floor: a floor of 20 gives 80. The floor
  // is held to 0 to 99 for this sum, so a floor of 100 still leaves one unit.
  const std::int64_t units = std::max<std::int64_t>(
      1, round_half_even(100.0 - std::min(std::max(in.ruin_floor_pct, 0.0), 99.0)));

  const double ib = in.initial_balance, floor_pct = in.ruin_floor_pct;
  Json analytical = ror_analytical(st.win_rate, st.avg_win, st.avg_loss, in.risk_pct, units);
  Json mc = ror_monte_carlo(r, ib, target, in.risk_pct, in.n_simulations, steps, 42, floor_pct);

  // The sweep shares a budget of steps over its six levels, the 6 here matching the size of
  // kRiskLevels. At 500 steps the quotient is 4000 and the limit of 2000 applies; at 10000 steps
  // it is 200. A smaller n_simulations lowers it further.
  const std::int64_t sweep_paths = std::min<std::int64_t>(
      2000,
      std::max<std::int64_t>(1, std::min<std::int64_t>(in.n_simulations, 12000000 / (6 * steps))));
  Json sweep = Json::array();
  for (double level : kRiskLevels) {
    // The level the page marks as the one asked for shows the main run's figures, not a smaller
    // run's of its own.
    const bool asked = std::fabs(level - in.risk_pct) <= kSameRiskLevel;
    // Each level gets a seed of its own, 2050 for 0.5% and 3000 for 10%, so a row keeps its
    // figures whatever the other rows do.
    const auto seed = static_cast<std::uint64_t>(std::trunc(level * 100.0)) + 2000;
    const Json a =
        asked ? analytical : ror_analytical(st.win_rate, st.avg_win, st.avg_loss, level, units);
    const Json mr =
        asked ? mc : ror_monte_carlo(r, ib, target, level, sweep_paths, steps, seed, floor_pct);
    // A row is valid when at least one estimator was; a figure from the other one may then be just
    // the 0.0 stand-by of number_or_zero.
    sweep.push_back(Json{{"risk_pct", level},
                         {"ror", number_or_zero(mr, "ror")},
                         {"analytical_ror", number_or_zero(a, "ror")},
                         {"p_double", number_or_zero(mr, "p_double")},
                         {"valid", member_true(mr, "valid") || member_true(a, "valid")}});
  }
  // A cell walks at most 1200 paths: 10000 simulations asked give 1200, and 300 give 300.
  const std::int64_t heat_paths =
      std::max<std::int64_t>(1, std::min<std::int64_t>({in.n_simulations, 1441, 1200}));
  Json heatmap = Json::array();
  for (std::int64_t h : kHorizons) {
    Json cells = Json::array();
    for (double level : kRiskLevels) {
      // The level and the horizon both enter the seed, so the cells differ: 2% over 250 steps uses
      // 200 + 2500 + 1000 = 3700.
      const auto seed =
          static_cast<std::uint64_t>(std::trunc(level * 100.0 + static_cast<double>(h) * 10.0)) +
          1000;
      // The horizon comes from kHorizons and not from steps, so the heatmap keeps its columns
      // whatever horizon was asked.
      const Json mr = ror_monte_carlo(r, ib, target, level, heat_paths, h, seed, floor_pct);
      cells.push_back(Json{{"risk_pct", level},
                           {"ror", number_or_zero(mr, "ror")},
                           {"p_double", number_or_zero(mr, "p_double")},
                           {"valid", member_true(mr, "valid")}});
    }
    heatmap.push_back(Json{{"horizon", h}, {"cells", std::move(cells)}});
  }
  // This has to be worked out before the return statement moves mc and analytical away.
  Json explanation = zero_explanation(mc, analytical, n, floor_pct, steps);
  const double payoff = st.avg_loss == 0.0 ? 0.0 : st.avg_win / st.avg_loss;
  // Expected profit per trade in the units of profit_net: a win rate of 0.4 with averages of 200
  // and 100 gives 80 - 60 = 20.
  const double edge = st.win_rate * st.avg_win - (1.0 - st.win_rate) * st.avg_loss;
  return Json{{"available", true},
              {"stats",
               {{"n", n},
                {"win_rate", json_f64(st.win_rate)},
                {"avg_win", json_f64(st.avg_win)},
                {"avg_loss", json_f64(st.avg_loss)},
                {"payoff", json_f64(payoff)},
                {"edge", json_f64(edge)}}},
              {"analytical", std::move(analytical)},
              {"monte_carlo", std::move(mc)},
              {"risk_sweep", std::move(sweep)},
              {"risk_horizon_heatmap", std::move(heatmap)},
              {"zero_explanation", std::move(explanation)},
              {"assumptions",
               {{"monte_carlo_model", "基于历史 R 倍数重抽样，每笔按当前权益的 risk_pct% 复利"},
                {"r_multiple_source", source},
                {"risk_unit_amount", json_f64(ib * in.risk_pct / 100.0)},
                {"typical_risk_amount", json_f64(st.avg_loss)},
                {"ruin_floor_pct", json_f64(floor_pct)},
                {"analytical_units_to_ruin", units}}}};
}

// Both ends are allowed, and the lower end is fixed at 1, which is what lets later code divide by
// these values.
Check check_range_i64(std::string_view key, std::int64_t v, std::int64_t max) {
  if (v >= 1 && v <= max) return std::nullopt;
  return invalid_params_owned(fill_template("{} 必须在 {} 到 {} 之间", {key, "1", int_text(max)}));
}

Check check_series(const Request& r) {
  if (r.profit_net.size() > kMaxItemsRor) {
    return invalid_params_owned(
        fill_template("{} 最多允许 {} 项", {"profit_net", uint_text(kMaxItemsRor)}));
  }
  if (r.r_multiple && r.r_multiple->size() > kMaxItemsRor) {
    return invalid_params_owned(
        fill_template("{} 最多允许 {} 项", {"r_multiple", uint_text(kMaxItemsRor)}));
  }
  return std::nullopt;
}

// The checks the JSON readers make of values already read as numbers, in the same order.
Check check_request(const Request& r) {
  if (auto e = check_series(r)) return e;
  if (r.target_balance) {
    if (!std::isfinite(*r.target_balance)) return invalid_params("target_balance 必须是有限数字");
    if (auto e = check_f64_between("target_balance", *r.target_balance, 1, 1e15)) return *e;
  }
  if (r.horizon) {
    if (auto e = check_range_i64("horizon", *r.horizon, kMaxHorizon)) return *e;
  }
  if (auto e = check_range_i64("n_simulations", r.n_simulations, kMaxSimulations)) return *e;
  // Both factors have passed their range checks by now, so the product is at most 200 million and
  // cannot overflow.
  if (r.horizon && *r.horizon * r.n_simulations > kMaxPathSteps) {
    return too_many_path_steps(*r.horizon, r.n_simulations);
  }
  struct Bound {
    const char* key;
    double value, min, max;
  };
  // Checked in this order, and the first failure is the one reported. The finite test comes first
  // so that NaN and infinity get their own message.
  for (const Bound& b : {Bound{"initial_balance", r.initial_balance, 1, 1e15},
                         Bound{"risk_pct", r.risk_pct, 0.01, 100},
                         Bound{"ruin_floor_pct", r.ruin_floor_pct, 0, 100}}) {
    if (!std::isfinite(b.value)) {
      return invalid_params_owned(fill_template("{} 必须是有限数字", {b.key}));
    }
    if (auto e = check_f64_between(b.key, b.value, b.min, b.max)) return *e;
  }
  return std::nullopt;
}

// The length is checked before memory is reserved for it. Reading stops at the first element that
// is not a number, and the message names its index.
Result<std::vector<double>> read_numeric_array(const Json& v, std::string_view key) {
  if (!v.is_array()) return invalid_params_owned(fill_template("{} 必须是数组", {key}));
  if (v.size() > kMaxItemsRor) {
    return invalid_params_owned(fill_template("{} 最多允许 {} 项", {key, uint_text(kMaxItemsRor)}));
  }
  std::vector<double> out;
  out.reserve(v.size());
  for (std::size_t i = 0; i < v.size(); ++i) {
    auto x = value_as_f64(v[i]);
    if (!x) return invalid_params_owned(fill_template("{}[{}] 非法", {key, uint_text(i)}));
    out.push_back(*x);
  }
  return out;
}

// Absent or null: the default. A whole number (500.0 included) within [1, max]; anything else
// is not an integer.
Result<std::int64_t> param_int_in_range(const Json& params, std::string_view key, std::int64_t def,
                                        std::int64_t max) {
  const Json* v = find_member(params, key);
  std::int64_t x = def;
  if (v != nullptr && !v->is_null()) {
    constexpr double kTwo63 = 9223372036854775808.0;
    // The JSON library counts unsigned values as integers too. They take the double branch, where
    // one above the signed range is refused instead of wrapping to a negative number.
    if (v->is_number_integer() && !v->is_number_unsigned()) {
      x = v->get<std::int64_t>();
    } else if (v->is_number()) {
      const double d = v->get<double>();
      if (!std::isfinite(d) || std::trunc(d) != d || std::fabs(d) > kTwo63) {
        return invalid_params_owned(fill_template("{} 必须是整数", {key}));
      }
      x = saturating_i64(d);
    } else {
      return invalid_params_owned(fill_template("{} 必须是整数", {key}));
    }
  }
  // The default passes through the same check, so a caller's default has to lie within its own
  // maximum.
  if (auto e = check_range_i64(key, x, max)) return *e;
  return x;
}

// Storage behind the spans of a Request. The vectors must not be resized or destroyed while that
// Request is in use.
struct Owned {
  std::vector<double> profit_net;
  std::optional<std::vector<double>> r_multiple;
};

Check read_compute_ror_full(const Json& params, Owned& owned, Request& r) {
  if (!params.is_object()) return invalid_params("params 必须是对象");
  const Json* pn = find_member(params, "profit_net");
  if (pn == nullptr) return invalid_params("缺少 profit_net 数组");
  KOVRA_TRY(owned.profit_net, read_numeric_array(*pn, "profit_net"));
  if (const Json* rm = find_member(params, "r_multiple"); rm != nullptr && !rm->is_null()) {
    KOVRA_TRY(std::vector<double> values, read_numeric_array(*rm, "r_multiple"));
    owned.r_multiple = std::move(values);
  }
  // The spans are taken only once both vectors are in their final place, since a later assignment
  // to them would leave the spans dangling.
  r.profit_net = owned.profit_net;
  if (owned.r_multiple) r.r_multiple = std::span<const double>(*owned.r_multiple);
  KOVRA_TRY(r, with_options(std::move(r), params));
  return std::nullopt;
}

}  // namespace

// Fills in the options from JSON and keeps the series already in r, so it also serves a caller
// that has the arrays as spans. The target and horizon are cleared first: absent or null leaves
// them empty, which run_ror_full reads as twice the initial balance and as one step per R
// multiple.
Result<Request> with_options(Request r, const Json& params) {
  if (auto e = check_series(r)) return *e;
  r.target_balance.reset();
  if (const Json* t = find_member(params, "target_balance"); t != nullptr && !t->is_null()) {
    KOVRA_TRY(double target, param_f64_nullable(params, "target_balance", 20000, 1, 1e15));
    r.target_balance = target;
  }
  r.horizon.reset();
  if (const Json* h = find_member(params, "horizon"); h != nullptr && !h->is_null()) {
    // The default of 500 does not come into play, because absent and null were ruled out just
    // above.
    KOVRA_TRY(std::int64_t horizon, param_int_in_range(params, "horizon", 500, kMaxHorizon));
    r.horizon = horizon;
  }
  KOVRA_TRY(r.n_simulations, param_int_in_range(params, "n_simulations", 10000, kMaxSimulations));
  if (r.horizon && *r.horizon * r.n_simulations > kMaxPathSteps) {
    return too_many_path_steps(*r.horizon, r.n_simulations);
  }
  KOVRA_TRY(r.initial_balance, param_f64_nullable(params, "initial_balance", 10000, 1, 1e15));
  KOVRA_TRY(r.risk_pct, param_f64_nullable(params, "risk_pct", 2, 0.01, 100));
  KOVRA_TRY(r.ruin_floor_pct, param_f64_nullable(params, "ruin_floor_pct", 1, 0, 100));
  return r;
}

// A failed check is returned as the result, and the simulation does not start.
JsonResult compute(const Request& request) {
  if (auto e = check_request(request)) return *e;
  return run_ror_full(request);
}

namespace {

// `read` makes the typed entry's checks, so the JSON road runs the analysis straight after it.
constexpr TypedRow<Owned, Request> kRows[] = {
    {"risk_of_ruin.compute_ror_full",
     "profit_net",
     read_compute_ror_full,
     compute,
     {},
     {.engine_name = "ps.risk_of_ruin"},
     run_of<run_ror_full>},
};

}  // namespace

}  // namespace kovra::compute::risk_of_ruin

namespace kovra::compute {
// The table is static, so the returned span stays valid after the call.
std::span<const MethodEntry> risk_of_ruin_method_rows() {
  static constexpr auto kEntries = method_entries<risk_of_ruin::kRows>();
  return kEntries;
}
}  // namespace kovra::compute
