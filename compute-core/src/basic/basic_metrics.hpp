// Scalar trade metrics of "basic.compute_metrics": counts, ratios, drawdown, daily Sharpe and
// Sortino, streaks, durations, R multiples and annualization.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "basic_inputs.hpp"

namespace kovra::compute::basic {

struct TradeMetrics {
  std::size_t trade_count = 0, wins = 0, losses = 0, breakeven = 0;
  double win_rate = 0, gross_profit = 0, gross_loss = 0, net_profit = 0;
  double profit_factor = 0;
  bool profit_factor_is_infinite = false;
  std::optional<double> payoff_ratio;  // none: written as null
  double expectancy = 0, avg_win = 0, avg_loss = 0, largest_win = 0, largest_loss = 0;
  double max_drawdown_abs = 0, max_drawdown_pct = 0, recovery_factor = 0;
  double sharpe = 0, sortino = 0;
  std::size_t max_win_streak = 0, max_loss_streak = 0;
  double max_win_streak_pnl = 0, max_loss_streak_pnl = 0;
  double avg_duration_hours = 0, avg_r_multiple = 0, r_multiple_coverage = 0;
  // Annualization.
  double analysis_span_days = 0, cagr = 0;
  bool annualization_available = false;
  std::string annualization_confidence = "insufficient";
  std::optional<std::string> annualization_reason = "insufficient_trades";
  std::optional<double> calmar;
  std::vector<double> equity;  // B followed by the running balance, n + 1 values
};

std::vector<double> equity_series(std::span<const double> profits, double initial_balance);
std::pair<double, double> max_drawdown_of(std::span<const double> equity);
// The realized return of every calendar day from the first to the last day with a known close.
std::vector<double> daily_realized_returns(const TimeColumn& close_times,
                                           std::span<const double> profits, double initial_balance);
double annualized_sharpe(std::span<const double> returns);
double annualized_sortino(std::span<const double> returns);

// Requires at least one profit.
TradeMetrics compute_trade_metrics(const Inputs& r);

}  // namespace kovra::compute::basic
