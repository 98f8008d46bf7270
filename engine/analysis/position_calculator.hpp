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
  std::optional<double> pip_value_usd;  // per lot, in the account's currency
  // The balance, pip value and losses are amounts in this currency (the "_usd" keys of the
  // answer keep their names whatever it is).
  std::string account_currency = "USD";
  // Account-currency units per unit of the pair's quote currency, for a pair of which the
  // account currency is neither leg.
  std::optional<double> quote_rate;
};

inline constexpr double kLotStep = 0.01;
// No trading account holds more than this in its own currency (a hundred billion: ample for a
// yen or won account); a larger balance is a typing slip, not a size to recommend.
inline constexpr double kMaxAccountBalance = 1e11;

// The sizing itself: {available, reason?, warnings, symbol, account_currency, pip_size,
// stop_distance_pips, pip_value_per_lot_usd, contract_size, risk_amount_usd, raw_lots,
// recommended_lots, max_loss_usd}. Lots = balance · risk% / (stop pips · pip value per lot),
// rounded down to the 0.01 lot step. The pip value per lot is given, or pip size · contract size
// (an amount of the quote currency) valued in the account currency: as is when the account is
// in the quote currency, divided by the entry when it is in the base currency, times
// `quote_rate` otherwise; without a rate such a pair is not sized.
nlohmann::json position_size(const PositionInput& in);

// `to`, the account's currency in which `frame`'s results are booked, per unit of `from`: at the
// latest opened trade of the pair joining them (either way round), else the rate the results of
// `from`'s pairs imply; none without either.
std::optional<double> latest_rate(const store::TradeFrame& frame, const std::string& from,
                                  const std::string& to);

// The full answer: {verdict ("ok", "warn", "danger", "invalid"), warnings, calculations,
// today_context {already_traded, already_pnl, daily_budget_usd, remaining_budget_usd,
// this_trade_uses_pct_of_budget (fraction)}, history_context {available, n_trades, win_rate
// (fraction), avg_win, avg_loss, expectancy, avg_lots, median_duration_h}}. `history` is the
// selection's trades, or none without a scope; "today" is the UTC day of `now`.
nlohmann::json position_calculator(const PositionInput& in, const store::TradeFrame* history,
                                   std::int64_t now);

}  // namespace kovra::engine::analysis
