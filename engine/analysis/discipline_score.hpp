// A 0-100 discipline score from five habits of the trade record, each scored as the share of
// trades (or days) that kept the rule, weighted into one figure with a letter grade.
#pragma once

#include <nlohmann/json.hpp>

#include "store/trade_frame.hpp"

namespace kovra::engine::analysis {

struct DisciplineSettings {
  double target_risk_pct = 1.0;  // largest loss per trade, percent of the balance before it
  double initial_balance = 10000.0;
  double daily_loss_limit_pct = 3.0;  // percent of the initial balance
  bool allow_weekend = false;
};

inline constexpr std::size_t kMinDisciplineTrades = 10;

// Items (weight): stop_loss (0.25) the share of trades with a stop loss; risk_per_trade (0.20)
// the share of losing trades whose loss stayed within target_risk_pct of the closed balance
// before it; daily_loss_limit (0.20) the share of trading days (UTC) whose loss stayed within
// the limit; weekend_holding (0.15) the share of timed trades not open over a Saturday 00:00
// UTC (100 when weekends are allowed); sizing_after_loss (0.20) the share of trades opened
// after a losing close that did not raise the size by more than 10 %. A rule with nothing to
// judge scores 100. Grade: A from 90, B from 80, C from 70, D from 60, else F. Unavailable with
// fewer than 10 trades.
nlohmann::json discipline_score(const store::TradeFrame& f, const DisciplineSettings& s);

}  // namespace kovra::engine::analysis
