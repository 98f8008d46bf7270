// Strategy-level statistics over the selection. The rating is the compute core's, fed with the
// selection's headline and risk metrics and its record habits; the profile builds on the same
// headline metrics.
#include <cmath>
#include <vector>

#include "analysis/analysis_parts.hpp"
#include "analysis/analysis_rows.hpp"
#include "analysis/cost_sensitivity.hpp"
#include "analysis/group_stats.hpp"
#include "analysis/rating_inputs.hpp"
#include "analysis/retail_figures.hpp"
#include "analysis/strategy_diagnostics.hpp"
#include "analysis/symbol_profile.hpp"
#include "analysis/trading_style.hpp"
#include "common/json_number.hpp"
#include "common/time_text.hpp"
#include "core_bridge/core_bridge.hpp"
#include "frame/analysis_data.hpp"
#include "frame/over_selection.hpp"

namespace kovra::engine::analysis {

namespace {

constexpr std::size_t kMaxSpreadDeltas = 20;
constexpr double kMaxSpreadDelta = 100.0;  // pips

Result<Json> strategy_rating(const AnalysisData& d, const Json&) {
  KOVRA_TRY(const Json basic, basic_metrics(d));
  KOVRA_TRY(const Json risk, risk_sequence_of(d));
  Json inputs = analysis::rating_inputs(d.frame());
  // Only the figures the rating weighs, and only finite ones: a missing figure counts as 0 there.
  Json headline = Json::object();
  for (const char* key : {"max_drawdown_pct", "recovery_factor", "profit_factor", "sharpe"}) {
    const auto it = basic.find(key);
    if (it != basic.end() && it->is_number()) headline[key] = *it;
  }
  inputs["basic_metrics"] = std::move(headline);
  inputs["risk_metrics"] = {{"sqn", risk.value("sqn", Json::object())},
                            {"z_score", risk.value("z_score", Json::object())}};
  return methods::run_core_on("trader_rating.rating", d, inputs);
}

Result<Json> strategy_diagnostics_of_selection(const AnalysisData& d, const Json&) {
  const store::TradeFrame& f = d.frame();
  std::vector<double> values;
  values.reserve(f.size());
  for (const double p : f.profit_net)
    if (std::isfinite(p)) values.push_back(p);
  return analysis::strategy_diagnostics(values, f.size());
}

Result<std::vector<double>> spread_deltas(const Json& p) {
  const auto it = p.find("spread_deltas");
  if (it == p.end() || it->is_null()) return analysis::kDefaultSpreadDeltas;
  if (!it->is_array() || it->empty() || it->size() > kMaxSpreadDeltas) {
    return invalid_params("spread_deltas must be a list of 1 to " +
                          std::to_string(kMaxSpreadDeltas) + " numbers");
  }
  std::vector<double> out;
  for (const Json& v : *it) {
    if (!v.is_number() || !(std::fabs(v.get<double>()) <= kMaxSpreadDelta)) {
      return invalid_params("spread_deltas holds pips between -100 and 100");
    }
    out.push_back(v.get<double>());
  }
  return out;
}

Json figures_of_side(const store::TradeFrame& f, bool sell) {
  analysis::GroupTotals g;
  for (std::size_t i = 0; i < f.size(); ++i)
    if ((f.sell[i] != 0) == sell) g.add(f.profit_net[i]);
  return {{"trades", g.count},
          {"share", f.empty() ? 0.0 : static_cast<double>(g.count) / static_cast<double>(f.size())},
          {"win_rate", analysis::win_share(g)},
          {"net_profit", json_number(g.net_profit)}};
}

Result<Json> strategy_profile(const AnalysisData& d, const Json&) {
  const store::TradeFrame& f = d.frame();
  if (f.empty()) return Json{{"available", false}, {"reason", "no_trades"}, {"n_trades", 0}};
  KOVRA_TRY(const Json basic, basic_metrics(d));
  Json headline = Json::object();
  for (const char* key :
       {"net_profit", "win_rate", "profit_factor", "payoff_ratio", "expectancy", "avg_win",
        "avg_loss", "largest_win", "largest_loss", "max_drawdown_pct", "sharpe", "sortino",
        "recovery_factor", "max_win_streak", "max_loss_streak", "avg_duration_hours"}) {
    if (basic.contains(key)) headline[key] = basic[key];
  }
  std::int64_t first_open = f.close_time.front();
  for (const std::int64_t t : f.open_time)
    if (t > 0 && t < first_open) first_open = t;
  return Json{
      {"available", true},
      {"n_trades", f.size()},
      {"initial_balance", d.initial_balance},
      {"metrics", std::move(headline)},
      {"style", analysis::trading_style(f)},
      {"symbols", analysis::symbols_list(f, 5)},
      {"sides", {{"buy", figures_of_side(f, false)}, {"sell", figures_of_side(f, true)}}},
      {"period",
       {{"first_open", format_utc(first_open)}, {"last_close", format_utc(f.close_time.back())}}}};
}

}  // namespace

KOVRA_ANALYSIS_ROWS(strategy) {
  return {
      {"strategy.rating", methods::over_selection(strategy_rating), linear_bench()},
      // A bootstrap: its work is counted in draws (at least 200 resamples of the n trades).
      {"strategy.diagnostics", methods::over_selection(strategy_diagnostics_of_selection),
       capped_bench()},
      {"strategy.cost_sensitivity",
       methods::over_selection(
           spread_deltas,
           [](const AnalysisData& d, const std::vector<double>& deltas) -> Result<Json> {
             return analysis::cost_sensitivity(d.frame(), deltas);
           }),
       linear_bench()},
      {"strategy.profile", methods::over_selection(strategy_profile), linear_bench()},
  };
}

}  // namespace kovra::engine::analysis
