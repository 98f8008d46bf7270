// The typed request of "mfe_mae.full", for callers that hold the excursions in memory.
#pragma once

#include <span>

#include "kovra/error.hpp"

namespace kovra::compute::mfe_mae {

// Each member holds what the JSON member of the same name would carry, in pips; an absent list is
// empty. The columns are read in place, never copied, and have no limit on their length.
struct Request {
  std::span<const double> mfe_pips;
  std::span<const double> mae_pips;
  std::span<const double> pips;
  std::span<const double> sl_pips;
};

// The checks and the computation of "mfe_mae.full": the same errors and the same result as the
// method given these values as JSON parameters, except that the 1000000-item limit of the JSON
// form does not apply.
JsonResult compute_full(const Request& request);

}  // namespace kovra::compute::mfe_mae
