// Paired-sample statistics shared by the analyses: mean and standard deviation, Pearson's
// correlation and the least-squares line. Each takes finite values; a NaN anywhere gives NaN.
#pragma once

#include <cstddef>
#include <span>

namespace kovra::compute::stats {

// Left-to-right sum over n; NaN for an empty series.
double mean(std::span<const double> x);
// Square root of the summed squared deviations over (n - ddof); NaN when n <= ddof.
double stddev(std::span<const double> x, std::size_t ddof);

// The means of a paired sample (left-to-right sums) and its centred sums of squares and products,
// in index order; x and y have one length of at least 1.
struct CentredSums {
  double sxx = 0.0, syy = 0.0, sxy = 0.0, mx = 0.0, my = 0.0;
};
CentredSums centred_sums(std::span<const double> x, std::span<const double> y);

// Pearson's r of two series of equal length (SciPy's pearsonr statistic): NaN when they differ in
// length, hold fewer than two pairs or when either is constant. Clamped to [-1, 1].
double pearson(std::span<const double> x, std::span<const double> y);

// The least-squares line y = slope * x + intercept (SciPy's linregress).
struct LinearFit {
  double slope = 0.0;
  double intercept = 0.0;
  double r = 0.0;
};
// NaN members when the lengths differ, fewer than two pairs are given or x is constant; r is NaN
// (and the line still fitted) when only y is constant.
LinearFit linear_regression(std::span<const double> x, std::span<const double> y);

}  // namespace kovra::compute::stats
