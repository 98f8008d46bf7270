// The typed request of "montecarlo.run_montecarlo", for callers that hold the profits in memory.
#pragma once

#include <cstddef>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <span>
#include <string>

#include "kovra/error.hpp"

namespace kovra::compute::montecarlo {

// Work limits of one call. Beyond them the call fails at once with a clear message, so no call
// runs for minutes or exhausts memory.
inline constexpr std::size_t kMaxProfits = 1000000;
inline constexpr std::int64_t kMaxIterations = 1000000;
// Paths × trades simulated by one call.
inline constexpr std::uint64_t kMaxPathSteps = 100000000;
// Points of all returned curves together.
inline constexpr std::uint64_t kMaxCurveValues = 500000;

// Each member holds what the JSON member of the same name would carry once read: NaN stands
// where the JSON form sends null, and `seed` is the value the JSON reader keeps (0 for anything
// but a non-negative integer literal). The profits are not copied.
struct Request {
  std::span<const double> profits;
  std::optional<double> target_balance;
  std::uint64_t seed = 0;
  std::string mode = "reshuffle";
  std::int64_t iterations = 5000;
  double initial_balance = 10000.0;
  double skip_pct = 0.0;
  std::string sizing_mode = "fixed_lot";
  double risk_pct_per_trade = 2.0;
  double ruin_floor_pct = 50.0;
  std::int64_t max_curves = 1000;
  std::int64_t max_curve_points = 240;
};

// The request with every member but the profits read from the method's JSON parameters, as the
// method reads them (it never fails: unusable values fall back to their defaults).
Request with_options(Request request, const nlohmann::json& params);

// The simulation of "montecarlo.run_montecarlo": the same errors and the same result as the
// method given these values as JSON parameters.
JsonResult run(const Request& request);

}  // namespace kovra::compute::montecarlo
