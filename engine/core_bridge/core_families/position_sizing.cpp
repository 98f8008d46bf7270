// The position-sizing simulations over a selection, typed from the frame or as JSON series.
#include "core_bridge/core_family_parts.hpp"
#include "core_bridge/core_requests.hpp"

namespace kovra::engine::analysis {

namespace {

using namespace compute;

// The simulation and scenario methods' series: the columns of their typed requests, written out.
void series(Json& p, std::string_view, const AnalysisData& d, const Json& caller) {
  const auto r = position_sizing_request(d, caller);
  p["profit_net"] = json_list(r.request.profit_net);
  p["lots"] = json_list(*r.request.lots);
  p["pip_value_per_lot"] = json_list(*r.request.pip_value_per_lot);
  p["risk_per_lot"] = json_list(*r.request.risk_per_lot);
  p["stop_risk_coverage"] = *r.request.stop_risk_coverage;
}

Outcome simulate(std::string_view, const AnalysisData& d, const Json& caller, const Json&) {
  if (sends_any(caller, {"lots", "pip_value_per_lot", "risk_per_lot"})) return std::nullopt;
  return position_sizing::simulate(position_sizing_request(d, caller));
}

Outcome compare_all(std::string_view, const AnalysisData& d, const Json& caller, const Json&) {
  if (sends_any(caller, {"lots", "pip_value_per_lot", "risk_per_lot"})) return std::nullopt;
  return position_sizing::compare_all(position_sizing_request(d, caller));
}

}  // namespace

KOVRA_CORE_FAMILY_ROWS(position_sizing, {"position_sizing.simulate", series, simulate},
                       {"position_sizing.compare_all", series, compare_all})

}  // namespace kovra::engine::analysis
