// How often the day's loss broke a daily loss limit set in percent of the initial balance.
#pragma once

#include <nlohmann/json.hpp>

#include "common/result.hpp"
#include "store/trade_frame.hpp"

namespace kovra::engine::analysis {

// Trading days are the UTC days with at least one close; a day's P&L is the net profit of its
// closes. The limit is initial_balance x daily_loss_limit_pct / 100; a day breaches it when its
// loss is larger than the limit. budget_usage = loss / limit (0 on days without a loss),
// pct_of_initial = pnl / initial_balance, breach_rate = breach days / trading days (fractions).
// consecutive_breach_max counts breach days in a row among trading days. daily_pnl is oldest
// first. Unavailable without trades.
nlohmann::json daily_risk_budget(const store::TradeFrame& f, double initial_balance,
                                 double daily_loss_limit_pct);

// The call's "daily_loss_limit_pct": above 0 and at most 100, 3 when absent. The discipline score
// reads the same setting.
Result<double> daily_loss_limit_setting(const nlohmann::json& p);

}  // namespace kovra::engine::analysis
