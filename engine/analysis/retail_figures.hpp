// Small figures the retail views share: holding times in minutes, their percentile summary and
// the figures of a set of rows.
#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <span>
#include <string>
#include <vector>

#include "analysis/group_stats.hpp"
#include "store/trade_frame.hpp"

namespace kovra::engine::analysis {

// Holding minutes of the rows that have an open time not after their close, in row order.
std::vector<double> holding_minutes(const store::TradeFrame& f);
std::vector<double> holding_minutes(const store::TradeFrame& f, std::span<const std::size_t> rows);

// Median, quartiles (NumPy's linear percentile), minimum and maximum of a NaN-free series.
struct Spread {
  double median = 0.0, p25 = 0.0, p75 = 0.0, min = 0.0, max = 0.0;
};
Spread spread_of(std::span<const double> values);  // values must not be empty

// The totals of the rows given.
GroupTotals totals_of_rows(const store::TradeFrame& f, std::span<const std::size_t> rows);

// wins / trades, 0 without trades.
double win_share(const GroupTotals& g);
// gross profit / gross loss; null without a loss.
nlohmann::json profit_factor_of(const GroupTotals& g);

// A frame of the rows given, in their order (dictionary ids are the new frame's own).
store::TradeFrame frame_of_rows(const store::TradeFrame& f, std::span<const std::size_t> rows);

}  // namespace kovra::engine::analysis
