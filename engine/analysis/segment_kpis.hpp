// The standard figures of a run of consecutive trades (a segment of the history, a sector, a
// whole selection) over a closed-trade balance that starts at a given capital.
#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <span>
#include <vector>

#include "store/trade_frame.hpp"

namespace kovra::engine::analysis {

// Annualised Sharpe ratio of day returns: mean over sample standard deviation, times √252;
// nullopt with fewer than two days or no spread.
std::optional<double> annualised_sharpe(std::span<const double> day_returns);

// Largest fall of the balance below its running peak (the start included), as a fraction of the
// peak (1 once the balance is at or below zero); `pnl` in order, the balance starting at
// `start_balance`. None when the balance never had a positive peak to fall from.
std::optional<double> max_drawdown_fraction(std::span<const double> pnl, double start_balance);

// {n_trades, net_profit, win_rate (fraction of trades with a positive net result, null without
// trades), sharpe (UTC calendar-day returns, days without closes counted as 0, a day from a
// balance at or below zero as 0, √252; null when not defined), profit_factor (gross profit /
// gross loss, null without a loss), max_dd_pct (percent), expectancy (net profit per trade, null
// without trades)} of the frame's rows [begin, end), the balance starting at `start_balance`.
// A null sharpe over days from a balance at or below zero has `sharpe_reason`, and a balance that
// never rose above zero leaves max_dd_pct null with `max_dd_pct_reason`, both
// compute::kEquityAtOrBelowZero.
nlohmann::json segment_kpis(const store::TradeFrame& frame, std::size_t begin, std::size_t end,
                            double start_balance);

}  // namespace kovra::engine::analysis
