// The typed requests of "position_sizing.simulate" and "position_sizing.compare_all": the
// per-trade series as columns, for callers that hold them in memory.
#pragma once

#include <cstddef>
#include <nlohmann/json.hpp>
#include <optional>
#include <span>
#include <string>

#include "kovra/error.hpp"

namespace kovra::compute::position_sizing {

// The most trades one typed call replays. Every model is linear in the trades but optimal_f
// evaluates 99 fractions over all of them, so the count bounds the work of a call.
inline constexpr std::size_t kMaxTypedTrades = 5000000;

// Each member holds what the JSON member of the same name would carry; an absent member is an
// empty optional. NaN stands where the JSON form sends null. The columns are read in place.
struct Request {
  std::span<const double> profit_net;
  std::optional<std::span<const double>> lots;
  std::optional<std::span<const double>> pip_value_per_lot;
  std::optional<std::span<const double>> risk_per_lot;
  std::optional<nlohmann::json> stop_risk_coverage;  // null counts as absent
  double initial_balance = 10000.0;
  // Read by simulate only.
  std::string model = "fixed_lots";
  nlohmann::json params = nlohmann::json::object();
};

// The checks and the computation of each method: the same errors and the same result as the
// method given these values as JSON parameters, except that up to kMaxTypedTrades trades are
// taken in place of the JSON form's 250000.
JsonResult simulate(const Request& request);
JsonResult compare_all(const Request& request);

}  // namespace kovra::compute::position_sizing
