// Drawdown of the closed-trade balance: the underwater curve and the drawdown periods.
#pragma once

#include <nlohmann/json.hpp>
#include <vector>

#include "store/trade_frame.hpp"
#include "store/trade_record.hpp"

namespace kovra::engine::analysis {

// Members max_drawdown_abs, max_drawdown_pct, avg_drawdown_pct, longest_drawdown_days,
// current_drawdown_pct, underwater [{time, drawdown_pct <= 0}] and drawdowns (deepest first).
nlohmann::json drawdown_analysis(const std::vector<store::TradeRecord>& trades,
                                 double initial_balance, std::size_t max_points = 5000);
nlohmann::json drawdown_analysis(const store::TradeFrame& trades, double initial_balance,
                                 std::size_t max_points = 5000);

}  // namespace kovra::engine::analysis
