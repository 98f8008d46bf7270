// The analyses of the extended distribution methods, one builder per result section. Each takes
// series already read and checked (finite values; paired series as long as the profits) and
// cannot fail.
#pragma once

#include <nlohmann/json.hpp>
#include <span>
#include <string>
#include <vector>

#include "distribution_plus/moments.hpp"
#include "kovra/huge_pages.hpp"

namespace kovra::compute::distribution_plus {

using Json = nlohmann::json;

// The profits in trade order and the same values in ascending order, sorted once for every
// section that reads them ranked.
struct RankedSample {
  std::span<const double> values;
  std::span<const double> ascending;
};
HugeBuffer<double> ascending_copy(std::span<const double> values);

// Shape of the profit series; the moments are those of the profits in trade order.
Json build_qq_plot(const RankedSample& profits, const Moments& moments, const std::string& by);
Json build_normality_test(const Moments& moments);
// The Gini coefficient of the profits' absolute values (0 when they are all zero), the lift
// curve's concentration figure, from the profits in ascending order.
double gini_of_ascending(std::span<const double> ascending);
// The running sums of the profits, largest first, at the ranks the lift curve reads.
struct LiftSums {
  std::vector<std::size_t> ranks;
  std::vector<double> sums;
  double at(std::size_t rank) const;  // rank must be one of `ranks`
};
LiftSums lift_sums(const RankedSample& profits);
Json build_lift_curve(const RankedSample& profits, const LiftSums& sums, double gini);
Json build_streak_depth(std::span<const double> profits);
Json build_transition_matrix(std::span<const double> profits);
Json detect_martingale(std::span<const double> profits, std::span<const double> lots);

// Sections over the trades' other columns.
Json build_duration_scatter(std::span<const double> profits, std::span<const double> duration_sec);
Json build_r_multiple(std::span<const double> r_multiple);
Json build_time_scatter(std::span<const double> profits, std::span<const double> open_hour,
                        std::span<const double> open_minute);
Json build_profit_lots_corr(std::span<const double> profits, std::span<const double> lots);
Json build_sl_tp_distance(std::span<const double> sl_pips, std::span<const double> tp_pips);
Json build_wait_time(std::span<const double> wait_hours);

// Positions at which a curve of n points is emitted: all of them up to 5000, else 5000 spread
// positions j * (n - 1) / 4999 in integers.
std::vector<std::size_t> curve_point_indices(std::size_t n);
// Positions of a scatter of m points: all of them up to 5000, else floor(j * (m / 5000.0)).
std::vector<std::size_t> scatter_sample_indices(std::size_t m);

struct EqualWidthHistogram {
  std::vector<std::uint64_t> counts;
  std::vector<double> edges;
};
// B bins over [lo, hi] (width 1 for an empty range); a value's bin is clamped to 0 .. B-1, so an
// infinite quotient of a range too small to divide never reaches an index.
EqualWidthHistogram equal_width_histogram(std::span<const double> values, std::size_t bins,
                                          double lo, double hi);

// round(x * 10^d) / 10^d with halves away from zero, written as a JSON real (null when not
// finite).
Json rounded(double x, int digits);

}  // namespace kovra::compute::distribution_plus
