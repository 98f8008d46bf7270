// A position-sizing replay in which every trade is sized only from trades already closed when it
// opened: Kelly (win rate and payoff of the history), Optimal-f (Vince: the fraction that
// maximises the history's terminal wealth relative) or a fixed fraction, scaled, capped and
// turned into lots through the trade's money risk per lot.
#pragma once

#include <nlohmann/json.hpp>
#include <string>

#include "store/trade_frame.hpp"

namespace kovra::engine::analysis {

struct CausalSizingSettings {
  std::string model = "kelly";     // "kelly", "optimal_f", "fixed_fractional"
  std::string mode = "expanding";  // "expanding" or "rolling" (the last `window` trades)
  double initial_balance = 10000.0;
  std::size_t min_history = 20, window = 100;
  double min_lots = 0.01, max_lots = 1000000.0;
  double max_risk_pct = 5.0, fraction_mult = 0.5, risk_pct = 1.0, fallback_sl_pips = 50.0;
};

// The most per-trade decisions and equity points the answer lists; longer replays keep evenly
// spaced ones (the figures use every trade).
inline constexpr std::size_t kMaxReplayTrace = 2000;

nlohmann::json causal_positioning(const store::TradeFrame& f, const CausalSizingSettings& s);

}  // namespace kovra::engine::analysis
