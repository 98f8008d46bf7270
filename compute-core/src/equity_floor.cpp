// Equity at or below zero, one rule for every analysis that reads an equity path.
#include "kovra/equity_floor.hpp"

#include <algorithm>

namespace kovra::compute {

std::vector<double> period_returns(std::span<const double> pnl, double start) {
  std::vector<double> out;
  out.reserve(pnl.size());
  double balance = start;
  for (double p : pnl) {
    out.push_back(period_return(p, balance));
    balance += p;
  }
  return out;
}

std::optional<std::size_t> end_at_ruin(std::span<double> equity) {
  if (equity.empty() || !(equity.front() > 0.0)) return std::nullopt;
  const auto at = std::find_if(equity.begin(), equity.end(), [](double e) { return e <= 0.0; });
  if (at == equity.end()) return std::nullopt;
  std::fill(at, equity.end(), 0.0);
  return static_cast<std::size_t>(at - equity.begin());
}

}  // namespace kovra::compute
