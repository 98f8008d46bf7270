// Moment statistics and the normality test that the extended distribution sections share
// (paired sums come from kovra/stats.hpp). Sums run in index order so figures are fixed to the last
// bit.
#pragma once

#include <cstddef>
#include <span>

namespace kovra::compute::distribution_plus {

// Population (ddof 0) or sample (ddof 1) standard deviation; 0 when n <= ddof.
double std_with_ddof(std::span<const double> x, std::size_t ddof);

// The moment figures of one sample, found in three passes (the mean, the squared deviations, the
// standardised powers) for the summary's sections to share.
struct Moments {
  std::size_t n = 0;
  double sd_population = 0.0;  // std_with_ddof(x, 0)
  double sd_sample = 0.0;      // std_with_ddof(x, 1)
  // Biased skewness: mean of z^3 with z scaled by the population deviation; 0 below 3 values or
  // for a deviation at most 1e-12.
  double skewness = 0.0;
  // Biased excess kurtosis: mean of z^4 minus 3; 0 below 4 values or for a deviation at most
  // 1e-12.
  double excess_kurtosis = 0.0;
};
Moments moments_of(std::span<const double> x);

double skewness(std::span<const double> x);
double excess_kurtosis(std::span<const double> x);

struct JarqueBera {
  double statistic = 0.0;
  double p_value = 0.0;
};
// (0, 0) below 8 values or for a sample deviation at most 1e-12; p is the chi-square(2) tail.
JarqueBera jarque_bera(const Moments& m);
JarqueBera jarque_bera(std::span<const double> x);

// Standard normal quantile by a rational approximation (absolute error below 4.5e-4).
double approx_normal_quantile(double p);

}  // namespace kovra::compute::distribution_plus
