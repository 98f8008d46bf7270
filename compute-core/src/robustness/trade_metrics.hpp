// The robustness metric set of a per-trade P&L series and the summary of resampled metric sets.
// The order of additions is part of the definition: figures are fixed to the last bit.
#pragma once

#include <cstddef>
#include <nlohmann/json.hpp>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace kovra::compute::robustness {

using Json = nlohmann::json;

struct TradeMetrics {
  std::optional<std::size_t> trade_count;  // absent for an empty series
  double net_profit = 0.0;
  double win_rate = 0.0;
  double max_drawdown_pct = 0.0;
  double profit_factor = 0.0;
  double expectancy = 0.0;
  double sharpe = 0.0;
};

TradeMetrics compute_trade_metrics(std::span<const double> values, double initial_balance);
Json trade_metrics_json(const TradeMetrics& m);
// Mean, median, 5/25/75/95th percentiles and sample deviation of each summary metric over the
// samples; {available: false} without samples.
Json summarize_iterations(const std::vector<TradeMetrics>& samples, std::string_view test,
                          Json params);

}  // namespace kovra::compute::robustness
