// Progress of the closed-trade balance toward a target amount, the recent pace and the straight
// line from that pace to the target.
#pragma once

#include <nlohmann/json.hpp>
#include <vector>

#include "store/trade_frame.hpp"

namespace kovra::engine::analysis {

struct MilestoneSettings {
  double initial_balance = 10000.0;
  double goal_amount = 20000.0;
  int window_days = 30;  // the pace window: 30 (month), 91 (quarter) or 365 (year) days
  // Milestones as fractions of the way from the initial balance to the goal, ascending.
  std::vector<double> steps = {0.25, 0.5, 0.75, 1.0};
};

// current_equity = initial balance + net profit; to_go = goal - current (0 or less when
// reached); progress_pct = (current - initial) / (goal - initial), a fraction (1 when the goal
// is not above the initial balance and is reached, else 0). pace: the net profit of the closes
// in the window's days up to the day of the last close, those days (fewer when the history is
// shorter) and their average. eta: days_remaining = ceil(to_go / pnl_per_day) counted from the
// day of the last close, estimated_date that day; achievable only with a positive pace. A
// milestone is reached on the close that first lifts the balance to its amount (reached_at
// null when the initial balance already holds it). Unavailable without trades.
nlohmann::json equity_milestones(const store::TradeFrame& f, const MilestoneSettings& s);

}  // namespace kovra::engine::analysis
