// Position sizing and risk of ruin over the selection: the selection's trades replayed by the
// compute core under the caller's sizing model, every model side by side, and the ruin odds by
// formula and by Monte Carlo. The core checks the model, its parameters and every bound.
#include "core_bridge/through_core.hpp"
#include "methods/method_groups.hpp"

namespace kovra::engine::methods {

MethodRows ps_method_rows() {
  return {
      {"ps.simulate", through_core("ps.simulate")},
      {"ps.compare_all", through_core("ps.compare_all")},
      {"ps.risk_of_ruin", through_core("ps.risk_of_ruin")},
  };
}

}  // namespace kovra::engine::methods
