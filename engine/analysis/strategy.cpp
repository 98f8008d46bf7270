// The strategy profile of the selection ("strategy.profile"): its headline metrics, holding style,
// main symbols, buy and sell sides and period.
#include <cmath>
#include <vector>

#include "analysis/analysis_parts.hpp"
#include "analysis/analysis_rows.hpp"
#include "analysis/group_stats.hpp"
#include "analysis/retail_figures.hpp"
#include "analysis/symbol_profile.hpp"
#include "analysis/trading_style.hpp"
#include "common/json_number.hpp"
#include "common/time_text.hpp"
#include "frame/analysis_data.hpp"
#include "frame/over_selection.hpp"

namespace kovra::engine::analysis {

namespace {

// Condenses a selection of trades into one JSON profile. strategy_profile answers an empty
// selection with a short unavailable object; otherwise it copies a fixed choice of keys from
// basic_metrics and adds the style, the symbol list, the two sides and the period. The sides come
// from figures_of_side, which scans the whole frame once per side. Its share is taken of all
// trades, so the buy and sell shares add up to 1.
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
  // Leaving here also keeps front() and back() below off empty columns.
  if (f.empty()) return Json{{"available", false}, {"reason", "no_trades"}, {"n_trades", 0}};
  KOVRA_TRY(const Json basic, basic_metrics(d));
  Json headline = Json::object();
  for (const char* key :
       {"net_profit", "win_rate", "profit_factor", "payoff_ratio", "expectancy", "avg_win",
        "avg_loss", "largest_win", "largest_loss", "max_drawdown_pct", "sharpe", "sortino",
        "recovery_factor", "max_win_streak", "max_loss_streak", "avg_duration_hours"}) {
    // A key that basic lacks is left out of the headline, so readers must allow for its absence.
    if (basic.contains(key)) headline[key] = basic[key];
  }
  // The first close is the starting guess and the fallback; open times of zero or less are
  // skipped. With a first close of 1000 and opens 0, 700 and 900 the result is 700.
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

// The rating, the diagnostics and the cost sensitivity stand before it in the files of their
// computations.
KOVRA_ANALYSIS_ROWS_AT(strategy, strategy, 4) {
  return {{"strategy.profile", methods::over_selection(strategy_profile), linear_bench()}};
}

}  // namespace kovra::engine::analysis
