// The typed request of "sessions.compute", for callers that hold the series in memory.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "kovra/error.hpp"
#include "kovra/int_column.hpp"

namespace kovra::compute::sessions {

// The entry sessions the result reports, in its order; kOther is any other label, counted in none.
enum class Session : std::uint8_t { kAsia, kLondon, kOverlapLonNy, kNy, kOffHours, kOther };

// The session a label names: "asia", "london", "overlap_lon_ny", "ny", "off_hours", else kOther.
Session session_of(std::string_view label);

// Each member holds what the JSON member of the same name would carry, the sessions as codes.
// The columns are read in place, never copied, and have no limit on their length.
struct Request {
  std::span<const double> profit_net;
  IntColumn weekday;  // 0 = Monday
  IntColumn hour;
  std::optional<std::span<const Session>> entry_session;
};

// The checks and the computation of "sessions.compute": the same errors and the same result as
// the method given these values as JSON parameters, except that the 250000-item limit of the
// JSON form does not apply.
JsonResult compute(const Request& request);

}  // namespace kovra::compute::sessions
