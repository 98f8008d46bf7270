// The compounding projection over a selection, typed from the frame or as JSON series.
#include "analysis/portfolio_requests.hpp"
#include "core_bridge/core_family_parts.hpp"

namespace kovra::engine::analysis {

namespace {

using namespace compute;

void series(Json& p, std::string_view, const AnalysisData& d, const Json&) {
  add_compounding_series(p, d);
}

Outcome run(std::string_view, const AnalysisData& d, const Json& caller, const Json&) {
  if (sends_any(caller, {"lots", "close_times"})) return std::nullopt;
  return compounding::compute(compounding_request(d, caller));
}

}  // namespace

KOVRA_CORE_FAMILY_ROWS(compounding, {"compounding.compute", series, run})

}  // namespace kovra::engine::analysis
