// The pre-trade position calculator: lots from balance, risk percent, stop distance and pip
// value, checked against a daily loss limit, with the history of the same symbol and side.
#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "store/trade_frame.hpp"

namespace kovra::engine::analysis {

struct PositionInput {
  std::string symbol;
  std::string side = "buy";  // "buy" or "sell"
  double entry = 0.0, stop_loss = 0.0;
  double account_balance = 10000.0;
  double risk_pct = 1.0;
  double daily_loss_limit_pct = 3.0;
  std::optional<double> contract_size;  // units per lot
  std::optional<double> pip_value_usd;  // per lot
};

inline constexpr double kLotStep = 0.01;

// The sizing itself: {available, reason?, warnings, symbol, pip_size, stop_distance_pips,
// pip_value_per_lot_usd, contract_size, risk_amount_usd, raw_lots, recommended_lots,
// max_loss_usd}. Lots = balance · risk% / (stop pips · pip value per lot), rounded down to the
// 0.01 lot step. The pip value per lot is given, or pip size · contract size valued in USD: as
// is for a USD quote, divided by the entry for a USD base; other crosses need it given.
nlohmann::json position_size(const PositionInput& in);

// The full answer: {verdict ("ok", "warn", "danger", "invalid"), warnings, calculations,
// today_context {already_traded, already_pnl, daily_budget_usd, remaining_budget_usd,
// this_trade_uses_pct_of_budget (fraction)}, history_context {available, n_trades, win_rate
// (fraction), avg_win, avg_loss, expectancy, avg_lots, median_duration_h}}. `history` is the
// selection's trades, or none without a scope; "today" is the UTC day of `now`.
nlohmann::json position_calculator(const PositionInput& in, const store::TradeFrame* history,
                                   std::int64_t now);

}  // namespace kovra::engine::analysis
