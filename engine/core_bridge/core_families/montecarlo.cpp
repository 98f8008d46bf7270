// The Monte Carlo run over a selection, typed from the frame or as JSON series.
#include "core_bridge/core_family_parts.hpp"
#include "core_bridge/core_requests.hpp"

namespace kovra::engine::analysis {

namespace {

using namespace compute;

void series(Json& p, std::string_view, const AnalysisData& d, const Json&) {
  p["profits"] = profit_series(d);
}

Outcome run(std::string_view, const AnalysisData& d, const Json&, const Json& settings) {
  return montecarlo::run(montecarlo::with_options(montecarlo_request(d), settings));
}

}  // namespace

KOVRA_CORE_FAMILY_ROWS(montecarlo, {"montecarlo.run_montecarlo", series, run})

}  // namespace kovra::engine::analysis
