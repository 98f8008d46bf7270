// How the result would change if every trade had paid a wider (or narrower) spread
// ("strategy.cost_sensitivity").
#include "analysis/cost_sensitivity.hpp"

#include <cmath>
#include <kovra/numeric.hpp>
#include <string>
#include <vector>

#include "analysis/analysis_rows.hpp"
#include "analysis/group_stats.hpp"
#include "analysis/retail_figures.hpp"
#include "common/json_number.hpp"
#include "frame/analysis_data.hpp"
#include "frame/over_selection.hpp"
#include "frame/trade_series.hpp"

namespace kovra::engine::analysis {

using Json = nlohmann::json;

// Reprices the selection for a set of spread changes. It first infers from each symbol's own
// trades what one pip is worth per lot, then gives each trade a cost per extra pip, and finally
// rebuilds the totals once per delta from net profit minus delta times that cost. spread_deltas
// checks the request before the calculation runs, so cost_sensitivity itself does not limit the
// number or size of the deltas.
Json cost_sensitivity(const store::TradeFrame& f, const std::vector<double>& deltas) {
  const PipSizes pips(f);
  std::vector<std::vector<double>> samples(f.symbols.size());
  for (std::size_t i = 0; i < f.size(); ++i) {
    const double move = std::fabs(trade_pips(f, i, pips));
    const double lots = f.lots[i];
    // The negated comparisons also reject NaN. Moves under one pip are left out because dividing
    // by them would inflate the sample.
    if (!(move >= 1.0) || !(lots > 0.0) || !std::isfinite(f.profit[i])) continue;
    // A profit of 50 on a 10 pip move with 0.5 lots gives 50 / (10 x 0.5) = 10 per pip and lot.
    samples[f.symbol[i]].push_back(std::fabs(f.profit[i]) / (move * lots));
  }
  // NaN marks a symbol without a sample; the isfinite test in the pricing loop depends on it.
  std::vector<double> per_pip(f.symbols.size(), std::nan(""));
  Json pip_values = Json::array();
  for (std::uint32_t s = 0; s < samples.size(); ++s) {
    if (samples[s].empty()) continue;
    per_pip[s] = compute::percentile(samples[s], 50.0);
    pip_values.push_back({{"symbol", f.symbols.text(s)},
                          {"money_per_pip_per_lot", json_number(per_pip[s])},
                          {"samples", samples[s].size()}});
  }
  // The cost of one pip of extra spread for each trade; 0 where the trade cannot be priced.
  std::vector<double> pip_cost(f.size(), 0.0);
  std::size_t priced = 0;
  double cost_per_pip = 0.0, base = 0.0;
  for (std::size_t i = 0; i < f.size(); ++i) {
    // Added before the pricing test, so unpriced trades stay in the base result.
    base += f.profit_net[i];
    const double v = per_pip[f.symbol[i]];
    // A trade needs only a size and a priced symbol here; its own move may be under one pip, since
    // the median comes from the symbol's other trades.
    if (!std::isfinite(v) || !(f.lots[i] > 0.0)) continue;
    pip_cost[i] = f.lots[i] * v;
    cost_per_pip += pip_cost[i];
    ++priced;
  }
  Json out{{"n_trades", f.size()},
           {"priced_trades", priced},
           {"unpriced_trades", f.size() - priced},
           {"base_net_profit", json_number(base)},
           {"pip_values", std::move(pip_values)}};
  if (priced == 0) {
    out["available"] = false;
    out["reason"] = f.empty() ? "no_trades" : "no_pip_values";
    return out;
  }
  Json rows = Json::array();
  for (const double d : deltas) {
    GroupTotals g;
    // The group is rebuilt trade by trade because a changed cost can turn a winner into a loser,
    // which the win rate and profit factor must reflect. A negative delta adds money back.
    for (std::size_t i = 0; i < f.size(); ++i) g.add(f.profit_net[i] - d * pip_cost[i]);
    rows.push_back({{"spread_delta_pips", json_number(d)},
                    {"extra_cost", json_number(d * cost_per_pip)},
                    {"net_profit", json_number(g.net_profit)},
                    {"net_change_pct",
                     base != 0.0 ? json_number((g.net_profit - base) / std::fabs(base)) : Json()},
                    {"profit_factor", profit_factor_of(g)},
                    {"win_rate", win_share(g)}});
  }
  out["available"] = true;
  // With a net of 300 and 20 per pip over all priced trades, 300 / 20 = 15 extra pips bring the
  // net to 0.
  out["breakeven_spread_delta_pips"] =
      base > 0.0 && cost_per_pip > 0.0 ? json_number(base / cost_per_pip) : Json();
  out["rows"] = std::move(rows);
  return out;
}

namespace {

constexpr std::size_t kMaxSpreadDeltas = 20;
constexpr double kMaxSpreadDelta = 100.0;  // pips

Result<std::vector<double>> spread_deltas(const Json& p) {
  const auto it = p.find("spread_deltas");
  // A missing key and an explicit null both mean the default list, while an empty list is an
  // error.
  if (it == p.end() || it->is_null()) return analysis::kDefaultSpreadDeltas;
  if (!it->is_array() || it->empty() || it->size() > kMaxSpreadDeltas) {
    return invalid_params("spread_deltas must be a list of 1 to " +
                          std::to_string(kMaxSpreadDeltas) + " numbers");
  }
  std::vector<double> out;
  for (const Json& v : *it) {
    // The limits are inclusive, and the negated form would refuse NaN as well. Order and
    // duplicates are kept, giving one row per entry.
    if (!v.is_number() || !(std::fabs(v.get<double>()) <= kMaxSpreadDelta)) {
      return invalid_params("spread_deltas holds pips between -100 and 100");
    }
    out.push_back(v.get<double>());
  }
  return out;
}

}  // namespace

KOVRA_ANALYSIS_ROWS_AT(cost_sensitivity, strategy, 3) {
  return {
      {"strategy.cost_sensitivity",
       methods::over_selection(
           spread_deltas,
           [](const AnalysisData& d, const std::vector<double>& deltas) -> Result<Json> {
             return analysis::cost_sensitivity(d.frame(), deltas);
           }),
       linear_bench()},
  };
}

}  // namespace kovra::engine::analysis
