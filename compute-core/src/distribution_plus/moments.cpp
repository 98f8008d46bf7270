#include "distribution_plus/moments.hpp"

#include <algorithm>
#include <cmath>
#include <kovra/stats.hpp>
#include <limits>

namespace kovra::compute::distribution_plus {
namespace {

double mean_of(std::span<const double> x) { return stats::mean(x); }

}  // namespace

double std_with_ddof(std::span<const double> x, std::size_t ddof) {
  return x.size() <= ddof ? 0.0 : stats::stddev(x, ddof);
}

double skewness(std::span<const double> x) {
  if (x.size() < 3) return 0.0;
  const double s = std_with_ddof(x, 0);
  if (s <= 1e-12) return 0.0;
  const double mean = mean_of(x);
  double sum = 0.0;
  for (double v : x) {
    const double z = (v - mean) / s;
    sum += (z * z) * z;
  }
  return sum / static_cast<double>(x.size());
}

double excess_kurtosis(std::span<const double> x) {
  if (x.size() < 4) return 0.0;
  const double s = std_with_ddof(x, 0);
  if (s <= 1e-12) return 0.0;
  const double mean = mean_of(x);
  double sum = 0.0;
  for (double v : x) {
    const double z = (v - mean) / s;
    const double z2 = z * z;
    sum += z2 * z2;
  }
  return sum / static_cast<double>(x.size()) - 3.0;
}

JarqueBera jarque_bera(std::span<const double> x) {
  if (x.size() < 8 || std_with_ddof(x, 1) <= 1e-12) return {};
  const double s = skewness(x), k = excess_kurtosis(x);
  const double jb = (k * k * 0.25 + s * s) * (static_cast<double>(x.size()) / 6.0);
  return {jb, std::min(1.0, std::exp(-0.5 * jb))};
}

double approx_normal_quantile(double p) {
  if (p <= 0.0) return -std::numeric_limits<double>::infinity();
  if (p >= 1.0) return std::numeric_limits<double>::infinity();
  if (std::fabs(p - 0.5) < 1e-15) return 0.0;
  constexpr double c0 = 2.515517, c1 = 0.802853, c2 = 0.010328;
  constexpr double d1 = 1.432788, d2 = 0.189269, d3 = 0.001308;
  const double q = p < 0.5 ? p : 1.0 - p;
  const double t = std::sqrt(-2.0 * std::log(q));
  const double r = t - (c0 + c1 * t + c2 * t * t) / (1.0 + d1 * t + d2 * t * t + d3 * t * t * t);
  return p < 0.5 ? -r : r;
}

}  // namespace kovra::compute::distribution_plus
