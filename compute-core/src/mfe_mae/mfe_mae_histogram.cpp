// Histogram and summary of one list of excursions.
#include <algorithm>
#include <cmath>

#include "kovra/numeric.hpp"
#include "mfe_mae.hpp"

namespace kovra::compute {

using Json = nlohmann::json;

// Interpolates linearly between the two neighbours of rank (n-1)·q/100, for q within 0..100. For
// {10, 20, 30, 40} and q = 25 the rank is 0.75, giving 0.75 · 10 + 10 = 17.5.
double sorted_percentile(std::span<const double> v, double q) {
  const std::size_t n = v.size();
  if (n == 0) return 0.0;
  const double rank = static_cast<double>(n - 1) * (q / 100.0);
  const auto low = static_cast<std::size_t>(std::floor(rank));
  const auto high = static_cast<std::size_t>(std::ceil(rank));
  if (low == high || high >= n) return v[std::min(low, n - 1)];
  return (rank - static_cast<double>(low)) * (v[high] - v[low]) + v[low];
}

Json excursion_histogram(std::span<const double> values) {
  const std::size_t n = values.size();
  if (n == 0)
    return Json{{"counts", Json::array()}, {"edges", Json::array()}, {"stats", Json::object()}};
  std::vector<double> sorted(values.begin(), values.end());
  std::sort(sorted.begin(), sorted.end());  // finite values only
  const double lo = sorted.front(), hi = sorted.back();
  std::vector<std::uint64_t> counts;
  std::vector<double> edges;
  // With practically equal values the bin width would be about zero and the division below
  // meaningless, so one bin takes them all.
  if (std::fabs(hi - lo) < 1e-12) {
    counts = {n};
    edges = {lo, hi + 1.0};
  } else {
    // The truncated square root of n, held within 10..50: 30 values give 10 bins, 400 give 20, and
    // 2500 or more give 50.
    const auto root = static_cast<std::size_t>(std::sqrt(static_cast<double>(n)));
    const std::size_t bins = std::clamp<std::size_t>(root, 10, 50);
    const double width = (hi - lo) / static_cast<double>(bins);
    for (std::size_t j = 0; j <= bins; ++j) edges.push_back(static_cast<double>(j) * width + lo);
    counts.assign(bins, 0);
    for (double v : values) {
      // The maximum falls on the last edge and belongs in the last bin: for 0..100 in 10 bins, 100
      // gives q = 10 and goes to bin 9. Clamping before the cast also absorbs rounding at both
      // ends.
      const double q = std::floor((v - lo) / width);
      const std::size_t k =
          q <= 0 ? 0
                 : (q >= static_cast<double>(bins - 1) ? bins - 1 : static_cast<std::size_t>(q));
      ++counts[k];
    }
  }
  double sum = -0.0;
  // Summing in sorted order makes the rounding independent of the input order.
  for (double v : sorted) sum += v;
  const double mean = sum / static_cast<double>(n);
  double ss = 0.0;
  for (double v : sorted) ss += (v - mean) * (v - mean);
  // The sample deviation divides by n-1, which is zero for a single value.
  const double sd = n == 1 ? 0.0 : std::sqrt(ss / static_cast<double>(n - 1));
  Json count_list = Json::array();
  for (std::uint64_t c : counts) count_list.push_back(c);
  Json edge_list = Json::array();
  for (double e : edges) edge_list.push_back(json_f64(round4_away(e)));
  auto r4 = [](double x) { return json_f64(round4_away(x)); };
  return Json{{"counts", std::move(count_list)},
              {"edges", std::move(edge_list)},
              {"stats",
               {{"count", n},
                {"max", r4(hi)},
                {"mean", r4(mean)},
                {"median", r4(sorted_percentile(sorted, 50))},
                {"min", r4(lo)},
                {"p25", r4(sorted_percentile(sorted, 25))},
                {"p75", r4(sorted_percentile(sorted, 75))},
                {"std", r4(sd)}}}};
}

}  // namespace kovra::compute
