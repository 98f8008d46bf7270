// The risk-budget search: for each candidate risk per trade, the core's seeded bootstrap Monte
// Carlo of compounding fixed-fractional trading over the earlier (in-sample) trades, checked.
#include "analysis/risk_budget.hpp"

#include <algorithm>
#include <cmath>

#include "common/json_number.hpp"
#include "common/message_codes.hpp"
#include "common/params.hpp"
#include "kovra/error_code.hpp"
#include "kovra/montecarlo_request.hpp"
#include "kovra/numeric.hpp"

namespace kovra::engine::analysis {

using Json = nlohmann::json;

namespace {

// Four is the smallest count that still leaves two trades on each side when the in-sample part is
// held to its minimum of two.
constexpr std::size_t kMinTrades = 4;

// The outcome of one risk level. An empty violations list is what makes a candidate feasible, and
// the optional figures stay empty when no trades were held back for the replay.
struct Candidate {
  double risk_pct = 0;
  double p5 = 0, median = 0, p95 = 0, drawdown_p95 = 0, ruin_probability = 0;
  std::optional<double> oos_return_pct, oos_max_drawdown_pct;
  std::vector<std::string> violations;
  double excess = 0;  // summed relative excess over the limits, for the closest candidate
};

Json candidate_json(const Candidate& c) {
  // Started as an explicit array so that a candidate without violations shows an empty list and
  // not null.
  Json v = Json::array();
  for (const auto& s : c.violations) v.push_back(s);
  return Json{{"risk_pct", c.risk_pct},
              {"p5_final", json_number(c.p5)},
              {"median_final", json_number(c.median)},
              {"p95_final", json_number(c.p95)},
              {"drawdown_p95", json_number(c.drawdown_p95)},
              {"ruin_probability", json_number(c.ruin_probability)},
              {"oos_return_pct", c.oos_return_pct ? json_number(*c.oos_return_pct) : Json()},
              {"oos_max_drawdown_pct",
               c.oos_max_drawdown_pct ? json_number(*c.oos_max_drawdown_pct) : Json()},
              {"feasible", c.violations.empty()},
              {"violations", std::move(v)}};
}

// Yields the risk levels in rising order without duplicates. The interval search relies on that
// order, because it treats neighbours in the list as neighbouring risks. Explicit values take
// precedence over the grid.
Result<std::vector<double>> candidate_grid(const RiskBudgetParams& p) {
  std::vector<double> out;
  if (!p.risk_values.empty()) {
    out = p.risk_values;
    // std::unique removes only adjacent duplicates, so the sort has to come first: 2, 1, 2 becomes
    // 1, 2.
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
  }
  // Each point is computed from its index, not by adding the step repeatedly, so rounding errors
  // do not build up. With a minimum of 0.25 and a step of 0.25, index 3 gives 1.0. Points are
  // rounded to six decimals.
  for (std::size_t k = 0;; ++k) {
    const double v =
        std::round((p.min_risk_pct + static_cast<double>(k) * p.step_risk_pct) * 1e6) / 1e6;
    // The small tolerance keeps the maximum itself in the grid when floating-point error puts the
    // point slightly above it.
    if (v > p.max_risk_pct + 1e-9) break;
    // Tested before the push, so a grid of exactly kMaxRiskCandidates points passes and one more
    // point is an error.
    if (out.size() == kMaxRiskCandidates) {
      return invalid_params("the risk grid holds more than " + std::to_string(kMaxRiskCandidates) +
                            " candidates; widen the step");
    }
    out.push_back(v);
  }
  return out;
}

}  // namespace

// Each field starts with the default of RiskBudgetParams, which is passed on as the fallback for a
// missing parameter. The first value out of range ends the reading with its error.
Result<RiskBudgetParams> read_risk_budget_params(const Json& p) {
  using methods::integer;
  using methods::number;
  RiskBudgetParams r;
  KOVRA_TRY(r.min_risk_pct, number(p, "min_risk_pct", r.min_risk_pct, 1e-6, 100.0));
  KOVRA_TRY(r.max_risk_pct, number(p, "max_risk_pct", r.max_risk_pct, 1e-6, 100.0));
  KOVRA_TRY(r.step_risk_pct, number(p, "step_risk_pct", r.step_risk_pct, 1e-4, 100.0));
  // Also enforced when risk_values is given, although the grid bounds are not used then.
  if (r.max_risk_pct < r.min_risk_pct) {
    return invalid_params("max_risk_pct must not be below min_risk_pct");
  }
  // Null means not given. An empty list is accepted and has the same effect, because
  // candidate_grid then builds the grid from minimum, maximum and step.
  if (auto it = p.find("risk_values"); it != p.end() && !it->is_null()) {
    if (!it->is_array() || it->size() > kMaxRiskCandidates) {
      return invalid_params("risk_values must be a list of at most " +
                            std::to_string(kMaxRiskCandidates) + " numbers");
    }
    for (const auto& v : *it) {
      if (!v.is_number() || !(v.get<double>() > 0) || v.get<double>() > 100) {
        return invalid_params("risk_values must hold numbers above 0 and at most 100");
      }
      r.risk_values.push_back(v.get<double>());
    }
  }
  KOVRA_TRY(r.iterations, integer(p, "iterations", r.iterations, 10, 100000));
  KOVRA_TRY(r.initial_balance, number(p, "initial_balance", r.initial_balance, 1e-6, 1e15));
  KOVRA_TRY(auto seed, integer(p, "seed", 42, 0, INT64_MAX));
  // The seed was read as a non-negative signed integer, so the conversion keeps its value.
  r.seed = static_cast<std::uint64_t>(seed);
  KOVRA_TRY(r.ruin_floor_pct, number(p, "ruin_floor_pct", r.ruin_floor_pct, 0.0, 100.0));
  KOVRA_TRY(r.max_drawdown_pct, number(p, "max_drawdown_pct", r.max_drawdown_pct, 0.0, 100.0));
  KOVRA_TRY(r.max_ruin_probability,
            number(p, "max_ruin_probability", r.max_ruin_probability, 0.0, 1.0));
  KOVRA_TRY(r.max_oos_drawdown_pct,
            number(p, "max_oos_drawdown_pct", r.max_oos_drawdown_pct, 0.0, 100.0));
  KOVRA_TRY(r.min_oos_return_pct,
            number(p, "min_oos_return_pct", r.min_oos_return_pct, -100.0, 1e9));
  // A ratio of 0 holds no trades back and so switches the replay off; the ceiling of 0.9 leaves a
  // share for the sampling pool.
  KOVRA_TRY(r.oos_ratio, number(p, "oos_ratio", r.oos_ratio, 0.0, 0.9));
  return r;
}

// Splits the finite results by position into an earlier sampling pool and a later replay part,
// tests each risk level on both, and picks a level from the longest feasible run. The input must
// therefore be in time order, oldest first. Too few trades is a normal answer with available set
// to false, not a failure.
Result<Json> risk_budget(const std::vector<double>& raw, const RiskBudgetParams& p,
                         const RiskBudgetHooks& hooks) {
  // Non-finite results are dropped before the split, so both parts are measured in usable trades;
  // data_quality reports how many were left out.
  std::vector<double> profits;
  for (double v : raw) {
    if (std::isfinite(v)) profits.push_back(v);
  }
  const std::size_t n = profits.size();
  std::size_t oos_count =
      static_cast<std::size_t>(std::floor(static_cast<double>(n) * p.oos_ratio));
  // Keeps at least two trades in the sampling pool. Four trades at a ratio of 0.9 would hold back
  // 3 and leave 1, so the held-back count drops to 2.
  if (n >= kMinTrades && n - oos_count < 2) oos_count = n - 2;
  // The min keeps the unsigned subtraction from wrapping below zero.
  const std::size_t is_count = n - std::min(n, oos_count);
  Json quality = {{"raw_count", raw.size()},
                  {"trade_count", raw.size()},
                  {"finite_count", n},
                  {"nonfinite_excluded", raw.size() - n},
                  {"is_count", n >= kMinTrades ? is_count : 0},
                  {"oos_count", n >= kMinTrades ? oos_count : 0}};
  Json constraints = {{"max_drawdown_pct", p.max_drawdown_pct},
                      {"max_ruin_probability", p.max_ruin_probability},
                      {"max_oos_drawdown_pct", p.max_oos_drawdown_pct},
                      {"min_oos_return_pct", p.min_oos_return_pct}};
  // The quality figures and constraints are built before this exit so that the short answer
  // carries them as well.
  if (n < kMinTrades) {
    return Json{{"available", false},
                {"unavailable_reason", "at_least_four_finite_trades_required"},
                {"data_quality", quality},
                {"constraints", constraints}};
  }
  KOVRA_TRY(auto grid, candidate_grid(p));
  const std::vector<double> in_sample(profits.begin(), profits.begin() + is_count);
  const std::vector<double> out_sample(profits.begin() + is_count, profits.end());

  // The bootstrap runs in the core's Monte Carlo (compounding sizing); the later trades are
  // replayed with the same sizing rule: a result of r typical in-sample losses (their median,
  // r clamped to +-20) moves equity by r times the risk share.
  double unit = 0;
  {
    // Losses are collected as positive amounts, so the unit below is positive too.
    std::vector<double> losses;
    for (double v : in_sample) {
      if (v < 0) losses.push_back(-v);
    }
    // With no losing trade in the pool, the absolute size of all its results stands in for the
    // typical loss.
    if (losses.empty()) {
      for (double v : in_sample) losses.push_back(std::fabs(v));
    }
    // In-sample losses of 50, 100 and 300 give a unit of 100. The lower bound avoids a division by
    // zero in the replay when every in-sample result is 0.
    unit = std::max(compute::percentile(losses, 50.0), 1e-9);
  }

  // Work bound: fewer iterations when all candidates together would simulate more than
  // kMaxSimulatedSteps trades.
  const double per_iteration = static_cast<double>(is_count) * static_cast<double>(grid.size());
  std::int64_t effective = p.iterations;
  // With 200 in-sample trades and 20 candidates, one iteration counts as 4000 simulated trades.
  // The product is formed in double, which avoids integer overflow.
  if (static_cast<double>(effective) * per_iteration > kMaxSimulatedSteps) {
    effective =
        std::max<std::int64_t>(100, static_cast<std::int64_t>(kMaxSimulatedSteps / per_iteration));
  }
  const bool adapted = effective < p.iterations;

  std::vector<Candidate> candidates;
  for (std::size_t c = 0; c < grid.size(); ++c) {
    // Cancellation is checked once per candidate, so a running simulation finishes first. The
    // results gathered so far are then discarded.
    if (hooks.cancelled && hooks.cancelled())
      return make_failure(ErrorCode::TaskCancelled, "任务已取消");
    // The request is the same for each candidate except for risk_pct_per_trade, which is what
    // makes the candidates comparable.
    compute::montecarlo::Request mc;
    mc.profits = in_sample;
    mc.seed = p.seed;  // every candidate sees the same resampled paths
    mc.mode = "bootstrap";
    mc.iterations = effective;
    mc.initial_balance = p.initial_balance;
    mc.sizing_mode = "compounding";
    mc.risk_pct_per_trade = grid[c];
    mc.ruin_floor_pct = p.ruin_floor_pct;
    // Only percentiles and the ruin probability are read from the result, so no equity curves are
    // asked for.
    mc.max_curves = 0;
    auto sim = compute::montecarlo::run(mc);
    // One failed simulation ends the whole search with the core's code and message, since a gap in
    // the grid would distort the intervals.
    if (!sim) return Failure{sim.error().code, sim.error().message, nullptr};
    const Json& r = *sim;
    const auto at = [&](const char* table, const char* key) {
      // The two defaults cover a missing table and a missing key, so either ends as NaN instead of
      // an exception.
      const Json v = r.value(table, Json::object()).value(key, Json());
      return v.is_number() ? v.get<double>() : std::nan("");
    };
    Candidate k;
    k.risk_pct = grid[c];
    k.p5 = at("percentiles_equity", "p5");
    k.median = at("percentiles_equity", "p50");
    k.p95 = at("percentiles_equity", "p95");
    k.drawdown_p95 = at("percentiles_drawdown", "p95");
    const Json ruin = r.value("prob_ruin", Json());
    k.ruin_probability = ruin.is_number() ? ruin.get<double>() : std::nan("");
    if (!out_sample.empty()) {
      const double share = grid[c] / 100.0;
      // Equity is a multiple of the starting balance, so the replay does not depend on the amount.
      // The peak starts at 1 and only rises, which keeps the drawdown division defined.
      double equity = 1.0, peak = 1.0, worst = 0.0;
      for (double v : out_sample) {
        // With a unit of 100 and a risk of 2 percent, a loss of 100 gives the factor 0.98 and a
        // win of 250 gives 1.05.
        const double g = std::clamp(v / unit, -20.0, 20.0) * share + 1.0;
        // A factor of 0 or less means the account is lost; without this, a negative factor would
        // turn equity negative. A clamped loss of 20 units reaches it from 5 percent risk upward.
        equity = g <= 0.0 ? 0.0 : equity * g;
        peak = std::max(peak, equity);
        worst = std::max(worst, (peak - equity) / peak);
        // Nothing can be won back from zero, and the drawdown has already reached its maximum of
        // 1.
        if (equity <= 0.0) break;
      }
      // The factors 0.98 and 1.05 in that order leave 1.029, a return of 2.9 percent with a
      // maximum drawdown of 2 percent.
      k.oos_return_pct = (equity - 1.0) * 100.0;
      k.oos_max_drawdown_pct = worst * 100.0;
    }
    // Records the violated limit and adds how far it was exceeded relative to its size, so that
    // percentages and probabilities can be summed: a drawdown of 24 against a limit of 20 adds
    // 0.2. The floor on the divisor handles a limit of 0.
    const auto over = [&](double value, double limit, const char* code) {
      if (value > limit + 1e-12) {
        k.violations.emplace_back(code);
        k.excess += (value - limit) / std::max(std::fabs(limit), 1e-9);
      }
    };
    over(k.drawdown_p95, p.max_drawdown_pct, "max_drawdown_p95");
    over(k.ruin_probability, p.max_ruin_probability, "ruin_probability");
    if (k.oos_max_drawdown_pct) {
      over(*k.oos_max_drawdown_pct, p.max_oos_drawdown_pct, "oos_max_drawdown");
    }
    // This limit is a lower bound, so it needs its own comparison. The divisor is at least 1 here:
    // a return of -5 against a minimum of 0 adds 5.
    if (k.oos_return_pct && *k.oos_return_pct < p.min_oos_return_pct - 1e-12) {
      k.violations.emplace_back("oos_return");
      k.excess += (p.min_oos_return_pct - *k.oos_return_pct) /
                  std::max(std::fabs(p.min_oos_return_pct), 1.0);
    }
    candidates.push_back(std::move(k));
    // Reported after the candidate is stored, so the last call gives the full count.
    if (hooks.progress) {
      hooks.progress(static_cast<std::int64_t>(c + 1), static_cast<std::int64_t>(grid.size()));
    }
  }

  // Runs of consecutive feasible candidates; the neutral value is the grid point at the middle
  // of the longest run (the lower one of two middles, the first of equally long runs).
  Json intervals = Json::array();
  std::size_t best_start = 0, best_len = 0;
  for (std::size_t i = 0; i < candidates.size();) {
    if (!candidates[i].violations.empty()) {
      ++i;
      continue;
    }
    std::size_t j = i;
    while (j < candidates.size() && candidates[j].violations.empty()) ++j;
    intervals.push_back(Json{{"lower", candidates[i].risk_pct},
                             {"upper", candidates[j - 1].risk_pct},
                             {"count", j - i}});
    // The strict comparison lets the first of equally long runs stand, which is the one at lower
    // risk.
    if (j - i > best_len) {
      best_len = j - i;
      best_start = i;
    }
    // Continues behind the run, so no candidate is counted in two intervals.
    i = j;
  }
  Json recommended = nullptr, closest = nullptr;
  std::string status = "feasible_range";
  if (best_len > 0) {
    // Subtracting 1 before halving picks the lower middle: a run of 4 starting at index 2 gives
    // index 3.
    recommended = candidates[best_start + (best_len - 1) / 2].risk_pct;
  } else {
    status = "no_feasible_candidate";
    // min_element returns the first of equal entries, so a tie goes to the lower risk.
    const auto it = std::min_element(
        candidates.begin(), candidates.end(),
        [](const Candidate& a, const Candidate& b) { return a.excess < b.excess; });
    if (it != candidates.end()) closest = candidate_json(*it);
  }
  Json list = Json::array();
  for (const auto& c : candidates) list.push_back(candidate_json(c));
  // The note speaks of the equity that is left, so a ruin_floor_pct of 40 appears there as 60
  // percent of the starting balance.
  const int ruin_pct = static_cast<int>(std::lround(100.0 - p.ruin_floor_pct));
  // The answer's texts and codes are both made from this one list, so a note added here reaches
  // both fields.
  const std::vector<Message> notes = {
      message(MessageCode::RiskBudgetNotePools,
              "把前 " + std::to_string(is_count) + " 笔交易作为样本内 Bootstrap 抽样池，后 " +
                  std::to_string(oos_count) + " 笔作为历史后段单独回放。",
              Json{{"is", is_count}, {"oos", oos_count}}),
      message(MessageCode::RiskBudgetNoteSizing,
              "每档风险按固定比例复利：一笔与样本内典型亏损（亏损中位数）同样大的亏损，恰好亏掉当"
              "时资金的该比例。"),
      message(MessageCode::RiskBudgetNoteSharedPaths,
              "所有风险档位使用同一组固定种子的抽样路径，档位之间只差风险大小。"),
      message(MessageCode::RiskBudgetNoteRuin,
              "破产指资金曾跌到初始资金的 " + std::to_string(ruin_pct) +
                  "% 及以下；P95 回撤为各路径最大回撤的第 95 百分位。",
              Json{{"pct", ruin_pct}}),
      message(MessageCode::RiskBudgetNoteNeutral, "中性值取最长可行区间中点附近的网格值。"),
  };
  const std::vector<Message> limits = {
      message(MessageCode::RiskBudgetLimitIndependence,
              "Bootstrap 假设交易结果彼此独立，无法反映连续亏损的聚集。"),
      message(MessageCode::RiskBudgetLimitPast,
              "历史表现不代表未来，结果仅用于风险评估，不构成投资建议。"),
      message(MessageCode::RiskBudgetLimitTypicalLoss,
              "按典型亏损折算风险，与每笔实际止损距离可能不同。"),
  };
  // The requested and the effective iterations are both returned, so a reader can tell how many
  // paths the percentiles rest on. risk_unit is the typical loss that ties a risk percentage to a
  // trade result.
  return Json{{"available", true},
              {"data_quality", quality},
              {"computation_budget",
               {{"adaptive_budget_applied", adapted},
                {"source_trade_count", is_count},
                {"simulation_trade_count", is_count},
                {"requested_iterations", p.iterations},
                {"effective_iterations", effective},
                {"candidate_count", candidates.size()}}},
              {"recommendation_status", status},
              {"recommended_risk_pct", recommended},
              {"feasible_intervals", std::move(intervals)},
              {"closest_candidate", closest},
              {"constraints", constraints},
              {"candidates", std::move(list)},
              {"initial_balance", p.initial_balance},
              {"seed", p.seed},
              {"risk_unit", json_number(unit)},
              {"method_notes", message_texts(notes)},
              {"method_note_codes", message_codes(notes)},
              {"limitations", message_texts(limits)},
              {"limitation_codes", message_codes(limits)}};
}

}  // namespace kovra::engine::analysis
