// The typed request of "risk_of_ruin.compute_ror_full", for callers that hold the trades in memory.
#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <span>

#include "kovra/error.hpp"

namespace kovra::compute::risk_of_ruin {

// Each member holds what the JSON member of the same name would carry once read as a number;
// NaN stands where the JSON form sends null inside a list. The lists are not copied. The bounds
// are checked as the JSON method checks them, with the same messages.
struct Request {
  std::span<const double> profit_net;
  std::optional<std::span<const double>> r_multiple;
  std::optional<double> target_balance;
  std::optional<std::int64_t> horizon;
  std::int64_t n_simulations = 10000;
  double initial_balance = 10000.0;
  double risk_pct = 2.0;
  double ruin_floor_pct = 1.0;
};

// The request with every member but the two lists read from the method's JSON parameters, with
// the method's checks and messages (the lists' own checks first, as the method makes them).
Result<Request> with_options(Request request, const nlohmann::json& params);

JsonResult compute(const Request& request);

}  // namespace kovra::compute::risk_of_ruin
