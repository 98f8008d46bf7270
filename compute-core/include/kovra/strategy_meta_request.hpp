// The typed request of "strategy_meta.pbo", for callers that hold the profits in memory.
#pragma once

#include <cstdint>
#include <span>

#include "kovra/error.hpp"

namespace kovra::compute::strategy_meta {

// The profits are read in place, with the JSON form's element checks, of any count (the JSON form
// bounds its array at 250,000 trades).
struct PboRequest {
  std::span<const double> profit_net;
  std::int64_t n_partitions = 8;
};

// The request with the settings read from the method's JSON parameters, with the method's checks
// and messages (the columns' own checks first, as the method makes them). A key that is absent
// leaves its member as it is, so a request made with the defaults reads exactly as the method.
Result<PboRequest> with_options(PboRequest request, const nlohmann::json& params);

JsonResult pbo(const PboRequest& request);

}  // namespace kovra::compute::strategy_meta
