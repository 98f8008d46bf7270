// The typed request of "sessions.compute", for callers that hold the series in memory.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "kovra/error.hpp"

namespace kovra::compute::sessions {

// Each member holds what the JSON member of the same name would carry.
struct Request {
  std::vector<double> profit_net;
  std::vector<std::int64_t> weekday;  // 0 = Monday
  std::vector<std::int64_t> hour;
  std::optional<std::vector<std::string>> entry_session;
};

// The checks and the computation of "sessions.compute": the same errors and the same result as
// the method given these values as JSON parameters.
JsonResult compute(const Request& request);

}  // namespace kovra::compute::sessions
