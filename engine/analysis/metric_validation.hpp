// An independent check of the headline metrics: each figure recomputed here from its textbook
// definition (the daily-return figures as the quantstats package defines them) and set against
// the engine's own.
#pragma once

#include <nlohmann/json.hpp>

#include "store/trade_frame.hpp"

namespace kovra::engine::analysis {

// Relative tolerance of a match: |engine - reference| <= kMatchTolerance x max(1, |reference|).
inline constexpr double kMatchTolerance = 1e-9;

// `metrics`: the engine's basic metrics of the same selection. Checks: net_profit, win_rate
// (percent of trades above 0), profit_factor, expectancy, max_drawdown_pct (percent of the peak
// of the closed balance after each trade), return_pct (net over the initial balance, percent),
// sharpe (mean over the sample standard deviation of the daily returns, x sqrt 252) and sortino
// (mean over the root mean square of the negative daily returns, x sqrt 252), the daily returns
// being each UTC calendar day's net profit over the balance at its start. {available, checks:
// [{metric, engine, reference, abs_diff, match}], all_match, tolerance}.
nlohmann::json metric_validation(const store::TradeFrame& f, double initial_balance,
                                 const nlohmann::json& metrics);

}  // namespace kovra::engine::analysis
