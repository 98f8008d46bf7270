// Position sizing and risk of ruin over the selection: the selection's trades replayed by the
// compute core under the caller's sizing model, every model side by side, and the ruin odds by
// formula and by Monte Carlo. The core checks the model, its parameters and every bound.
#include "analysis/analysis_rows.hpp"
#include "core_bridge/through_core.hpp"

namespace kovra::engine::analysis {

KOVRA_ANALYSIS_ROWS(position_sizing) {
  return {
      {"ps.simulate", methods::through_core("ps.simulate")},
      {"ps.compare_all", methods::through_core("ps.compare_all")},
      {"ps.risk_of_ruin", methods::through_core("ps.risk_of_ruin")},
  };
}

}  // namespace kovra::engine::analysis
