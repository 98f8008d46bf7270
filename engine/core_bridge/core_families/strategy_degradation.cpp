// The degradation warning over a selection, typed from the frame or as JSON series.
#include "core_bridge/core_family_parts.hpp"
#include "core_bridge/core_requests.hpp"

namespace kovra::engine::analysis {

namespace {

using namespace compute;

void series(Json& p, std::string_view, const AnalysisData& d, const Json&) {
  p["profit_net"] = profit_series(d);
}

Outcome run(std::string_view, const AnalysisData& d, const Json&, const Json& settings) {
  auto request = strategy_degradation::with_options(degradation_request(d), settings);
  if (!request) return JsonResult(std::move(request).take_error());
  return strategy_degradation::warning(*request);
}

}  // namespace

KOVRA_CORE_FAMILY_ROWS(strategy_degradation, {"strategy_degradation.warning", series, run})

}  // namespace kovra::engine::analysis
