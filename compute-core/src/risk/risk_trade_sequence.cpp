// Risk groups over the list of per-trade results: SQN, runs test, Hurst exponent, Gini.
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <string>

#include "kovra/numeric.hpp"
#include "kovra/parallel.hpp"
#include "risk_groups.hpp"

namespace kovra::compute {
namespace {

using Json = nlohmann::json;

const char* sqn_rating(double sqn) {
  if (sqn < 1.6) return "poor";
  if (sqn < 2.0) return "average";
  if (sqn < 2.5) return "good";
  if (sqn < 3.0) return "excellent";
  return "world_class";
}

// The profits in units of the average loss, so a trade list without R-multiples still gives an
// R-like series.
std::vector<double> scaled_by_average_loss(std::span<const double> profit_net) {
  double loss_sum = 0.0;
  std::size_t losses = 0;
  for (double p : profit_net) {
    if (p < 0) {
      loss_sum += p;
      ++losses;
    }
  }
  double unit = 1.0;
  if (losses > 0) {
    const double mean_loss = loss_sum / static_cast<double>(losses);
    unit = mean_loss == 0.0 ? 1.0 : std::fabs(mean_loss);
  }
  std::vector<double> s;
  s.reserve(profit_net.size());
  for (double p : profit_net) s.push_back(p / unit);
  return s;
}

// Rescaled ranges of `L` neighbouring blocks of width w starting at `first`, added to the sum in
// block order. Each block is read twice: once for its sums, once for the range of the running
// deviation and the squares (the same sums, in the same order, as the mean and std_dev of the
// block). The blocks are worked on side by side only to keep the processor's adders busy: every
// block keeps its own sums.
template <std::size_t L>
void add_rescaled_ranges(const double* first, std::size_t w, double& ratio_sum,
                         std::size_t& ratios) {
  const double wf = static_cast<double>(w);
  double sum[L], sum_neg[L], mean[L], sd_mean[L], y[L], lo[L], hi[L], ss[L];
  for (std::size_t l = 0; l < L; ++l) {
    sum[l] = 0.0;
    sum_neg[l] = -0.0;
  }
  for (std::size_t i = 0; i < w; ++i) {
    for (std::size_t l = 0; l < L; ++l) {
      const double v = first[l * w + i];
      sum[l] += v;
      sum_neg[l] += v;
    }
  }
  for (std::size_t l = 0; l < L; ++l) {
    mean[l] = sum[l] / wf;
    sd_mean[l] = sum_neg[l] / wf;
    const double v = first[l * w];
    y[l] = 0.0 + (v - mean[l]);
    lo[l] = hi[l] = y[l];
    const double d = v - sd_mean[l];
    ss[l] = -0.0 + d * d;
  }
  for (std::size_t i = 1; i < w; ++i) {
    for (std::size_t l = 0; l < L; ++l) {
      const double v = first[l * w + i];
      y[l] += v - mean[l];
      lo[l] = y[l] < lo[l] ? y[l] : lo[l];
      hi[l] = y[l] > hi[l] ? y[l] : hi[l];
      const double d = v - sd_mean[l];
      ss[l] += d * d;
    }
  }
  for (std::size_t l = 0; l < L; ++l) {
    const double s = std::sqrt(ss[l] / (wf - 1.0));
    if (s > 0) {
      ratio_sum += (hi[l] - lo[l]) / s;
      ++ratios;
    }
  }
}

// Mean rescaled range of the complete blocks of width w; nullopt when no block varies.
std::optional<double> mean_rescaled_range(std::span<const double> x, std::size_t w) {
  double ratio_sum = 0.0;
  std::size_t ratios = 0;
  constexpr std::size_t kSideBySide = 4;
  const std::size_t blocks = x.size() / w;
  std::size_t b = 0;
  for (; b + kSideBySide <= blocks; b += kSideBySide) {
    add_rescaled_ranges<kSideBySide>(x.data() + b * w, w, ratio_sum, ratios);
  }
  for (; b < blocks; ++b) add_rescaled_ranges<1>(x.data() + b * w, w, ratio_sum, ratios);
  if (ratios == 0) return std::nullopt;
  return ratio_sum / static_cast<double>(ratios);
}

}  // namespace

double ols_slope(std::span<const double> x, std::span<const double> y) {
  const double mx = sum_left(x) / static_cast<double>(x.size());
  const double my = sum_left(y) / static_cast<double>(y.size());
  double sxx = 0.0, sxy = 0.0;
  for (double xi : x) sxx += (xi - mx) * (xi - mx);
  const std::size_t n = std::min(x.size(), y.size());
  for (std::size_t i = 0; i < n; ++i) sxy += (x[i] - mx) * (y[i] - my);
  return sxx == 0.0 ? 0.0 : sxy / sxx;
}

Json risk_sqn(std::span<const double> profit_net,
              std::optional<std::span<const double>> r_multiple) {
  std::vector<double> s;
  const char* method = "approx";
  if (r_multiple) {
    for (double r : *r_multiple) {
      if (std::isfinite(r)) s.push_back(r);
    }
  }
  if (s.size() >= 2) {
    method = "r_multiple";
  } else if (profit_net.size() < 2) {
    return Json{{"method", "n/a"}, {"n", profit_net.size()}, {"rating", "n/a"}, {"sqn", 0.0}};
  } else {
    s = scaled_by_average_loss(profit_net);
  }
  const std::size_t m = s.size();
  const double mean = sum_left(s) / static_cast<double>(m);
  const double sd = std_dev(s, 1);
  double sqn = 0.0;
  const char* rating = "poor";
  if (sd > 0) {
    sqn = std::sqrt(static_cast<double>(std::min<std::size_t>(m, 100))) * (mean / sd);
    rating = sqn_rating(sqn);
  }
  return Json{{"avg_r", json_f64(mean)}, {"method", method},     {"n", m},
              {"rating", rating},        {"sqn", json_f64(sqn)}, {"std_r", json_f64(sd)}};
}

Json risk_z_score(std::span<const double> profit_net) {
  std::uint64_t wins = 0, losses = 0, runs = 0;
  int previous = 0;
  for (double p : profit_net) {
    const int sign = p > 0 ? 1 : (p < 0 ? -1 : 0);
    if (sign == 0) continue;
    sign > 0 ? ++wins : ++losses;
    if (sign != previous) ++runs;
    previous = sign;
  }
  const std::uint64_t m = wins + losses;
  if (m < 4) return Json{{"interpretation", "n/a"}, {"n", m}, {"z_score", 0.0}};
  if (wins == 0 || losses == 0) {
    return Json{
        {"interpretation", "n/a"}, {"losses", losses}, {"n", m}, {"wins", wins}, {"z_score", 0.0}};
  }
  const double w = static_cast<double>(wins), l = static_cast<double>(losses);
  const double mf = static_cast<double>(m);
  const double g = (w + w) * l;
  const double expected = g / mf + 1.0;
  const double var = ((g - mf) * g) / ((mf - 1.0) * (mf * mf));
  const double sd = var > 0 ? std::sqrt(var) : 0.0;
  const double z = sd > 0 ? (static_cast<double>(runs) - expected) / sd : 0.0;
  const char* interpretation = z > 1.96 ? "alternating" : (z < -1.96 ? "trending" : "random");
  return Json{{"interpretation", interpretation},
              {"losses", losses},
              {"n", m},
              {"runs_actual", runs},
              {"runs_expected", json_f64(expected)},
              {"wins", wins},
              {"z_score", json_f64(z)}};
}

Json risk_hurst(std::span<const double> profit_net) {
  const std::size_t n = profit_net.size();
  const Json short_result{{"hurst", 0.5}, {"interpretation", "n/a"}, {"n", n}};
  if (n < 20) return short_result;
  const std::size_t w_max = std::min<std::size_t>(n / 2, 100);
  // Each width is measured on its own, so on a long list the widths are measured side by side.
  const auto ranges = [&](std::size_t k) { return mean_rescaled_range(profit_net, k + 2); };
  const std::size_t widths = w_max - 1;
  std::vector<std::optional<double>> rs;
  if (n * widths > 200000) {
    rs = parallel_map(widths, ranges);
  } else {
    for (std::size_t k = 0; k < widths; ++k) rs.push_back(ranges(k));
  }
  std::vector<double> log_w, log_rs;
  for (std::size_t k = 0; k < widths; ++k) {
    if (rs[k]) {
      log_w.push_back(std::log(static_cast<double>(k + 2)));
      log_rs.push_back(std::log(*rs[k]));
    }
  }
  if (log_w.size() < 3) return short_result;
  double h = ols_slope(log_w, log_rs);
  h = std::max(h, 0.0);
  h = std::min(h, 1.0);
  const char* interpretation = h > 0.6 ? "trending" : (h < 0.4 ? "mean_reverting" : "random_walk");
  return Json{{"hurst", json_f64(round4_away(h))}, {"interpretation", interpretation}, {"n", n}};
}

Json risk_gini(std::span<const double> profit_net) {
  const std::size_t n = profit_net.size();
  std::vector<double> a;
  a.reserve(n);
  for (double p : profit_net) a.push_back(std::fabs(p));
  if (sum_left(a) == 0.0) return Json{{"gini", 0.0}, {"interpretation", "uniform"}, {"n", n}};
  sort_non_negative(a);  // finite values only
  double running = 0.0, c_sum = 0.0;
  for (double v : a) {
    running += v;
    c_sum += running;
  }
  const double nf = static_cast<double>(n);
  double g = ((nf + 1.0) - (c_sum / running) * 2.0) / nf;
  g = std::min(g, 1.0);
  g = std::max(g, 0.0);
  const char* interpretation = g < 0.3 ? "均匀分布" : (g < 0.5 ? "中等集中" : "高度集中");
  return Json{{"gini", json_f64(round4_away(g))}, {"interpretation", interpretation}, {"n", n}};
}

}  // namespace kovra::compute
