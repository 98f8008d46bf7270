// The "mfe_mae.*" methods over a selection: the full report typed, the other views as JSON.
#include "analysis/excursions.hpp"
#include "core_bridge/core_family_parts.hpp"
#include "core_bridge/core_requests.hpp"

namespace kovra::engine::analysis {

namespace {

void series(Json& p, std::string_view, const AnalysisData& d, const Json&) {
  ExcursionSeries s = excursion_series(d);
  p["mfe_pips"] = std::move(s.mfe);
  p["mae_pips"] = std::move(s.mae);
  p["pips"] = std::move(s.pips);
  p["sl_pips"] = std::move(s.sl);
}

}  // namespace

KOVRA_CORE_FAMILY_ROWS(mfe_mae,
                       {"mfe_mae.full", series,
                        (selection_run<&compute::mfe_mae::compute_full, &excursion_request>)},
                       {"mfe_mae.", series})

}  // namespace kovra::engine::analysis
