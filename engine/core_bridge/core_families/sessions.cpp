// The session statistics over a selection, typed from the frame or as JSON series.
#include "common/time_text.hpp"
#include "core_bridge/core_family_parts.hpp"
#include "core_bridge/core_requests.hpp"
#include "frame/instrument.hpp"

namespace kovra::engine::analysis {

namespace {

using namespace compute;

void series(Json& p, std::string_view, const AnalysisData& d, const Json&) {
  const store::TradeFrame& f = d.frame();
  p["profit_net"] = profit_series(d);
  p["weekday"] = per_trade(d, [&f](std::size_t i) { return weekday_monday0(f.open_time[i]); });
  p["hour"] = per_trade(d, [&f](std::size_t i) { return hour_of_day(f.open_time[i]); });
  p["entry_session"] = per_trade(d, [&f](std::size_t i) { return market_session(f.open_time[i]); });
}

}  // namespace

KOVRA_CORE_FAMILY_ROWS(sessions, {"sessions.compute", series,
                                  (selection_run<&sessions::compute, &sessions_request>)})

}  // namespace kovra::engine::analysis
