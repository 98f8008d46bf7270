// Two-pass moments: the means first, then the centred sums, which keeps the cancellation of a
// one-pass formula out of the results.
#include "kovra/stats.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

namespace kovra::compute::stats {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

}  // namespace

CentredSums centred_sums(std::span<const double> x, std::span<const double> y) {
  CentredSums c;
  // The two means' sums side by side in one pass, each from the first value on as mean() adds.
  double sx = 0.0, sy = 0.0;
  for (std::size_t i = 0; i < x.size(); ++i) {
    sx += x[i];
    sy += y[i];
  }
  c.mx = sx / static_cast<double>(x.size());
  c.my = sy / static_cast<double>(y.size());
  for (std::size_t i = 0; i < x.size(); ++i) {
    const double dx = x[i] - c.mx, dy = y[i] - c.my;
    c.sxx += dx * dx;
    c.syy += dy * dy;
    c.sxy += dx * dy;
  }
  return c;
}

double mean(std::span<const double> x) {
  if (x.empty()) return kNaN;
  double s = 0.0;
  for (double v : x) s += v;
  return s / static_cast<double>(x.size());
}

double stddev(std::span<const double> x, std::size_t ddof) {
  if (x.size() <= ddof) return kNaN;
  const double m = mean(x);
  double ss = 0.0;
  for (double v : x) ss += (v - m) * (v - m);
  return std::sqrt(ss / static_cast<double>(x.size() - ddof));
}

double pearson(std::span<const double> x, std::span<const double> y) {
  if (x.size() != y.size() || x.size() < 2) return kNaN;
  const CentredSums c = centred_sums(x, y);
  if (!(c.sxx > 0.0) || !(c.syy > 0.0)) return kNaN;
  const double r = c.sxy / (std::sqrt(c.sxx) * std::sqrt(c.syy));
  return std::isnan(r) ? r : std::clamp(r, -1.0, 1.0);
}

LinearFit linear_regression(std::span<const double> x, std::span<const double> y) {
  if (x.size() != y.size() || x.size() < 2) return {kNaN, kNaN, kNaN};
  const CentredSums c = centred_sums(x, y);
  if (!(c.sxx > 0.0)) return {kNaN, kNaN, kNaN};
  LinearFit fit;
  fit.slope = c.sxy / c.sxx;
  fit.intercept = c.my - fit.slope * c.mx;
  fit.r = c.syy > 0.0 ? std::clamp(c.sxy / (std::sqrt(c.sxx) * std::sqrt(c.syy)), -1.0, 1.0) : kNaN;
  return fit;
}

}  // namespace kovra::compute::stats
