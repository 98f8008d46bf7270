// The traded symbols of a selection and the full profile of one of them.
#pragma once

#include <cstddef>
#include <nlohmann/json.hpp>
#include <string>

#include "frame/analysis_data.hpp"

namespace kovra::engine::analysis {

// {symbols: [{symbol, trades, win_rate (fraction), net_profit}], total_symbols}: the `limit`
// most traded symbols, most trades first (ties by name).
nlohmann::json symbols_list(const store::TradeFrame& f, std::size_t limit);

// One symbol's trades: n_trades; kpi {net_profit, profit_factor, win_rate (fraction),
// expectancy (money per trade), sharpe, max_drawdown_pct (fraction)}, the selection's basic
// metrics computed over that symbol's trades alone from the same initial balance; by_side and
// by_session ({trades, win_rate, net_profit}, sessions by the open's market session in the
// order of the trading day); duration {median_min, p25_min, p75_min, min_min, max_min};
// insights, texts drawn from these figures. Unavailable when no trade has the symbol.
nlohmann::json symbol_deep_dive(const AnalysisData& data, const std::string& symbol);

}  // namespace kovra::engine::analysis
