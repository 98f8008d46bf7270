// A selection set against a benchmark over aligned days: the return series' excess, market
// sensitivity (beta, by ordinary least squares), alpha and tracking error, annualised over 252
// trading days.
#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <vector>

#include "store/trade_frame.hpp"

namespace kovra::engine::analysis {

// The selection's equity at the close of every weekday from its first to its last closing day
// (and of any weekend day on which a trade closed), starting from `initial_balance`.
struct DailyEquity {
  std::vector<std::int64_t> days;  // epoch days, ascending
  std::vector<double> equity;      // at the day's close
  double start = 0.0;
};
// The most days one comparison spans (about 110 years).
inline constexpr std::int64_t kMaxBenchmarkDays = 40000;
DailyEquity daily_equity(const store::TradeFrame& f, double initial_balance);

// The comparison's figures (see benchmark.compare) from the portfolio's daily equity and the
// benchmark's return on each of the same days; `available` false with `message` when fewer than
// two days align or the equity does not stay above zero.
nlohmann::json benchmark_figures(const DailyEquity& portfolio,
                                 const std::vector<double>& benchmark_returns);

}  // namespace kovra::engine::analysis
