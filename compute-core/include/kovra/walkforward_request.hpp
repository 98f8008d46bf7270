// The typed request of "robustness.walk_forward_plus", for callers that hold the trade columns
// in memory.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "kovra/error.hpp"

namespace kovra::compute::walkforward {

// Each member holds what the JSON member of the same name would carry; an empty optional stands
// for an absent (or null) `close_time_iso`. The columns are read in place, with the JSON form's
// element checks, of any count (the JSON form bounds its arrays at 250,000 trades): the work is
// at most n_segments (100 at most) visits of every trade, in the anchored mode.
struct Request {
  std::span<const double> profit_net;
  std::optional<std::span<const std::string>> close_time_iso;
  // The close times as Unix seconds, read when `close_time_iso` is absent: only the segments'
  // bounds are then written out as texts (as the UTC text "YYYY-MM-DDTHH:MM:SSZ"), not n of them.
  std::optional<std::span<const std::int64_t>> close_time_unix;
  std::string mode = "rolling";
  std::int64_t n_segments = 6;
  double is_ratio = 0.7;
  double initial_balance = 10000.0;
};

// The request with the settings read from the method's JSON parameters, with the method's checks
// and messages (the columns' own checks first, as the method makes them). A key that is absent
// leaves its member as it is, so a request made with the defaults reads exactly as the method.
Result<Request> with_options(Request request, const nlohmann::json& params);

JsonResult walk_forward_plus(const Request& request);

}  // namespace kovra::compute::walkforward
