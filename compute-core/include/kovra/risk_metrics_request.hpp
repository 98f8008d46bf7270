// The typed request of "risk_metrics.compute", for callers that hold the series in memory.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "kovra/error.hpp"

namespace kovra::compute::risk_metrics {

// Each member holds what the JSON member of the same name would carry; the series are not
// copied and have no limit on their length. An absent optional is an absent (or null) member.
struct Request {
  std::span<const double> profit_net;
  double initial_balance = 10000;
  std::optional<std::span<const double>> r_multiple;      // NaN: no figure for the trade
  std::optional<std::span<const std::int64_t>> close_ns;  // Unix time in nanoseconds
  std::span<const double> daily_returns;
  double elapsed_years = 0;
  double risk_free_rate = 0;
};

// The checks and the computation of "risk_metrics.compute": the same errors and the same result
// as the method given these values as JSON parameters.
JsonResult compute(const Request& request);
// The same checks, and only the "sqn" and "z_score" members of the result: for callers that
// weigh the trade sequence alone, without the groups that walk the balance many times.
JsonResult compute_sequence(const Request& request);

}  // namespace kovra::compute::risk_metrics
