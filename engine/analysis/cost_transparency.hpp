// What trading cost the selection paid: commission and swap charged, rebates and swap earned,
// set against the trades' results before costs, in all and per symbol.
#pragma once

#include <nlohmann/json.hpp>

#include "store/trade_frame.hpp"

namespace kovra::engine::analysis {

// Money amounts in the account currency; costs and incomes are positive amounts. A negative
// commission is a charge, a positive one a rebate; a negative swap a charge, a positive one
// income. total_cost = commission_cost + swap_cost (what was charged); profit_before_cost =
// the trades' own results (profit) before commission and swap, so that
// net_profit = profit_before_cost - total_cost + rebates + swap_income. gross_profit and
// gross_loss (positive) split profit_before_cost by trade. Ratios are fractions, null where the
// base is not positive. by_symbol: every symbol, the costliest first (ties by name). The
// reports carry no spread, so spread_available is false.
nlohmann::json cost_transparency(const store::TradeFrame& f);

}  // namespace kovra::engine::analysis
