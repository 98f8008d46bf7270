// The typed request of "compounding.compute": one account's trade results, optionally with their
// lot sizes and close times, replayed as traded and compounded.
#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <span>
#include <string>

#include "kovra/error.hpp"

namespace kovra::compute::compounding {

// Each member holds what the JSON member of the same name would carry once read: NaN stands
// where the JSON form sends null, and the defaults are those of an absent member. The columns
// are read in place and have no limit of their own.
struct Request {
  std::span<const double> profit_net;
  // Absent: every trade is compounded in proportion to the equity. Present: one lot size per
  // trade (entries past the last trade are ignored; a shorter list is refused).
  std::optional<std::span<const double>> lots;
  // Labels of the curve points; trades past the end of the list get "".
  std::span<const std::string> close_times;
  double risk_pct = 2.0;
  // As given; the replay floors it at 1.
  double initial_balance = 10000.0;
};

// The request with "risk_pct" and "initial_balance" read from `settings` as the method reads
// its parameters (a member absent or not numeric keeps the default).
Request with_settings(Request request, const nlohmann::json& settings);

// The computation of "compounding.compute": the same result as the method given these values as
// JSON parameters, and the same error for a lot list shorter than the trades.
JsonResult compute(const Request& request);

}  // namespace kovra::compute::compounding
