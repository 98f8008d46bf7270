// Risk groups over the balance curve: Ulcer and pain index, K-ratio, stagnation, fractal dimension.
#include <algorithm>
#include <cmath>

#include "kovra/equity_floor.hpp"
#include "kovra/numeric.hpp"
#include "risk_groups.hpp"

namespace kovra::compute {
namespace {

using Json = nlohmann::json;

Json zero_k_ratio() { return Json{{"k_ratio", 0.0}, {"r_squared", 0.0}, {"slope", 0.0}}; }

// Mean curve length at sampling step k over all k offsets; nullopt when no offset has two points.
std::optional<double> mean_curve_length(std::span<const double> z, std::size_t k) {
  const std::size_t m = z.size();
  double length_sum = 0.0;
  std::size_t lengths = 0;
  for (std::size_t s = 0; s < k; ++s) {
    // Number of points on the path that starts at offset s, (m - s) / k rounded up. With m = 10
    // and k = 3, offset 0 visits 0, 3, 6, 9 (cnt 4) and offset 1 visits 1, 4, 7 (cnt 3).
    const std::size_t cnt = (m - s + k - 1) / k;
    if (cnt < 2) continue;
    double path = 0.0;
    for (std::size_t i = s + k; i < m; i += k) path += std::fabs(z[i] - z[i - k]);
    const double norm =
        static_cast<double>(m - 1) / (static_cast<double>(cnt - 1) * static_cast<double>(k));
    length_sum += norm * path;
    ++lengths;
  }
  if (lengths == 0) return std::nullopt;
  return length_sum / static_cast<double>(lengths);
}

}  // namespace

// Both indices average over all m points, so points at a peak dilute them. For 100, 90, 100 the
// falls are 0, 10 and 0 percent: the pain index is 10 / 3 = 3.33 and the ulcer index sqrt(100 / 3)
// = 5.77.
Json risk_ulcer(std::span<const double> b) {
  const std::size_t m = b.size();
  if (m <= 1)
    return Json{{"pain_index", 0.0}, {"ulcer_index", 0.0}, {"ulcer_performance_index", 0.0}};
  const std::vector<double> peak = cummax(b);
  double sq = 0.0, sum = 0.0;
  for (std::size_t i = 0; i < m; ++i) {
    // A balance at or below zero is a fall of 100 %; the curve starts at a positive balance.
    const auto fall = drawdown_fraction(peak[i], b[i]);
    // The sign is lost later, in the square and in the fabs. A point without a fall value adds 0
    // but still counts in the mean.
    const double d = fall ? -(*fall * 100.0) : 0.0;
    sq += d * d;
    sum += d;
  }
  const double mf = static_cast<double>(m);
  const double ms = sq / mf;
  const double ulcer = std::sqrt(ms);
  const double pain = std::fabs(sum / mf);
  double upi = 0.0;
  // Total growth in percent, not annualized, per unit of ulcer index: 100 to 110 with an ulcer
  // index of 5 gives 2. A curve that never fell has ms = 0 and keeps 0 instead of dividing by
  // zero.
  if (b[0] > 0 && ms > 0 && b[m - 1] > 0) upi = ((b[m - 1] / b[0]) - 1.0) * 100.0 / ulcer;
  return Json{{"pain_index", json_f64(pain)},
              {"ulcer_index", json_f64(ulcer)},
              {"ulcer_performance_index", json_f64(upi)}};
}

// Fits a line through the log balances by least squares and divides the slope by its standard
// error and by the root of the point count. Balances at or below zero have no logarithm and are
// dropped; the rest are numbered 0 to k - 1 without gaps.
Json risk_k_ratio(std::span<const double> b) {
  if (b.size() < 3) return zero_k_ratio();
  std::vector<double> t;
  for (double v : b) {
    if (v > 0) t.push_back(std::log(v));
  }
  const std::size_t k = t.size();
  // Checked again because the dropped balances may leave fewer than three points, and the standard
  // error divides by k - 2.
  if (k < 3) return zero_k_ratio();
  const double kf = static_cast<double>(k);
  double x_sum = 0.0;
  for (std::size_t i = 0; i < k; ++i) x_sum += static_cast<double>(i);
  const double mx = x_sum / kf;
  const double mt = sum_left(t) / kf;
  double sxx = 0.0, sxt = 0.0;
  for (std::size_t i = 0; i < k; ++i) {
    const double dx = static_cast<double>(i) - mx;
    sxx += dx * dx;
    sxt += (t[i] - mt) * dx;
  }
  if (sxx <= 0) return zero_k_ratio();
  const double slope = sxt / sxx;
  const double intercept = mt - mx * slope;
  double sse = 0.0, sst = 0.0;
  for (std::size_t i = 0; i < k; ++i) {
    const double e = t[i] - (static_cast<double>(i) * slope + intercept);
    sse += e * e;
    sst += (t[i] - mt) * (t[i] - mt);
  }
  double k_ratio = 0.0;
  // A perfect fit has no residual error to divide by, so its k_ratio stays 0 while slope and
  // r_squared are still reported.
  if (sse > 0) {
    const double se = std::sqrt(sse / (kf - 2.0)) / std::sqrt(sxx);
    if (se > 0) k_ratio = slope / se / std::sqrt(kf);
  }
  const double r_squared = sst > 0 ? 1.0 - sse / sst : 0.0;
  return Json{{"k_ratio", json_f64(k_ratio)},
              {"r_squared", json_f64(r_squared)},
              {"slope", json_f64(slope)}};
}

// Counts points below the running peak; touching the peak again ends a period. For 100, 90, 95,
// 100, 80 the periods are indices 1 to 2 (length 2) and 4 to 4 (length 1, ongoing), so the current
// value is 1 and the maximum 2.
Json risk_stagnation(std::span<const double> b) {
  const std::size_t m = b.size();
  if (m <= 1) {
    return Json{{"current_stagnation_trades", 0},
                {"max_stagnation_trades", 0},
                {"stagnation_periods", Json::array()}};
  }
  const std::vector<double> peak = cummax(b);
  struct Period {
    std::size_t start, end, length;
    bool ongoing;
  };
  std::vector<Period> periods;
  std::size_t run = 0, start = 0, longest = 0;
  for (std::size_t i = 0; i < m; ++i) {
    if (b[i] >= peak[i]) {
      if (run >= 1) periods.push_back({start, i - 1, run, false});
      // May point past the end after the last balance, but start is read only when run is at least
      // 1.
      start = i + 1;
      run = 0;
    } else {
      ++run;
      longest = std::max(longest, run);
    }
  }
  if (run >= 1) periods.push_back({start, m - 1, run, true});
  // Longest first; the stable sort keeps periods of equal length in time order, so which ones
  // survive the cut to ten is well defined.
  std::stable_sort(periods.begin(), periods.end(),
                   [](const Period& a, const Period& c) { return a.length > c.length; });
  if (periods.size() > 10) periods.resize(10);
  Json list = Json::array();
  for (const Period& p : periods) {
    Json e{{"end_idx", p.end}, {"length", p.length}, {"start_idx", p.start}};
    if (p.ongoing) e["ongoing"] = true;
    list.push_back(std::move(e));
  }
  return Json{{"current_stagnation_trades", run},
              {"max_stagnation_trades", longest},
              {"stagnation_periods", std::move(list)}};
}

Json risk_fractal_dimension(std::span<const double> b) {
  const std::size_t m = b.size();
  const Json unmeasured{{"fractal_dimension", 1.0}, {"interpretation", "n/a"}, {"n", m}};
  if (m < 10) return unmeasured;
  const auto [lo_it, hi_it] = std::minmax_element(b.begin(), b.end());
  const double lo = *lo_it, hi = *hi_it;
  // The scaling below divides by hi - lo, so a practically constant curve must leave here.
  if (hi - lo < 1e-9) return Json{{"fractal_dimension", 1.0}, {"interpretation", "flat"}, {"n", m}};
  std::vector<double> z;
  z.reserve(m);
  for (double v : b) z.push_back((v - lo) / (hi - lo));
  // A quarter of the points at most, so each offset keeps at least four points. The shortest
  // accepted curve, m = 10, gives 10 / 4 = 2 steps, the fewest a line can be fitted to.
  const std::size_t k_max = m < 40 ? m / 4 : 10;
  std::vector<double> log_inv_k, log_len;
  for (std::size_t k = 1; k <= k_max; ++k) {
    if (auto len = mean_curve_length(z, k)) {
      log_inv_k.push_back(std::log(1.0 / static_cast<double>(k)));
      log_len.push_back(std::log(*len));
    }
  }
  if (log_inv_k.size() < 2) return unmeasured;
  double d = ols_slope(log_inv_k, log_len);
  if (1.0 > d) d = 1.0;
  if (2.0 < d) d = 2.0;
  const char* interpretation = d < 1.2 ? "smooth" : (d < 1.6 ? "moderate" : "irregular");
  return Json{{"fractal_dimension", json_f64(round4_away(d))},
              {"interpretation", interpretation},
              {"n", m}};
}

}  // namespace kovra::compute
