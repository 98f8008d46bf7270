// Position sizing and risk of ruin over the selection: the selection's trades replayed by the
// compute core under the caller's sizing model, every model side by side, and the ruin odds by
// formula and by Monte Carlo. The core checks the model, its parameters and every bound.
#include "analysis/analysis_data.hpp"
#include "methods/core_bridge.hpp"
#include "methods/method_groups.hpp"
#include "methods/over_selection.hpp"

namespace kovra::engine::methods {

namespace {

// The engine method answered by the core method its family names for it.
Handler through_core(std::string_view engine_method) {
  return over_selection([engine_method](const analysis::AnalysisData& data, const Json& p) {
    return run_core_on(engine_method, data, p);
  });
}

}  // namespace

MethodRows position_sizing_method_rows() {
  return {
      {"ps.simulate", through_core("ps.simulate")},
      {"ps.compare_all", through_core("ps.compare_all")},
      {"ps.risk_of_ruin", through_core("ps.risk_of_ruin")},
  };
}

}  // namespace kovra::engine::methods
