/*
 * Writes net profits and close time texts as the JSON series behind the rolling win rate.
 */
#include "analysis/core_family_parts.hpp"
#include "analysis/core_trade_columns.hpp"

namespace kovra::engine::analysis {

namespace {

void series(Json& p, std::string_view, const AnalysisData& d, const Json&) {
  p["profit_net"] = profit_series(d);
  p["times"] = Json(close_time_texts(d.frame()));
}

}  // namespace

// No typed run, hence the null.
KOVRA_CORE_FAMILY_ROWS(rolling, {"rolling.compute", series, nullptr, "strategy.rolling_win_rate"})

}  // namespace kovra::engine::analysis
