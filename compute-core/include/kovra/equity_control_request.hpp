// The typed request of "equity_control.simulate": the trade results and their days and months
// as columns, and the rules to replay.
#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "kovra/error.hpp"

namespace kovra::compute::equity_control {

// Bounds on the work of one call, on either road. Every recognised rule is replayed alone and
// once more with the others; the moving-average and volatility rules look back over a window
// of trades at every trade, and the volatility rule over all trades before it.
inline constexpr std::size_t kMaxRules = 100;
inline constexpr std::uint64_t kMaxWindowWork = 100000000;       // windows × trades
inline constexpr std::uint64_t kMaxVolatilityWork = 2000000000;  // exact look-backs

// Each member holds what the JSON member of the same name would carry. NaN stands where the
// JSON form sends null. `rules` absent: the default rules; a value that is not an array: none.
struct Request {
  std::span<const double> profit_net;
  double initial_balance = 10000.0;
  std::span<const std::int64_t> close_day;
  double elapsed_years = 0.0;
  std::span<const std::string> close_month;
  std::optional<nlohmann::json> rules;
};

// The computation of "equity_control.simulate": the same result as the method given these
// values as JSON parameters, and the same errors for work beyond the bounds above.
JsonResult simulate(const Request& request);

// The size multiplier per trade (1 full size, 0 skipped, between reduced) under the recognised
// rule objects of `rules`, each decided from the trades before it only: the replay that
// `simulate` runs for its combined variant. None when the volatility rule's exact look-backs
// would exceed their bound.
std::optional<std::vector<double>> rule_multipliers(std::span<const double> profit_net,
                                                    double initial_balance,
                                                    const nlohmann::json& rules);

}  // namespace kovra::compute::equity_control
