// Position sizing and risk of ruin over the selection: the selection's trades replayed by the
// compute core under the caller's sizing model, every model side by side, and the ruin odds by
// formula and by Monte Carlo. The core checks the model, its parameters and every bound.
#include "analysis/analysis_rows.hpp"
#include "core_bridge/through_core.hpp"

namespace kovra::engine::analysis {

KOVRA_ANALYSIS_ROWS(position_sizing) {
  return {
      {"ps.simulate", methods::through_core("ps.simulate"),
       linear_bench(R"({"model": "fixed_fractional", "params": null})")},
      {"ps.compare_all", methods::through_core("ps.compare_all"), linear_bench()},
      {"ps.risk_of_ruin", methods::through_core("ps.risk_of_ruin"),
       capped_bench(
           R"({"target_balance": null, "risk_pct": 2.0, "n_simulations": 10000, "horizon": null, "ruin_floor_pct": 50.0})")},
  };
}

}  // namespace kovra::engine::analysis
