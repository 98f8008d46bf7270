// The typed request of the monthly methods ("monthly_returns.compute" and its kin), for callers
// that hold the series in memory.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "kovra/error.hpp"

namespace kovra::compute::monthly {

// Each member holds what the JSON member of the same name would carry; an absent list is empty.
struct Request {
  std::vector<double> profit_net;
  std::vector<std::int64_t> year;
  std::vector<std::int64_t> month;
  std::vector<std::string> month_period;  // "YYYY-MM" of year and month
  std::vector<std::string> week_period;   // "YYYY-MM-DD/YYYY-MM-DD"
  double initial_balance = 10000;
  std::int64_t max_lag = 3;
};

// The checks and the computation of "monthly_returns.compute": the same errors and the same
// result as the method given these values as JSON parameters.
JsonResult compute_returns(const Request& request);

}  // namespace kovra::compute::monthly
