// What the degradation warning needs of the trades beyond their profits: the compute core grades
// the trade-index windows, the frame tells when they ran and which symbols, EAs and sessions the
// recent period's weakness sits in. The core's figures are left as they are.
#pragma once

#include <nlohmann/json.hpp>

#include "store/trade_frame.hpp"

namespace kovra::engine::analysis {

inline constexpr std::size_t kAffectedTradesShown = 50;
inline constexpr std::size_t kSegmentMinRecentTrades = 5;

// To an available warning over `frame` (the core's answer on its profits, in the same order):
// `date_from` and `date_to` (UTC close dates) of `baseline`, `recent` and each rolling window;
// `degradation_start`, the first recent close date when any signal is not "ok" (else null);
// `confidence` {level "high" (90 recent trades or more), "medium" (45 or more) or "low",
// message}; `segments` {symbol, magic, session: [{key, recent_trade_count, recent_expectancy,
// recent_profit_factor (null without a loss), baseline_expectancy, status}]}, a segment
// "decaying" when its recent expectancy is negative after a positive baseline, "watch" when it
// fell below half its positive baseline or is negative, else "ok" (segments with fewer than five
// recent trades left out); `affected_trades`, the recent losing trades, largest loss first (at
// most 50) {ticket, symbol, magic, close_time ISO-8601, profit_net}. Anything else is untouched.
void add_degradation_context(nlohmann::json& warning, const store::TradeFrame& frame);

}  // namespace kovra::engine::analysis
