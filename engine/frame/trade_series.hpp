// Per-trade series derived from a trade frame, index-aligned with its rows.
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>
#include <span>
#include <string>
#include <vector>

#include "frame/instrument.hpp"
#include "store/trade_frame.hpp"
#include "store/trade_record.hpp"

namespace kovra::engine::analysis {

inline constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// The pip size of every row at its open price, the symbol's rule looked up once per symbol.
class PipSizes {
 public:
  explicit PipSizes(const store::TradeFrame& frame);
  double of(std::size_t row) const;

 private:
  const store::TradeFrame& frame_;
  std::vector<PipSpec> by_symbol_;  // `estimated`: the size follows the price
};

// Result in pips: the stored figure, else derived from prices and the symbol's pip size.
double trade_pips(const store::TradeFrame& f, std::size_t row, const PipSizes& pips);
// Stop distance in pips, NaN without a stop.
double stop_pips(const store::TradeFrame& f, std::size_t row, const PipSizes& pips);
// Result in multiples of the initial risk (price move over stop distance), NaN without a stop.
double r_multiple(const store::TradeFrame& f, std::size_t row);

// The same for one record.
double trade_pips(const store::TradeRecord& t);
double stop_pips(const store::TradeRecord& t);
double r_multiple(const store::TradeRecord& t);

// UTC days with at least one close; counted by changes of day while the closes are in order.
std::size_t trading_days(std::span<const std::int64_t> close_times);

struct DailyPnl {
  std::vector<std::int64_t> days;  // every calendar day from the first to the last close
  std::vector<double> pnl;         // closed profit of that day (0 on days without closes)
  std::vector<int> trades;         // closes on that day
};
DailyPnl daily_pnl(const store::TradeFrame& frame);
// The same for the rows [begin, end) of the frame.
DailyPnl daily_pnl(const store::TradeFrame& frame, std::size_t begin, std::size_t end);

// Years from the earliest open to the last close (0..1000; 0 without trades).
double elapsed_years(const store::TradeFrame& frame);

// Day returns as fractions of the balance at the start of each day.
std::vector<double> daily_returns(const DailyPnl& daily, double initial_balance);
// Each period's result as a fraction of the balance at its start (0 where that is not positive).
std::vector<double> period_returns(std::span<const double> pnl, double initial_balance);

// Months since year 0 (year × 12 + month − 1) of a Unix time, UTC, and its "YYYY-MM" label.
std::int64_t month_of(std::int64_t unix_seconds);
std::string month_label(std::int64_t month);

}  // namespace kovra::engine::analysis
