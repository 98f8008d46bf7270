// Per-trade series derived from stored trades, index-aligned with the trade list.
#pragma once

#include <cmath>
#include <vector>

#include "analysis/analysis_data.hpp"

namespace kovra::engine::analysis {

inline constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Result in pips: the stored figure, else derived from prices and the symbol's pip size.
double trade_pips(const store::TradeRecord& t);
// Stop distance in pips, NaN without a stop.
double stop_pips(const store::TradeRecord& t);
// Result in multiples of the initial risk (price move over stop distance), NaN without a stop.
double r_multiple(const store::TradeRecord& t);

struct DailyPnl {
  std::vector<std::int64_t> days;  // every calendar day from the first to the last close
  std::vector<double> pnl;         // closed profit of that day (0 on days without closes)
  std::vector<int> trades;         // closes on that day
};
DailyPnl daily_pnl(const std::vector<store::TradeRecord>& trades);

// Day returns as fractions of the balance at the start of each day.
std::vector<double> daily_returns(const DailyPnl& daily, double initial_balance);

}  // namespace kovra::engine::analysis
