// The stress-scenario analyses: the historical shock replays over the scenario library, the
// correlation breakdown, the margin-call forecast and the liquidity drought.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "kovra/readers.hpp"
#include "stress_scenarios/stress_inputs.hpp"

namespace kovra::compute::stress_scenarios {

struct StressScenario {
  std::string_view key, name, date;
  std::span<const std::string_view> affected_keywords;
  std::string_view side_for_long, description;
  double shock_pct;
  std::uint64_t duration_days;
};

std::span<const StressScenario> scenario_table();
const StressScenario* find_scenario(std::string_view key);
Json scenario_library();
Json unavailable_result(std::string_view reason);

// The trades a replay shocks: each one's symbol and lots, and the value of one of its lots in the
// account's currency (empty: 100,000 a lot; 0 for a trade with no value, which a replay leaves
// out of the average position).
struct Positions {
  std::span<const std::uint32_t> symbol_id;  // into symbol_names
  std::span<const std::string> symbol_names;
  std::span<const double> lots, lot_value;
};

Json replay_scenario(std::size_t n, const Positions& positions, const StressScenario& scenario,
                     double initial_balance);
Json replay_all_scenarios(std::size_t n, const Positions& positions, double initial_balance);

Json analyze_correlation_breakdown(const std::optional<DailyBySymbol>& symbols,
                                   double initial_balance, double crisis_factor);
Json forecast_margin_call(std::span<const double> pnl, std::span<const double> daily,
                          double initial_balance, double leverage, double level_pct);
Json analyze_liquidity_drought(std::span<const double> pnl, std::span<const double> commission,
                               double spread_multiplier, double slippage_pct);

}  // namespace kovra::compute::stress_scenarios
