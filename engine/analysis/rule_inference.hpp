// Clues to the rules behind a trade history from its own regularities: holding style, entry
// hours, position sizing (fixed, compounding, raised after losses), side bias, stop-loss use,
// reward-to-risk and symbol focus. Each clue is a rule of thumb over the trades, not the
// strategy's code.
#pragma once

#include <cstddef>
#include <nlohmann/json.hpp>

#include "store/trade_frame.hpp"

namespace kovra::engine::analysis {

inline constexpr std::size_t kRuleMinTrades = 20;

// {available, n_trades, hints: [text], traits: {median_holding_minutes, holding_style,
//  holding_iqr_ratio, top_hours_utc, top_hours_share, buy_share, lots_cv, lots_balance_corr,
//  lots_after_loss_ratio, sl_share, tp_share, reward_risk_median, top_symbol,
//  top_symbol_share}}; shares are fractions 0..1. available false with `reason`
// "too_few_trades". `initial_balance` starts the running balance the sizing clue reads.
nlohmann::json rule_inference(const store::TradeFrame& frame, double initial_balance);

}  // namespace kovra::engine::analysis
