// The typed request of "rolling.compute", for callers that hold the trades in memory.
#pragma once

#include <cstdint>
#include <span>

#include "kovra/error.hpp"

namespace kovra::compute::rolling {

// The columns are read in place, of any length (the JSON form bounds only its arrays). The
// close times are Unix seconds, written as the JSON form's "times" texts where a point names one.
struct Request {
  std::span<const double> profit_net;
  std::span<const std::int64_t> close_time;
  std::int64_t window = 50;
};

// The request with "window" read from the method's JSON parameters, with the method's checks and
// messages (the columns' own checks first). An absent key leaves the member as it is.
Result<Request> with_options(Request request, const nlohmann::json& params);

JsonResult compute(const Request& request);

}  // namespace kovra::compute::rolling
