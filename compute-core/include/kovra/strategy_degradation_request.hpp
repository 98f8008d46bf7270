// The typed request of "strategy_degradation.warning", for callers that hold the profits in
// memory.
#pragma once

#include <cstdint>
#include <span>

#include "kovra/error.hpp"

namespace kovra::compute::strategy_degradation {

// The profits are read in place, with the JSON form's checks except the element count.
struct Request {
  std::span<const double> profit_net;
  double initial_balance = 10000.0;
  std::uint64_t window_trades = 30;
  std::uint64_t recent_windows = 3;
};

// The request with the settings read from the method's JSON parameters, with the method's checks
// and messages (the profits' own checks first, as the method makes them). A key that is absent
// leaves its member as it is, so a request made with the defaults reads exactly as the method.
// No setting is read for a call without trades, as the method reads none.
Result<Request> with_options(Request request, const nlohmann::json& params);

JsonResult warning(const Request& request);

}  // namespace kovra::compute::strategy_degradation
