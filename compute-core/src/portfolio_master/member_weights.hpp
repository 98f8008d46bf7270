// The member weights of a portfolio combination (six weighting methods, one capped
// normalisation) and the row statistics the search shares with them.
#pragma once

#include <span>
#include <string_view>
#include <vector>

namespace kovra::compute::portfolio_master {

// Largest share one member may hold once there are at least two.
inline constexpr double kWeightCap = 0.6;

// 0 below two values; else the n − 1 standard deviation, both sums taken from −0.0.
double sample_std(std::span<const double> x);
// Pearson's r over the first min(len) values, clamped to [−1, 1]; 0 when either side has a
// centred sum of squares of at most 1e-12 or there are fewer than two values.
double pearson_corr(std::span<const double> x, std::span<const double> y);
// The largest drop from a running peak of the compounded row (start 1), as a fraction.
double member_max_drawdown(std::span<const double> row);
// Weights in [0, cap] summing to 1: non-positive and non-finite raw weights count as 0 (all of
// them as 1 when nothing is left), shares above the cap are held at it and the rest spread anew.
std::vector<double> normalize_capped_weights(std::span<const double> raw);
// Minus the squared spread of the members' risk contributions around their mean, relative to
// the squared portfolio variance; −inf when the variance is not above 1e-18.
double risk_parity_objective(std::span<const double> w, std::span<const double> cov, std::size_t k);

// What the weighting methods read of each account's row, computed once per account.
struct RowStats {
  double vol = 0.0;       // sample_std
  double mean = 0.0;      // sum from −0.0 over the row length
  double drawdown = 0.0;  // member_max_drawdown
  double growth = 0.0;    // compounded return, floored at 0
};
RowStats row_stats(std::span<const double> row);

// The member weights by method name ("equal", "inverse_vol", "risk_parity", "min_drawdown",
// "max_sharpe", "return_drawdown"). `cov` is the k × k covariance of the members' rows (row
// major), read only by "risk_parity".
std::vector<double> member_weights(std::string_view method, std::span<const RowStats> members,
                                   std::span<const double> cov);

}  // namespace kovra::compute::portfolio_master
