// The scenario library of the stress replays, as the compute core holds it. The six stress
// analyses keep the core's names and are rows of the compute group.
#include <kovra/stress_scenarios_request.hpp>

#include "analysis/analysis_rows.hpp"

namespace kovra::engine::analysis {

namespace {

Result<Json> scenario_list(MethodContext&, const Json&) {
  Json scenarios = compute::stress_scenarios::scenario_library();
  const std::size_t count = scenarios.size();
  return Json{{"scenarios", std::move(scenarios)}, {"count", count}};
}

}  // namespace

KOVRA_ANALYSIS_ROWS(stress_scenarios) {
  return {{"stress_scenarios.list", scenario_list, capped_bench(), Lane::Inline}};
}

}  // namespace kovra::engine::analysis
