// The five tests of the robustness suite: two seeded resampling tests and three fixed changes of
// every trade, each reported against the metric set of the unchanged series.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "robustness/trade_metrics.hpp"

namespace kovra::compute::robustness {

using OptionalColumn = std::optional<std::span<const double>>;
// The hours of the day (UTC) an iteration of the blackout test leaves out.
using HourSet = std::array<bool, 24>;

// Both random tests draw the numbers a generator drawing in iteration order gives, and evaluate
// on the pool.
Json test_skip_random_trades(std::span<const double> pnl, double skip_pct,
                             std::int64_t n_iterations, double balance);
// The blocked hours of every iteration of the blackout test, in iteration order.
std::vector<HourSet> draw_session_blackouts(std::int64_t blackout_hours, std::int64_t n_iterations);
Json test_random_session_blackout(std::span<const double> pnl,
                                  std::optional<std::span<const std::int64_t>> hours,
                                  std::span<const HourSet> blackouts, std::int64_t blackout_hours,
                                  std::int64_t n_iterations, double balance);
Json test_slippage_added(std::span<const double> pnl, OptionalColumn lots,
                         OptionalColumn pip_value_per_lot, const std::string& pip_value_source,
                         std::int64_t pip_value_derived_symbols, double slippage_pips,
                         double balance);
Json test_spread_multiplied(std::span<const double> pnl, OptionalColumn commission,
                            double spread_mult, double balance);
Json test_order_reversal(std::span<const double> pnl, double balance);

}  // namespace kovra::compute::robustness
