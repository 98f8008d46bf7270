// "distribution.compute": trimmed equal-width histogram and summary statistics of one list.
#include <algorithm>
#include <array>
#include <cmath>

#include "kovra/distribution_request.hpp"
#include "kovra/histogram.hpp"
#include "kovra/numeric.hpp"
#include "kovra/readers.hpp"
#include "method_rows.hpp"
#include "typed_rows.hpp"

namespace kovra::compute {
namespace {

// Bins allocate edges and counts and are written out three times; beyond this the answer is no
// longer a chart and the allocation could exhaust memory.
constexpr std::int64_t kMaxBins = 1000000;

// Has the same ten keys as the stat object built in compute_distribution, so a reader finds the
// same fields whether or not there were values.
Json empty_stat() {
  return Json{{"count", 0}, {"kurtosis", 0.0}, {"max", 0.0}, {"mean", 0.0}, {"median", 0.0},
              {"min", 0.0}, {"p25", 0.0},      {"p75", 0.0}, {"skew", 0.0}, {"std", 0.0}};
}

// Sample-adjusted skewness: the third central moment over the second to the power 1.5, times
// sqrt(n(n-1))/(n-2). For 1, 2, 6 the mean is 3, s2 is 14 and s3 is 18, which gives about 0.595 *
// 2.449 = 1.46.
double skewness(std::span<const double> v, double mean) {
  const double n = static_cast<double>(v.size());
  // Two values would make the divisor n - 2 zero.
  if (v.size() < 3) return 0.0;
  double s2 = 0.0, s3 = 0.0;
  for (double x : v) {
    const double d = x - mean;
    s2 += d * d;
    s3 += (d * d) * d;
  }
  const double m2 = s2 / n;
  // Equal values have no spread to divide by and count as symmetric. A NaN fails this test and
  // carries through to the result.
  if (m2 <= 0.0) return 0.0;
  return (std::sqrt((n - 1.0) * n) / (n - 2.0)) * ((s3 / n) / std::pow(m2, 1.5));
}

// Sample-adjusted kurtosis, 0 for a normal shape. For 1, 2, 3, 4 the fourth powers of z sum to
// 3.69, and -13.5 + 3.333 * 3.69 gives -1.2.
double excess_kurtosis(std::span<const double> v, double mean) {
  // The divisors hold n - 2 and n - 3, so two or three values would divide by zero.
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

// Every statistic reads the values in place; only the selection of the order statistics works
// on a copy.
Json compute_distribution(std::span<const double> values, std::string by, std::size_t bin_count) {
  const std::size_t n = values.size();
  if (n == 0) {
    return Json{{"bins", Json::array()},
                {"by", std::move(by)},
                {"counts", Json::array()},
                {"edges", Json::array()},
                {"stat", empty_stat()}};
  }
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const bool has_nan = any_nan(values);
  // Positions of min, p1, p25, median, p75, p99 and max in the ascending order.
  constexpr std::array<double, 5> kQs{1, 25, 50, 75, 99};
  std::array<PercentileRanks, 5> ranks{};
  // Slots 0 and 1 are the minimum and maximum. Each quantile k then adds its two neighbouring
  // ranks, which come back at 2 + 2k and 3 + 2k.
  std::vector<std::size_t> positions{0, n - 1};
  for (std::size_t k = 0; k < kQs.size(); ++k) {
    ranks[k] = percentile_ranks(n, kQs[k]);
    positions.push_back(ranks[k].lo);
    positions.push_back(ranks[k].hi);
  }
  std::array<double, 5> pct;
  // These NaNs stay in place when the input holds a NaN, and so reach the minimum, maximum and
  // percentiles of the answer.
  pct.fill(nan);
  double min = nan, max = nan;
  // Selection by rank needs values that can be ordered, and a NaN compares false with everything.
  if (!has_nan) {
    std::vector<double> scratch;
    const std::vector<double> at = order_statistics(values, positions, scratch);
    min = at[0];
    max = at[1];
    for (std::size_t k = 0; k < kQs.size(); ++k)
      pct[k] = percentile_between(at[2 + 2 * k], at[3 + 2 * k], ranks[k]);
  }

  // Trimming to P1..P99, both ends included, shapes the histogram only. The statistics below use
  // the full list, so the counts can add up to less than stat.count.
  const double p1 = pct[0], p99 = pct[4];
  std::vector<double> trimmed;
  trimmed.reserve(n);
  for (double v : values) {
    if (p1 <= v && v <= p99) trimmed.push_back(v);
  }
  // With a NaN in the input, p1 and p99 are NaN, every comparison fails and nothing is kept; the
  // histogram then takes the untrimmed list.
  const std::span<const double> binned =
      trimmed.empty() ? values : std::span<const double>(trimmed);
  Histogram h = uniform_histogram(binned, bin_count);
  std::vector<double> centers(bin_count);
  // Reads one edge more than there are bins; a bin from 2 to 4 has its center at 3.
  for (std::size_t k = 0; k < bin_count; ++k) centers[k] = (h.edges[k] + h.edges[k + 1]) * 0.5;

  const double mean = sum_left(values) / static_cast<double>(n);
  // A single value has no sample deviation, as n - 1 would be 0, so std is written as 0.
  Json stat{{"count", n},
            {"kurtosis", json_f64(excess_kurtosis(values, mean))},
            {"max", json_f64(max)},
            {"mean", json_f64(mean)},
            {"median", json_f64(pct[2])},
            {"min", json_f64(min)},
            {"p25", json_f64(pct[1])},
            {"p75", json_f64(pct[3])},
            {"skew", json_f64(skewness(values, mean))},
            {"std", json_f64(n == 1 ? 0.0 : std_dev(values, 1))}};
  return Json{{"bins", rounded_array(centers)},
              {"by", std::move(by)},
              {"counts", h.counts},
              {"edges", rounded_array(h.edges)},
              {"stat", std::move(stat)}};
}

// Only the upper end is refused; small and negative counts are left to bin_count_of.
Check check_bins(std::int64_t bins) {
  if (bins > kMaxBins) return invalid_params("bins 最多允许 1000000 个");
  return std::nullopt;
}

// 0, 1 and negative counts all become one bin. The comparison comes before the cast because -1 as
// an unsigned size would be enormous.
std::size_t bin_count_of(std::int64_t bins) {
  return bins >= 2 ? static_cast<std::size_t>(bins) : 1;
}

// Owns the numbers that the request's span points into, so it must outlive the computation.
struct DistributionOwned {
  std::vector<double> values;
};

Check read_distribution(const Json& params, DistributionOwned& owned, distribution::Request& r) {
  r.by = param_string(params, "by", "profit");
  r.bins = param_i64(params, "bins", 50);
  // Checked before the values are read, so an excessive bin count is refused without decoding the
  // list.
  if (auto e = check_bins(r.bins)) return e;
  KOVRA_TRY(owned.values, param_f64_list(params, "values"));
  r.values = owned.values;
  return std::nullopt;
}

}  // namespace

// Repeats the bin check because a caller with a ready-made request does not pass through
// read_distribution.
JsonResult distribution::compute(const Request& request) {
  if (auto e = check_bins(request.bins)) return *e;
  return compute_distribution(request.values, request.by, bin_count_of(request.bins));
}

namespace {

constexpr TypedRow<DistributionOwned, distribution::Request> kDistributionRows[] = {
    {"distribution.compute",
     "values",
     read_distribution,
     distribution::compute,
     {},
     {.engine_name = "metrics.distribution"}},
};

}  // namespace

std::span<const MethodEntry> distribution_method_rows() {
  // Static storage keeps the returned span valid after the call.
  static constexpr auto kEntries = method_entries<kDistributionRows>();
  return kEntries;
}

}  // namespace kovra::compute
