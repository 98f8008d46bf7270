// The equity-control simulation over a selection, with the caller's rules, typed or as JSON.
#include "core_bridge/core_family_parts.hpp"
#include "core_bridge/core_requests.hpp"

namespace kovra::engine::analysis {

namespace {

using namespace compute;

void series(Json& p, std::string_view, const AnalysisData& d, const Json&) {
  // Built with an empty caller object, so the columns come from the selection alone and the
  // caller's rules play no part in them.
  const auto r = equity_control_request(d, Json::object());
  p["profit_net"] = json_list(r.request.profit_net);
  p["close_day"] = json_list<std::int64_t>(r.close_day);
  p["close_month"] = json_list<std::string>(r.close_month);
  p["elapsed_years"] = r.request.elapsed_years;
}

Outcome run(std::string_view, const AnalysisData& d, const Json& caller, const Json&) {
  // The day, month and elapsed-time inputs are derived from the frame in the typed request. A
  // caller who supplies one gets nullopt before that request is built.
  if (sends_any(caller, {"close_day", "close_month", "elapsed_years"})) return std::nullopt;
  return equity_control::simulate(equity_control_request(d, caller));
}

}  // namespace

KOVRA_CORE_FAMILY_ROWS(equity_control, {"equity_control.simulate", series, run})

}  // namespace kovra::engine::analysis
