// Currency exposure: each traded pair split into its base and quote currencies, the traded
// notional summed per currency and direction in the account's currency, and the symbols whose
// daily results move together grouped into clusters. Also the valuation of one currency in
// another at a pair's own price, which the instrument maths of other analyses share.
#pragma once

#include <cstdint>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/result.hpp"
#include "frame/analysis_data.hpp"
#include "store/trade_frame.hpp"

namespace kovra::engine::analysis {

struct CurrencyPair {
  std::string base, quote;
  double contract_size;  // units of the base per lot
};

// The pair a symbol names ("EURUSD", "eurusd.m", "XAUUSD#"), with the standard contract size
// (100000 for currencies, 100 ounces of gold, 5000 of silver); none for other instruments.
std::optional<CurrencyPair> currency_pair(std::string_view symbol);

// `amount` of `from` in units of `to` at a trade of `pair` at `price` (quote units per base
// unit): as it is when they are the same currency, times the price when `from` is the base and
// `to` the quote, divided by it the other way round; none when the pair does not join them or
// the price is not above 0. USDJPY at 150 values a dollar at 150 yen and a yen at 1/150 dollar.
std::optional<double> convert_at_price(double amount, const CurrencyPair& pair, double price,
                                       std::string_view from, std::string_view to);

// The latest valuation, by open time, of every currency the frame's pairs join to `to`: a
// currency traded against `to` in several trades is valued at the last one opened. When the
// frame's results are booked in `to` (it is the account's currency), a quote currency no trade
// joins to `to` takes the rate those results imply: the median, over its pairs' trades that
// moved, of result / (price move x direction x lots x contract size).
class LatestRates {
 public:
  LatestRates(const store::TradeFrame& frame, std::string to, bool results_in_to = false);
  // Units of `to` per unit of `from`; 1 for `to` itself, none when no trade joins them.
  std::optional<double> of(const std::string& from) const;

 private:
  std::string to_;
  std::map<std::string, std::pair<std::int64_t, double>, std::less<>> rates_;
};

// `units` of the pair's base in `account`: at the trade's own `price` when the account currency
// is a leg of the pair, else at the latest rate of the base, else at the price times the rate of
// the quote; none without any.
std::optional<double> notional_in(double units, const CurrencyPair& pair, double price,
                                  const LatestRates& rates, const std::string& account);

// The value of one lot of each trade of the frame in `account`: a pair's contract valued as
// above, another instrument as 100,000 USD at the latest rate of the dollar; 0 where no price or
// rate values it.
std::vector<double> lot_values(const store::TradeFrame& frame, const std::string& account);

// Symbols with at least this many trading days take part in the correlation clusters.
inline constexpr std::size_t kClusterMinDays = 5;
inline constexpr std::size_t kClusterMaxSymbols = 60;
inline constexpr double kClusterThreshold = 0.6;

// {available, reason?, warnings, warning_codes, notional_currency, currency_net_exposure
// [{currency, direction, abs_notional, net_notional}] by |net| largest first, currency_long_short
// [{currency, long_notional, short_notional, net_notional}] in the same order,
// correlation_clusters [{symbols, size, is_redundant}]}. A buy of L lots at price P is long L·C
// base units and short L·C·P quote units; each leg is valued in `account_currency` with the
// trade's own price when the account currency is one side of the pair, else with the latest
// open price in the selection of the pair joining the base to the account currency. Clusters
// join symbols whose daily net results (UTC close days, 0 on days without a close) correlate
// with |r| > 0.6, single linkage.
nlohmann::json currency_exposure(const store::TradeFrame& frame,
                                 const std::string& account_currency = "USD");

// The currency of the selection's accounts (one: a mixed selection is refused when loaded), or
// `fallback` when it names no account.
Result<std::string> selection_currency(methods::MethodContext& ctx, const AnalysisData& data,
                                       std::string fallback);

}  // namespace kovra::engine::analysis
