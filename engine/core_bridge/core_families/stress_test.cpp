// The stress test over a selection, typed from the frame or as JSON series.
#include "core_bridge/core_family_parts.hpp"
#include "core_bridge/core_requests.hpp"

namespace kovra::engine::analysis {

namespace {

using namespace compute;

void series(Json& p, std::string_view, const AnalysisData& d, const Json&) {
  p["profit_net"] = profit_series(d);
  p["lots"] = lots_series(d);
}

Outcome run(std::string_view, const AnalysisData& d, const Json&, const Json& settings) {
  if (settings.contains("lots")) return std::nullopt;
  auto request = stress_test::with_options(stress_test_request(d), settings);
  if (!request) return JsonResult(std::move(request).take_error());
  return stress_test::run(*request);
}

}  // namespace

KOVRA_CORE_FAMILY_ROWS(stress_test, {"stress_test.run", series, run})

}  // namespace kovra::engine::analysis
