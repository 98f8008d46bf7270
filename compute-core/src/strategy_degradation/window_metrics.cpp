// The metric set of a window of consecutive trades, as the degradation warning compares them.
#include "strategy_degradation/window_metrics.hpp"

#include <algorithm>
#include <cmath>

#include "kovra/equity_floor.hpp"
#include "kovra/numeric.hpp"
#include "metric_passes.hpp"

namespace kovra::compute::strategy_degradation {

// Walks the trades once, carrying the running sum, the win and loss totals, the losing streak and
// the equity peak, and rounds only when the pass is over. The span must hold at least one trade,
// because its size divides the expectancy and the win rate. The JSON writer takes the rounded
// fields as they are and leaves the drawdown percentage to its helper, which decides between a
// number and null.
WindowMetrics window_metrics(std::span<const double> p, double start) {
  WindowMetrics m;
  const double c = static_cast<double>(p.size());
  // One pass without branches the data would steer: the conditional sums add -0.0 (which changes
  // no sum) for the trades they leave out, and the running sum is the equity curve's too.
  double sum = 0.0, win_sum = 0.0, loss_sum = 0.0;
  std::size_t wins = 0;
  // The peak is seeded with the opening balance, so an opening loss counts: start 1000 and a first
  // trade of -100 give a fall of 100.
  double peak = start, dd_pct = 0.0, dd_abs = 0.0;
  bool measured = false;
  std::int64_t streak = 0, longest = 0;
  auto visit = [&](double e) {
    peak = std::max(peak, e);
    const double fall = peak - e;
    if (const auto share = drawdown_fraction(peak, e)) {
      dd_pct = std::max(dd_pct, *share);
      measured = true;
    }
    dd_abs = std::max(dd_abs, fall);
  };
  visit(start);
  for (const double x : p) {
    const bool win = x > 0, loss = x < 0;
    sum += x;
    wins += static_cast<std::size_t>(win);
    win_sum += value_or_negative_zero(x, win);
    loss_sum += value_or_negative_zero(x, loss);
    // A trade of exactly zero is no loss and ends the streak: -1, -1, 0, -1 gives a longest streak
    // of 2.
    streak = loss ? streak + 1 : 0;
    longest = std::max(longest, streak);
    visit(start + sum);
  }
  double pf = loss_sum < 0 ? win_sum / std::fabs(loss_sum) : (win_sum > 0 ? 999.0 : 0.0);
  // Ratios from 900 up share the 999 used when there are wins but no losses; the test comes before
  // the rounding.
  pf = pf >= 900 ? 999.0 : round_away(pf, 3);
  m.trade_count = p.size();
  m.sum = sum;
  m.net_profit = round_away(sum, 2);
  m.expectancy = round_away(sum / c, 2);
  m.win_rate = round_away(static_cast<double>(wins) / c, 4);
  m.profit_factor = pf;
  m.max_drawdown_pct = round_away(dd_pct, 4);
  m.drawdown_measured = measured;
  m.max_drawdown_abs = round_away(dd_abs, 2);
  m.max_loss_streak = longest;
  return m;
}

nlohmann::json window_metrics_json(const WindowMetrics& m) {
  nlohmann::json out{{"trade_count", m.trade_count},
                     {"net_profit", json_f64(m.net_profit)},
                     {"expectancy", json_f64(m.expectancy)},
                     {"win_rate", json_f64(m.win_rate)},
                     {"profit_factor", json_f64(m.profit_factor)},
                     {"max_drawdown_abs", json_f64(m.max_drawdown_abs)},
                     {"max_loss_streak", m.max_loss_streak}};
  write_max_drawdown_pct(m, out);
  return out;
}

void write_max_drawdown_pct(const WindowMetrics& m, nlohmann::json& out) {
  if (m.drawdown_measured) {
    out["max_drawdown_pct"] = json_f64(m.max_drawdown_pct);
    return;
  }
  out["max_drawdown_pct"] = nullptr;
  out["max_drawdown_pct_reason"] = kEquityAtOrBelowZero;
}

}  // namespace kovra::compute::strategy_degradation
