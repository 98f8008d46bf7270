// The risk metrics over a selection, typed from the frame or as JSON series.
#include "core_bridge/core_family_parts.hpp"
#include "core_bridge/core_requests.hpp"
#include "frame/trade_series.hpp"

namespace kovra::engine::analysis {

namespace {

using namespace compute;

void series(Json& p, std::string_view, const AnalysisData& d, const Json&) {
  const store::TradeFrame& f = d.frame();
  p["profit_net"] = profit_series(d);
  p["r_multiple"] = r_multiple_series(d);
  // Whole seconds become nanoseconds in 64-bit arithmetic: 1700000000 turns into
  // 1700000000000000000. The product fits for times up to about 9.2 billion seconds.
  p["close_ns"] = per_trade(d, [&f](std::size_t i) { return f.close_time[i] * 1000000000LL; });
  const DailyPnl daily = daily_pnl(f);
  Json returns = Json::array();
  // These returns follow the daily totals and the starting balance, not the trades, so their count
  // need not match profit_net.
  for (double r : daily_returns(daily, d.initial_balance)) returns.push_back(r);
  p["daily_returns"] = std::move(returns);
  p["elapsed_years"] = elapsed_years(f);
}

}  // namespace

// The parentheses around selection_run are needed: the preprocessor does not see angle brackets as
// grouping and would split the macro argument at the comma.
KOVRA_CORE_FAMILY_ROWS(risk_metrics, {"risk_metrics.compute", series,
                                      (selection_run<&risk_metrics::compute, &risk_request>)})

}  // namespace kovra::engine::analysis
