// The typed request of "whatif.run": the trade attributes the transforms test, as columns.
#pragma once

#include <cstddef>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "kovra/error.hpp"

namespace kovra::compute::whatif {

// Bounds on the work of one call, on either road: the transforms are outside input, and each
// one (and each rule of a composite one) is a pass over every trade.
inline constexpr std::size_t kMaxTransforms = 1000;
inline constexpr std::size_t kMaxRules = 1000;
inline constexpr std::size_t kMaxFilterValues = 10000;
inline constexpr std::uint64_t kMaxPasses = 50000000;  // passes × trades
// The longest per-trade series, as the other simulations bound theirs.
inline constexpr std::size_t kMaxTrades = 1000000;

// Each member holds what the JSON member of the same name would carry; an absent column is an
// empty optional (the method's per-trade default applies). Sides are taken as given and
// lower-cased by the core. The columns are read in place, at most kMaxTrades long.
struct Request {
  std::span<const double> profit_net;
  std::optional<std::span<const std::int64_t>> open_hour;
  std::optional<std::span<const std::int64_t>> close_weekday;
  std::optional<std::span<const std::int64_t>> close_month;
  std::optional<std::span<const std::string>> side;
  double initial_balance = 10000.0;
  nlohmann::json transforms = nlohmann::json::array();
};

// The computation of "whatif.run": the same result as the method given these values as JSON
// parameters, and the same errors for work beyond the bounds above.
JsonResult run(const Request& request);

// The same scenarios, each record also telling how it came about: `rule_effects`, what each rule
// of a composite scenario did, and `affected_trades`, the trades it removed or rewrote with the
// largest change first (by their index in the input order). The what-if task shows these.
// Each scenario record also carries `curve_trades`: for every point of its `equity_curve`, the
// input index of the last trade that point includes (null for the starting balance), so that a
// caller holding the trades can put the curve on their closing times.
JsonResult run_explained(const Request& request);

// How many trades each point of an equity curve over `trades` trades includes, in order: the
// curve keeps every point up to 500 trades and thins longer ones to about 500 evenly.
std::vector<std::size_t> curve_trade_counts(std::size_t trades);

}  // namespace kovra::compute::whatif
