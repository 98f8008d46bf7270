// The typed request of "robustness.run_suite", for callers that hold the trade columns in
// memory.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "kovra/error.hpp"

namespace kovra::compute::robustness {

// Each member holds what the JSON member of the same name would carry (NaN where the JSON form
// sends null); an empty optional stands for an absent key. The columns are read in place.
struct SuiteRequest {
  std::span<const double> profit_net;
  double initial_balance = 10000.0;
  double skip_pct = 0.1;
  double slippage_pips = 1.0;
  double spread_mult = 1.5;
  std::int64_t blackout_hours = 4;
  std::int64_t n_iterations = 100;
  std::optional<std::span<const double>> lots, pip_value_per_lot, commission;
  std::string pip_value_source = "rule_estimate";
  std::int64_t pip_value_derived_symbols = 0;
  std::optional<std::span<const std::int64_t>> open_time_hour;
};

// The work limit of the two resampling tests: trades times iterations (a million stored trades at
// the default 100 iterations).
inline constexpr std::uint64_t kMaxTradeVisits = 100000000;

// The checks and the computation of "robustness.run_suite": the same errors and the same result
// as the method given these values as JSON parameters.
JsonResult run_suite(const SuiteRequest& request);

// The request with the scalar settings and the pip-value notes read from the method's JSON
// parameters, with the method's checks and messages in its order (none for a call without
// trades, as the method reads none). A key that is absent leaves its member as it is, so a
// request made with the defaults reads exactly as the method.
Result<SuiteRequest> with_options(SuiteRequest request, const nlohmann::json& params);

}  // namespace kovra::compute::robustness
