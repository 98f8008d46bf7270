// The rolling views over a selection, typed from the frame or as JSON series.
#include <kovra/rolling_request.hpp>

#include "core_bridge/core_family_parts.hpp"
#include "core_bridge/core_trade_columns.hpp"

namespace kovra::engine::analysis {

namespace {

using namespace compute;

void series(Json& p, std::string_view, const AnalysisData& d, const Json&) {
  p["profit_net"] = profit_series(d);
  p["times"] = Json(close_time_texts(d.frame()));
}

// On the frame's columns: the close times are written only at the points listed.
Outcome run(std::string_view, const AnalysisData& d, const Json& caller, const Json& settings) {
  if (!selection_only(caller, {"window"})) return std::nullopt;
  const store::TradeFrame& f = d.frame();
  auto request =
      rolling::with_options({.profit_net = f.profit_net, .close_time = f.close_time}, settings);
  if (!request) return JsonResult(std::move(request).take_error());
  return rolling::compute(*request);
}

}  // namespace

KOVRA_CORE_FAMILY_ROWS(rolling, {"rolling.compute", series, run})

}  // namespace kovra::engine::analysis
