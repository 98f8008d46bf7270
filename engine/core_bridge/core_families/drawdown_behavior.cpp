// The drawdown behaviour over a selection, typed from the frame or as JSON series.
#include <kovra/drawdown_behavior_request.hpp>

#include "core_bridge/core_family_parts.hpp"
#include "core_bridge/core_trade_columns.hpp"

namespace kovra::engine::analysis {

namespace {

using namespace compute;

void series(Json& p, std::string_view, const AnalysisData& d, const Json&) {
  const store::TradeFrame& f = d.frame();
  p["profit_net"] = profit_series(d);
  p["lots"] = lots_series(d);
  p["duration_sec"] = json_list<double>(holding_seconds(f));
}

Outcome run(std::string_view, const AnalysisData& d, const Json& caller, const Json& settings) {
  // Stricter than a list of refused columns: a key beyond the selection itself ends the typed run.
  // A caller with just "filter" passes, one with "filter" and "lots" gets nullopt.
  if (!selection_only(caller)) return std::nullopt;
  const store::TradeFrame& f = d.frame();
  // The request takes the same three columns that series writes, durations from holding_seconds
  // included, so both roads describe the same trades. Settings are laid over them last.
  return drawdown_behavior::compute(drawdown_behavior::with_options(
      {.profit_net = f.profit_net, .lots = f.lots, .duration_sec = holding_seconds(f)}, settings));
}

}  // namespace

KOVRA_CORE_FAMILY_ROWS(drawdown_behavior, {"drawdown_behavior.compute", series, run})

}  // namespace kovra::engine::analysis
