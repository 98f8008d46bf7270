// "distribution.compute": trimmed equal-width histogram and summary statistics of one list.
#include <algorithm>
#include <cmath>

#include "kovra/histogram.hpp"
#include "kovra/numeric.hpp"
#include "kovra/readers.hpp"
#include "method_rows.hpp"

namespace kovra::compute {
namespace {

// Bins allocate edges and counts and are written out three times; beyond this the answer is no
// longer a chart and the allocation could exhaust memory.
constexpr std::int64_t kMaxBins = 1000000;

Json empty_stat() {
  return Json{{"count", 0}, {"kurtosis", 0.0}, {"max", 0.0}, {"mean", 0.0}, {"median", 0.0},
              {"min", 0.0}, {"p25", 0.0},      {"p75", 0.0}, {"skew", 0.0}, {"std", 0.0}};
}

double skewness(std::span<const double> v, double mean) {
  const double n = static_cast<double>(v.size());
  if (v.size() < 3) return 0.0;
  double s2 = 0.0, s3 = 0.0;
  for (double x : v) {
    const double d = x - mean;
    s2 += d * d;
    s3 += (d * d) * d;
  }
  const double m2 = s2 / n;
  if (m2 <= 0.0) return 0.0;
  return (std::sqrt((n - 1.0) * n) / (n - 2.0)) * ((s3 / n) / std::pow(m2, 1.5));
}

double excess_kurtosis(std::span<const double> v, double mean) {
  if (v.size() < 4) return 0.0;
  const double s = std_dev(v, 1);
  if (s == 0.0) return 0.0;
  const double n = static_cast<double>(v.size());
  double s4 = 0.0;
  for (double x : v) {
    const double z = (x - mean) / s;
    s4 += (z * z) * (z * z);
  }
  return ((n - 1.0) * (n - 1.0) * (-3.0)) / ((n - 3.0) * (n - 2.0)) +
         (((1.0 + n) * n) / ((n - 1.0) * (n - 2.0) * (n - 3.0))) * s4;
}

Json rounded_array(std::span<const double> values) {
  Json out = Json::array();
  for (double x : values) out.push_back(json_f64(round4_away(x)));
  return out;
}

JsonResult handle_distribution_compute(const Json& params) {
  std::string by = param_string(params, "by", "profit");
  const std::int64_t bins_param = param_i64(params, "bins", 50);
  if (bins_param > kMaxBins) {
    return invalid_params("bins 最多允许 1000000 个");
  }
  auto read = param_f64_list(params, "values");
  if (!read) return read.take_error();
  const std::vector<double>& values = *read;
  const std::size_t n = values.size();
  if (n == 0) {
    return Json{{"bins", Json::array()},
                {"by", std::move(by)},
                {"counts", Json::array()},
                {"edges", Json::array()},
                {"stat", empty_stat()}};
  }

  const bool has_nan = any_nan(values);
  std::vector<double> sorted;
  if (!has_nan) {
    sorted.assign(values.begin(), values.end());
    std::stable_sort(sorted.begin(), sorted.end());
  }
  auto pct = [&](double q) {
    return has_nan ? std::numeric_limits<double>::quiet_NaN() : percentile_of_sorted(sorted, q);
  };

  const double p1 = pct(1), p99 = pct(99);
  std::vector<double> trimmed;
  for (double v : values) {
    if (p1 <= v && v <= p99) trimmed.push_back(v);
  }
  if (trimmed.empty()) trimmed = values;
  const std::size_t bin_count = bins_param >= 2 ? static_cast<std::size_t>(bins_param) : 1;
  Histogram h = uniform_histogram(trimmed, bin_count);
  std::vector<double> centers(bin_count);
  for (std::size_t k = 0; k < bin_count; ++k) centers[k] = (h.edges[k] + h.edges[k + 1]) * 0.5;

  const double mean = sum_left(values) / static_cast<double>(n);
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double min = has_nan ? nan : sorted.front();
  const double max = has_nan ? nan : sorted.back();
  Json stat{{"count", n},
            {"kurtosis", json_f64(excess_kurtosis(values, mean))},
            {"max", json_f64(max)},
            {"mean", json_f64(mean)},
            {"median", json_f64(pct(50))},
            {"min", json_f64(min)},
            {"p25", json_f64(pct(25))},
            {"p75", json_f64(pct(75))},
            {"skew", json_f64(skewness(values, mean))},
            {"std", json_f64(n == 1 ? 0.0 : std_dev(values, 1))}};
  return Json{{"bins", rounded_array(centers)},
              {"by", std::move(by)},
              {"counts", h.counts},
              {"edges", rounded_array(h.edges)},
              {"stat", std::move(stat)}};
}

}  // namespace

std::span<const MethodEntry> distribution_method_rows() {
  static constexpr MethodEntry kRows[] = {
      {"distribution.compute", "values", &handle_distribution_compute},
  };
  return kRows;
}

}  // namespace kovra::compute
