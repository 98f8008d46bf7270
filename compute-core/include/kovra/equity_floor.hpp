// Equity at or below zero, one rule for every analysis that reads an equity path. A path that
// falls from above zero to zero or below is ruined there: a simulation applies no later trade and
// its equity stays 0, and the fall is 100 % of the peak. No return or percentage is taken of a
// balance at or below zero: a return from it is 0 in a ratio, and a shown figure is left out with
// kEquityAtOrBelowZero as its reason.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace kovra::compute {

// The reason a figure is left out because the balance it would be taken of fell to zero or below.
inline constexpr std::string_view kEquityAtOrBelowZero = "权益曾降到零或以下";

// A period's result as a fraction of the balance it started from; 0 from a balance at or below
// zero (a loss on a negative balance is no gain).
inline double period_return(double pnl, double balance) {
  return balance > 0.0 ? pnl / balance : 0.0;
}

// Each period's return through period_return, the balance starting at `start` and moving by each
// period's result.
std::vector<double> period_returns(std::span<const double> pnl, double start);

// The fall of `equity` below its running `peak` as a fraction of the peak: (peak - equity) / peak,
// 1 once the equity is at or below zero, none from a peak at or below zero (or NaN). A NaN equity
// gives NaN.
inline std::optional<double> drawdown_fraction(double peak, double equity) {
  if (!(peak > 0.0)) return std::nullopt;
  if (equity <= 0.0) return 1.0;
  return (peak - equity) / peak;
}

// Ends a simulated equity path at ruin: when it starts above zero, the first value at or below
// zero and every value after it become 0. Returns the index of that value, or none when the path
// never gets there. NaN is not ruin.
std::optional<std::size_t> end_at_ruin(std::span<double> equity);

// The same step by step, for a path built as it goes: each value through `operator()` comes back
// as it is until one is at or below zero; that one and every later one come back as 0.
class RuinStop {
 public:
  double operator()(double equity) {
    if (ruined_ || equity <= 0.0) {
      ruined_ = true;
      return 0.0;
    }
    return equity;
  }
  bool ruined() const { return ruined_; }

 private:
  bool ruined_ = false;
};

}  // namespace kovra::compute
