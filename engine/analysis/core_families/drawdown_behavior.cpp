/*
 * Writes the net profit, lots and holding time of the trades as the JSON series of its one method.
 */
#include "analysis/core_family_parts.hpp"
#include "analysis/core_trade_columns.hpp"

namespace kovra::engine::analysis {

namespace {

void series(Json& p, std::string_view, const AnalysisData& d, const Json&) {
  const store::TradeFrame& f = d.frame();
  p["profit_net"] = profit_series(d);
  p["lots"] = lots_series(d);
  p["duration_sec"] = json_list<double>(holding_seconds(f));
}

}  // namespace

// The null typed run leaves this method to the JSON road.
KOVRA_CORE_FAMILY_ROWS(drawdown_behavior,
                       {"drawdown_behavior.compute", series, nullptr, "strategy.drawdown_behavior"})

}  // namespace kovra::engine::analysis
