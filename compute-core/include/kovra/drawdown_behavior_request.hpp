// The typed request of "drawdown_behavior.compute", for callers that hold the trades in memory.
#pragma once

#include <optional>
#include <span>

#include "kovra/error.hpp"

namespace kovra::compute::drawdown_behavior {

// The columns are read in place, of any length; a column that is absent counts as zeros in its
// averages, as in the JSON form.
struct Request {
  std::span<const double> profit_net;
  std::optional<std::span<const double>> lots;
  std::optional<std::span<const double>> duration_sec;
  double initial_balance = 10000;
};

// The request with "initial_balance" read from the method's JSON parameters as the method reads
// it (a value that is not a number leaves the member as it is).
Request with_options(Request request, const nlohmann::json& params);

JsonResult compute(const Request& request);

}  // namespace kovra::compute::drawdown_behavior
