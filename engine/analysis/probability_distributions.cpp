// The reference distributions of the evidence tests: Student's t and the standard normal (tail
// probabilities and quantiles), Fisher's exact test of a 2x2 table and Wilson's score interval.
#include "analysis/probability_distributions.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace kovra::engine::analysis {

namespace {

constexpr double kTiny = 1e-300;

// Continued fraction of the incomplete beta function (modified Lentz), convergent for
// x < (a + 1) / (a + b + 2).
double beta_fraction(double a, double b, double x) {
  const double qab = a + b, qap = a + 1.0, qam = a - 1.0;
  double c = 1.0, d = 1.0 - qab * x / qap;
  if (std::fabs(d) < kTiny) d = kTiny;
  d = 1.0 / d;
  double h = d;
  for (int m = 1; m <= 100000; ++m) {
    const double m2 = 2.0 * m;
    double aa = m * (b - m) * x / ((qam + m2) * (a + m2));
    d = 1.0 + aa * d;
    if (std::fabs(d) < kTiny) d = kTiny;
    c = 1.0 + aa / c;
    if (std::fabs(c) < kTiny) c = kTiny;
    d = 1.0 / d;
    h *= d * c;
    aa = -(a + m) * (qab + m) * x / ((a + m2) * (qap + m2));
    d = 1.0 + aa * d;
    if (std::fabs(d) < kTiny) d = kTiny;
    c = 1.0 + aa / c;
    if (std::fabs(c) < kTiny) c = kTiny;
    d = 1.0 / d;
    const double step = d * c;
    h *= step;
    if (std::fabs(step - 1.0) < 1e-15) break;
  }
  return h;
}

// The regularised incomplete beta function I_x(a, b).
double incomplete_beta(double a, double b, double x) {
  if (x <= 0.0) return 0.0;
  if (x >= 1.0) return 1.0;
  const double log_front =
      std::lgamma(a + b) - std::lgamma(a) - std::lgamma(b) + a * std::log(x) + b * std::log1p(-x);
  const double front = std::exp(log_front);
  if (x < (a + 1.0) / (a + b + 2.0)) return front * beta_fraction(a, b, x) / a;
  return 1.0 - front * beta_fraction(b, a, 1.0 - x) / b;
}

// The positive root of a decreasing tail probability: the x > 0 with tail(x) = p.
template <typename Tail>
double invert_tail(Tail tail, double p) {
  double lo = 0.0, hi = 1.0;
  while (tail(hi) > p && hi < 1e300) hi *= 2.0;
  for (int i = 0; i < 400 && hi - lo > 1e-15 * hi; ++i) {
    const double mid = 0.5 * (lo + hi);
    (tail(mid) > p ? lo : hi) = mid;
  }
  return 0.5 * (lo + hi);
}

// The quantile of a distribution symmetric about 0 from its two-sided tail probability.
template <typename Tail>
double symmetric_quantile(Tail tail, double q) {
  if (!(q > 0.0 && q < 1.0)) return std::numeric_limits<double>::quiet_NaN();
  if (q == 0.5) return 0.0;
  const double x = invert_tail(tail, 2.0 * std::min(q, 1.0 - q));
  return q > 0.5 ? x : -x;
}

}  // namespace

double student_t_two_sided_p(double t, double df) {
  if (!std::isfinite(t)) return std::isnan(t) ? t : 0.0;
  return incomplete_beta(0.5 * df, 0.5, df / (df + t * t));
}

double student_t_quantile(double q, double df) {
  return symmetric_quantile([df](double t) { return student_t_two_sided_p(t, df); }, q);
}

double normal_two_sided_p(double z) { return std::erfc(std::fabs(z) / std::sqrt(2.0)); }

double normal_quantile(double q) { return symmetric_quantile(normal_two_sided_p, q); }

double fisher_exact_two_sided(std::int64_t a, std::int64_t b, std::int64_t c, std::int64_t d) {
  const std::int64_t row1 = a + b, row2 = c + d, col1 = a + c;
  const std::int64_t lo = std::max<std::int64_t>(0, col1 - row2), hi = std::min(row1, col1);
  if (hi <= lo) return 1.0;
  // Hypergeometric weights relative to the most likely table, built outward from it by the ratio
  // of neighbouring terms, so no factorial is ever formed.
  const auto ratio = [&](std::int64_t k) {  // P(k + 1) / P(k)
    return static_cast<double>(row1 - k) * static_cast<double>(col1 - k) /
           (static_cast<double>(k + 1) * static_cast<double>(row2 - col1 + k + 1));
  };
  std::int64_t mode = lo;
  while (mode < hi && ratio(mode) > 1.0) ++mode;
  std::vector<double> w(static_cast<std::size_t>(hi - lo + 1), 0.0);
  w[static_cast<std::size_t>(mode - lo)] = 1.0;
  for (std::int64_t k = mode; k < hi; ++k)
    w[static_cast<std::size_t>(k + 1 - lo)] = w[static_cast<std::size_t>(k - lo)] * ratio(k);
  for (std::int64_t k = mode; k > lo; --k)
    w[static_cast<std::size_t>(k - 1 - lo)] = w[static_cast<std::size_t>(k - lo)] / ratio(k - 1);
  // Equal terms within rounding count as equally likely.
  const double seen = w[static_cast<std::size_t>(a - lo)] * (1.0 + 1e-7);
  double total = 0.0, extreme = 0.0;
  for (const double v : w) {
    total += v;
    if (v <= seen) extreme += v;
  }
  return std::min(1.0, extreme / total);
}

Interval wilson_interval(std::int64_t successes, std::int64_t trials, double z) {
  const double n = static_cast<double>(trials);
  const double p = static_cast<double>(successes) / n;
  const double z2 = z * z;
  const double centre = (p + z2 / (2.0 * n)) / (1.0 + z2 / n);
  const double half = z * std::sqrt(p * (1.0 - p) / n + z2 / (4.0 * n * n)) / (1.0 + z2 / n);
  return {std::max(0.0, centre - half), std::min(1.0, centre + half)};
}

}  // namespace kovra::engine::analysis
