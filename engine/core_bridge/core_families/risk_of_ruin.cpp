// The risk of ruin over a selection, typed from the frame or as JSON series.
#include "core_bridge/core_family_parts.hpp"
#include "core_bridge/core_requests.hpp"

namespace kovra::engine::analysis {

namespace {

using namespace compute;

void series(Json& p, std::string_view, const AnalysisData& d, const Json&) {
  p["profit_net"] = profit_series(d);
  p["r_multiple"] = r_multiple_series(d);
}

Outcome run(std::string_view, const AnalysisData& d, const Json&, const Json& settings) {
  if (settings.contains("r_multiple")) return std::nullopt;
  return with_settings(
      risk_of_ruin_request(d),
      [](auto r, const Json& s) { return risk_of_ruin::with_options(std::move(r), s); }, settings,
      [](const auto& r) { return risk_of_ruin::compute(r); });
}

}  // namespace

KOVRA_CORE_FAMILY_ROWS(risk_of_ruin, {"risk_of_ruin.compute_ror_full", series, run})

}  // namespace kovra::engine::analysis
