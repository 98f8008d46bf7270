// The coaching methods the compute core answers under a name of its own: the stop-loss cap curve
// is the core's "coach.sl_curve". The other coaching methods keep the core's names and are rows of
// the compute group.
#include "methods/method_groups.hpp"
#include "methods/through_core.hpp"

namespace kovra::engine::methods {

MethodRows coach_method_rows() {
  return {{"coach.simulate_sl_curve", through_core("coach.simulate_sl_curve")}};
}

}  // namespace kovra::engine::methods
