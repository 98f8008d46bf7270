// Currency exposure: each traded pair split into its base and quote currencies, the traded
// notional summed per currency and direction in US dollars, and the symbols whose daily results
// move together grouped into clusters.
#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "store/trade_frame.hpp"

namespace kovra::engine::analysis {

struct CurrencyPair {
  std::string base, quote;
  double contract_size;  // units of the base per lot
};

// The pair a symbol names ("EURUSD", "eurusd.m", "XAUUSD#"), with the standard contract size
// (100000 for currencies, 100 ounces of gold, 5000 of silver); none for other instruments.
std::optional<CurrencyPair> currency_pair(std::string_view symbol);

// Symbols with at least this many trading days take part in the correlation clusters.
inline constexpr std::size_t kClusterMinDays = 5;
inline constexpr std::size_t kClusterMaxSymbols = 60;
inline constexpr double kClusterThreshold = 0.6;

// {available, reason?, warnings, warning_codes, currency_net_exposure [{currency, direction,
// abs_notional, net_notional}] by |net| largest first, currency_long_short [{currency,
// long_notional, short_notional, net_notional}] in the same order, correlation_clusters [{symbols,
// size, is_redundant}]}. A buy of L lots at price P is long L·C base units and short L·C·P quote
// units; each leg is valued in USD with the trade's own price when one side is USD, else with
// the latest open price of that currency's USD pair in the selection. Clusters join symbols
// whose daily net results (UTC close days, 0 on days without a close) correlate with |r| > 0.6,
// single linkage.
nlohmann::json currency_exposure(const store::TradeFrame& frame);

}  // namespace kovra::engine::analysis
