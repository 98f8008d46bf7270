// Passes shared by the per-trade metric sets: the largest percentage drawdown of an equity curve
// visited point by point, without a division per point, branch-free conditional sums, the sums of
// a P&L series and the sample deviation about a known sum.
#pragma once

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <span>

#include "kovra/equity_floor.hpp"

namespace kovra::compute {

// Each point's drawdown is drawdown_fraction(peak, e) * 100 against the running maximum (a point
// above it becomes the peak; a peak at or below zero gives none); the walk's figure is the largest,
// and NaN once any point's drawdown is NaN. Below one peak that quotient only grows as the equity
// falls (every rounding step keeps the order), so it is formed once per stretch between two highs,
// at its lowest point.
class DrawdownPctWalk {
 public:
  // The walk with `first` as its first point.
  explicit DrawdownPctWalk(double first) : peak_(first), low_(first), nan_(std::isnan(first)) {}

  void point(double e) {
    if (e > peak_) {
      close_stretch();
      peak_ = low_ = e;
      return;
    }
    low_ = std::min(low_, e);  // a NaN leaves the low as it is
    nan_ = nan_ || std::isnan(e);
  }

  double finish() {
    close_stretch();
    return nan_ ? std::numeric_limits<double>::quiet_NaN() : worst_;
  }

 private:
  void close_stretch() {
    const std::optional<double> fall = drawdown_fraction(peak_, low_);
    if (!fall && !std::isnan(peak_)) return;
    const double d = fall ? *fall * 100.0 : std::numeric_limits<double>::quiet_NaN();
    if (std::isnan(d)) {
      nan_ = true;
    } else if (d > worst_) {
      worst_ = d;
    }
  }

  double peak_, low_, worst_ = 0.0;
  bool nan_;
};

// v when `keep` holds, else -0.0, chosen by a mask rather than a branch the data would steer.
// Added to a sum, -0.0 leaves it as it is, a zero's sign included, so a sum over the values that
// meet a condition can run over all of them without a branch.
inline double value_or_negative_zero(double v, bool keep) {
  const std::uint64_t mask = std::uint64_t{0} - static_cast<std::uint64_t>(keep);
  return std::bit_cast<double>((std::bit_cast<std::uint64_t>(v) & mask) |
                               ((std::uint64_t{1} << 63) & ~mask));
}

// The sums of a P&L series in trade order, each from -0.0: all values, the profits above 0 and
// the losses below 0, with the two counts, without branches.
struct PnlSums {
  double net = -0.0, gains = -0.0, losses = -0.0;
  std::size_t wins = 0, losing = 0;
  void add(double v) {
    const bool gain = v > 0, loss = v < 0;
    net += v;
    gains += value_or_negative_zero(v, gain);
    losses += value_or_negative_zero(v, loss);
    wins += gain ? 1 : 0;
    losing += loss ? 1 : 0;
  }
};

// std_dev(values, 1) given the left-to-right sum of the values from -0.0 (its own first pass);
// NaN for fewer than two values.
inline double sample_std_dev(std::span<const double> values, double sum) {
  const std::size_t n = values.size();
  if (n < 2) return std::numeric_limits<double>::quiet_NaN();
  const double nd = static_cast<double>(n);
  const double mean = sum / nd;
  double ss = -0.0;
  for (const double v : values) {
    const double d = v - mean;
    ss += d * d;
  }
  return std::sqrt(ss / (nd - 1.0));
}

}  // namespace kovra::compute
