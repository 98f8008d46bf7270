// Drawdown of the closed-trade balance: the underwater curve and the drawdown periods.
#pragma once

#include <nlohmann/json.hpp>
#include <vector>

#include "store/trade_frame.hpp"
#include "store/trade_record.hpp"

namespace kovra::engine::analysis {

// Every period, for callers that page through them all.
inline constexpr std::size_t kAllPeriods = static_cast<std::size_t>(-1);

// Members max_drawdown_abs, max_drawdown_pct, avg_drawdown_pct, longest_drawdown_days,
// current_drawdown_pct, drawdown_count (every period), underwater [{time, drawdown_pct <= 0}]
// and drawdowns: the deepest `max_periods` periods, deepest first. The summary figures are
// always over every period.
nlohmann::json drawdown_analysis(const std::vector<store::TradeRecord>& trades,
                                 double initial_balance, std::size_t max_points = 5000,
                                 std::size_t max_periods = kAllPeriods);
nlohmann::json drawdown_analysis(const store::TradeFrame& trades, double initial_balance,
                                 std::size_t max_points = 5000,
                                 std::size_t max_periods = kAllPeriods);

}  // namespace kovra::engine::analysis
