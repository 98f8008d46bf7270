// The typed request of "monthly_returns.compute", for callers that hold the series in memory.
#pragma once

#include <cstdint>
#include <span>

#include "kovra/error.hpp"

namespace kovra::compute::monthly {

// Each member holds what the JSON member of the same name would carry; an absent list is empty.
// The columns are read in place, never copied, and have no limit on their length. The period
// labels of the JSON form follow from year and month and are not needed here.
struct Request {
  std::span<const double> profit_net;
  std::span<const std::int64_t> year;
  std::span<const std::int64_t> month;
  double initial_balance = 10000;
  std::int64_t max_lag = 3;
};

// The checks and the computation of "monthly_returns.compute": the same errors and the same
// result as the method given these values as JSON parameters, except that the 250000-item limit
// of the JSON form does not apply.
JsonResult compute_returns(const Request& request);

}  // namespace kovra::compute::monthly
