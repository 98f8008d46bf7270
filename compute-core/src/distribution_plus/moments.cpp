// Moment statistics and the normality test that the extended distribution sections share (paired
// sums come from kovra/stats.hpp).
#include "distribution_plus/moments.hpp"

#include <algorithm>
#include <cmath>
#include <kovra/stats.hpp>
#include <limits>

namespace kovra::compute::distribution_plus {

// stats::stddev is reached only with more values than ddof, so a divisor of n - ddof is at least 1
// there.
double std_with_ddof(std::span<const double> x, std::size_t ddof) {
  return x.size() <= ddof ? 0.0 : stats::stddev(x, ddof);
}

Moments moments_of(std::span<const double> x) {
  Moments m;
  m.n = x.size();
  if (m.n == 0) return m;
  const double nd = static_cast<double>(m.n);
  double sum = 0.0;
  for (const double v : x) sum += v;
  const double mean = sum / nd;
  double ss = 0.0;
  for (const double v : x) ss += (v - mean) * (v - mean);
  m.sd_population = std::sqrt(ss / nd);
  m.sd_sample = m.n > 1 ? std::sqrt(ss / static_cast<double>(m.n - 1)) : 0.0;
  // Both deviations are already set at this point; only the shape figures stay 0. The threshold
  // also keeps z from dividing by a deviation that is nearly nothing.
  if (m.n < 3 || m.sd_population <= 1e-12) return m;
  const double s = m.sd_population;
  double cubes = 0.0, fourths = 0.0;
  for (const double v : x) {
    const double z = (v - mean) / s;
    const double z2 = z * z;
    cubes += z2 * z;
    fourths += z2 * z2;
  }
  m.skewness = cubes / nd;
  if (m.n >= 4) m.excess_kurtosis = fourths / nd - 3.0;
  return m;
}

double skewness(std::span<const double> x) { return moments_of(x).skewness; }

double excess_kurtosis(std::span<const double> x) { return moments_of(x).excess_kurtosis; }

JarqueBera jarque_bera(const Moments& m) {
  if (m.n < 8 || m.sd_sample <= 1e-12) return {};
  const double s = m.skewness, k = m.excess_kurtosis;
  // For n = 60, skewness 0.5 and excess kurtosis 1, this is (0.25 + 0.25) * 10 = 5, and p is
  // exp(-2.5), about 0.082.
  const double jb = (k * k * 0.25 + s * s) * (static_cast<double>(m.n) / 6.0);
  return {jb, std::min(1.0, std::exp(-0.5 * jb))};
}

JarqueBera jarque_bera(std::span<const double> x) { return jarque_bera(moments_of(x)); }

double approx_normal_quantile(double p) {
  if (p <= 0.0) return -std::numeric_limits<double>::infinity();
  if (p >= 1.0) return std::numeric_limits<double>::infinity();
  if (std::fabs(p - 0.5) < 1e-15) return 0.0;
  constexpr double c0 = 2.515517, c1 = 0.802853, c2 = 0.010328;
  constexpr double d1 = 1.432788, d2 = 0.189269, d3 = 0.001308;
  // The approximation covers one tail, and the other follows by symmetry, with the sign restored
  // at the return. For p = 0.975, q is 0.025, t about 2.716 and r about 1.960; p = 0.025 gives
  // -1.960 from the same steps.
  const double q = p < 0.5 ? p : 1.0 - p;
  const double t = std::sqrt(-2.0 * std::log(q));
  const double r = t - (c0 + c1 * t + c2 * t * t) / (1.0 + d1 * t + d2 * t * t + d3 * t * t * t);
  return p < 0.5 ? -r : r;
}

}  // namespace kovra::compute::distribution_plus
