// The metric set of a window of consecutive trades, as the degradation warning compares them.
#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <span>

namespace kovra::compute::strategy_degradation {

struct WindowMetrics {
  std::size_t trade_count = 0;
  double net_profit = 0.0, expectancy = 0.0, win_rate = 0.0, profit_factor = 0.0,
         max_drawdown_pct = 0.0, max_drawdown_abs = 0.0;
  std::int64_t max_loss_streak = 0;
  double sum = 0.0;  // unrounded, to carry the equity into the next window
  // False when the equity never had a peak above zero to fall from: no percentage then.
  bool drawdown_measured = true;
};

// The figures of `profits` (at least one) on an equity curve that starts at `start`, rounded as
// they are written.
WindowMetrics window_metrics(std::span<const double> profits, double start);
nlohmann::json window_metrics_json(const WindowMetrics& m);
// Writes "max_drawdown_pct" into `out`: null with "max_drawdown_pct_reason" when unmeasured.
void write_max_drawdown_pct(const WindowMetrics& m, nlohmann::json& out);

}  // namespace kovra::compute::strategy_degradation
