// The figures of a shareable performance profile of a selection: summary, monthly returns,
// the drawdown curve and, when asked for, the last trades. The signing is the caller's.
#pragma once

#include <nlohmann/json.hpp>

#include "frame/analysis_data.hpp"

namespace kovra::engine::analysis {

inline constexpr std::size_t kProfileTradeRows = 50;
inline constexpr std::size_t kProfileCurvePoints = 500;

// {available, reason (when not), summary {period_start, period_end, initial_balance,
//  current_balance, total_return_pct, cagr_pct, n_months, n_trades}, kpi_card {max_dd_pct,
//  sharpe}, monthly_returns [{month "YYYY-MM", return_pct, pnl_usd}], drawdown_curve (percent,
//  -100 to 0, at most kProfileCurvePoints, each the deepest of its run of trades), trade_details
//  (the last kProfileTradeRows trades, newest first, only when `show_trade_details`)}. A return
//  taken of a balance that had fallen to zero or below is null, with `<key>_reason` beside it
//  holding compute::kEquityAtOrBelowZero.
nlohmann::json profile_figures(const AnalysisData& data, bool show_trade_details);

}  // namespace kovra::engine::analysis
