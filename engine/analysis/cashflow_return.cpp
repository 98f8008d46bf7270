// The return of a selection measured against the money actually paid in and out (Modified Dietz),
// for account histories where the starting balance alone would mislead.
#include "analysis/cashflow_return.hpp"

#include <algorithm>
#include <cstdint>

namespace kovra::engine::analysis {

std::optional<double> cashflow_adjusted_return(const AnalysisData& data, double profit) {
  if (data.cash_flows.empty()) return std::nullopt;
  const std::int64_t start = data.cash_flows.front().time;
  std::int64_t end = start;
  if (!data.frame().empty()) end = std::max(end, data.frame().close_time.back());
  for (const auto& f : data.cash_flows) end = std::max(end, f.time);
  const double period = static_cast<double>(end - start);
  double capital = 0.0;
  for (const auto& f : data.cash_flows) {
    const double weight = period > 0.0 ? static_cast<double>(end - f.time) / period : 1.0;
    capital += weight * f.amount;
  }
  if (!(capital > 0.0)) return std::nullopt;
  return profit / capital * 100.0;
}

}  // namespace kovra::engine::analysis
