// Sections over the trades' other columns: holding time, R multiples, entry time, lot size,
// stop distances and waiting time.
#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include "distribution_plus/moments.hpp"
#include "distribution_plus/sections.hpp"
#include "kovra/huge_pages.hpp"
#include "kovra/numeric.hpp"
#include "kovra/stats.hpp"
#include "metric_passes.hpp"

namespace kovra::compute::distribution_plus {
namespace {

constexpr std::size_t kScatterPoints = 5000;

// The values must not be empty, as the division would then be 0 / 0; each caller tests for that
// first. Summing in index order keeps the last bits reproducible.
double mean_in_order(std::span<const double> v) {
  double sum = 0.0;
  for (double x : v) sum += x;
  return sum / static_cast<double>(v.size());
}

// Quartile edges: the percentiles at 0, 25, 50, 75 and 100 of the values (found by selection,
// not a full sort), each kept when it differs from the last edge kept by more than `tolerance`
// (exact equality for 0). `scale` maps each value selected before the interpolation, for values
// whose order it keeps.
template <typename Scale>
std::vector<double> quartile_edges(std::span<const double> values, double tolerance, Scale scale) {
  constexpr std::array<double, 5> kQs{0.0, 25.0, 50.0, 75.0, 100.0};
  std::array<PercentileRanks, 5> ranks{};
  std::vector<std::size_t> positions;
  // Each percentile needs the two ranks it lies between. They are pushed as a pair, so percentile
  // k later reads its values at 2k and 2k + 1; the order of the pushes must match that.
  for (std::size_t k = 0; k < kQs.size(); ++k) {
    ranks[k] = percentile_ranks(values.size(), kQs[k]);
    positions.push_back(ranks[k].lo);
    positions.push_back(ranks[k].hi);
  }
  std::vector<double> scratch;
  const std::vector<double> at = order_statistics(values, positions, scratch);
  std::vector<double> edges;
  for (std::size_t k = 0; k < kQs.size(); ++k) {
    const double e = percentile_between(scale(at[2 * k]), scale(at[2 * k + 1]), ranks[k]);
    // Repeated percentiles collapse here. Ninety-nine 1s and one 5 give 1, 1, 1, 1, 5 and so the
    // edges {1, 5}, a single bucket; a constant column leaves one edge and no bucket at all.
    if (edges.empty() ||
        (tolerance == 0.0 ? e != edges.back() : std::fabs(e - edges.back()) > tolerance)) {
      edges.push_back(e);
    }
  }
  return edges;
}

// Serves both the quartile buckets and the hourly slots. A win is a profit above 0, so a zero
// profit raises count but not wins and lowers the win rate.
struct BucketTally {
  std::uint64_t count = 0, wins = 0;
  double sum = 0.0;
};

// Each value's bucket between consecutive edges: [lower, upper), the last bucket closed. Values
// outside every bucket (none, for edges drawn from the values themselves) are left out. At most
// five edges make four buckets. No branch follows the data: a value's bucket is the count of
// edges at or below it, and a value outside adds -0.0, which changes no sum.
template <typename Key>
std::vector<BucketTally> tally_buckets(const std::vector<double>& edges, std::size_t m, Key key,
                                       std::span<const double> profits) {
  // The fixed array below holds five edges, and the copy into it does not check the length.
  // Raising the number of quantiles in quartile_edges means raising this bound and the unroll
  // count with it.
  constexpr std::size_t kMaxBuckets = 4;
  std::vector<BucketTally> tally(edges.size() < 2 ? 0 : edges.size() - 1);
  // Fewer than two edges bound no bucket. Returning here keeps front() and back() off an empty
  // vector and stops tally.size() - 1 from wrapping around.
  if (tally.empty()) return tally;
  // Edges past the last one never lie at or below a finite value.
  std::array<double, kMaxBuckets + 1> at{};
  at.fill(std::numeric_limits<double>::infinity());
  std::copy(edges.begin(), edges.end(), at.begin());
  const double lo = edges.front(), hi = edges.back();
  const std::size_t last = tally.size() - 1;
  for (std::size_t i = 0; i < m; ++i) {
    const double v = key(i);
    const bool inside = (v >= lo) & (v <= hi);
    std::size_t above = 0;  // edges at or below v: the upper bound's position
#pragma GCC unroll 5
    for (const double e : at) above += static_cast<std::size_t>(e <= v);
    // With edges 0, 10, 20, 30, a value of 10 has two edges at or below it and goes to bucket 1.
    // The top value 30 has four, which would be bucket 3, and is pulled back to the last bucket,
    // 2. A value under the lowest edge also gets a valid index, bucket 0, but `inside` keeps it
    // from counting.
    BucketTally& t = tally[std::min(above == 0 ? 0 : above - 1, last)];
    const double x = profits[i];
    t.count += static_cast<std::uint64_t>(inside);
    t.wins += static_cast<std::uint64_t>(inside & (x > 0));
    t.sum += value_or_negative_zero(x, inside);
  }
  return tally;
}

// Labels go by bucket position, not by quartile: when equal edges were merged and only two buckets
// remain, they take the first two labels. The edges are rounded only for output, after the tally
// has used them at full precision.
template <std::size_t N>
Json bucket_rows(const std::vector<double>& edges, const std::vector<BucketTally>& tally,
                 const std::array<const char*, N>& labels, const char* min_key, const char* max_key,
                 int win_rate_digits) {
  Json rows = Json::array();
  for (std::size_t b = 0; b < tally.size() && b < N; ++b) {
    const BucketTally& t = tally[b];
    // Skipping an empty bucket also keeps the averages below from dividing by zero.
    if (t.count == 0) continue;
    const double count = static_cast<double>(t.count);
    rows.push_back(
        {{"label", labels[b]},
         {min_key, rounded(edges[b], 4)},
         {max_key, rounded(edges[b + 1], 4)},
         {"count", t.count},
         {"win_rate", rounded(static_cast<double>(t.wins) / count * 100.0, win_rate_digits)},
         {"avg_profit", rounded(t.sum / count, 2)},
         {"total_profit", rounded(t.sum, 2)}});
  }
  return rows;
}

// Only distances above 0 count, and the comparison drops NaN as well, which the sort in
// ascending_copy relies on. The mean and deviation read the kept values in trade order, while the
// percentiles and extremes read the sorted copy.
Json distance_stats(std::span<const double> values) {
  std::vector<double> kept;
  for (const double v : values)
    if (v > 0) kept.push_back(v);
  if (kept.empty()) return Json{{"available", false}, {"count", 0}};
  const HugeBuffer<double> sorted = ascending_copy(kept);
  return Json{{"available", true},
              {"count", kept.size()},
              {"mean", rounded(mean_in_order(kept), 1)},
              {"median", rounded(percentile_of_sorted(sorted, 50), 1)},
              {"std", rounded(kept.size() == 1 ? 0.0 : std_with_ddof(kept, 1), 1)},
              {"min", rounded(sorted.front(), 1)},
              {"max", rounded(sorted.back(), 1)},
              {"p25", rounded(percentile_of_sorted(sorted, 25), 1)},
              {"p75", rounded(percentile_of_sorted(sorted, 75), 1)}};
}

Json histogram_json(const EqualWidthHistogram& h, int edge_digits) {
  Json edges = Json::array();
  for (const double e : h.edges) edges.push_back(rounded(e, edge_digits));
  return Json{{"counts", h.counts}, {"edges", std::move(edges)}};
}

// With limits 10 and 50, 400 values give 20 bins, 50 values give 7 raised to 10, and 10000 give
// 100 cut to 50. The lower limit must be at least 1, because equal_width_histogram subtracts 1
// from the bin count.
std::size_t sqrt_bins(std::size_t count, std::size_t lo, std::size_t hi) {
  const auto b = static_cast<std::size_t>(std::floor(std::sqrt(static_cast<double>(count))));
  return std::clamp(b, lo, hi);
}

}  // namespace

std::vector<std::size_t> scatter_sample_indices(std::size_t m) {
  std::vector<std::size_t> out;
  if (m <= kScatterPoints) {
    out.resize(m);
    for (std::size_t i = 0; i < m; ++i) out[i] = i;
    return out;
  }
  // For 12000 points the step is 2.4, so the positions run 0, 2, 4, 7 and end at 11997. The step
  // is above 1, so no position repeats, and the last stays below m; unlike curve_point_indices,
  // the final point itself need not appear.
  const double step = static_cast<double>(m) / static_cast<double>(kScatterPoints);
  out.reserve(kScatterPoints);
  for (std::size_t j = 0; j < kScatterPoints; ++j)
    out.push_back(static_cast<std::size_t>(std::floor(static_cast<double>(j) * step)));
  return out;
}

EqualWidthHistogram equal_width_histogram(std::span<const double> values, std::size_t bins,
                                          double lo, double hi) {
  // A constant series takes the width of 1: ten bins over the single value 3 get edges 3 to 13,
  // and every value lands in bin 0.
  const double width = hi - lo > 0 ? (hi - lo) / static_cast<double>(bins) : 1.0;
  EqualWidthHistogram h;
  h.edges.resize(bins + 1);
  for (std::size_t k = 0; k <= bins; ++k) h.edges[k] = lo + static_cast<double>(k) * width;
  h.counts.assign(bins, 0);
  const double last = static_cast<double>(bins - 1);
  for (const double v : values) {
    // Clamped as a real first: a subnormal range can make the quotient infinite or NaN.
    const double q = std::floor((v - lo) / width);
    // The negated test sends NaN as well as negative quotients to bin 0, and min brings infinity
    // down to the last bin, so the cast to an integer is always defined. It also closes the top
    // bin: over 0 to 10 in 5 bins, the value 10 gives quotient 5 and is counted in bin 4.
    const double idx = !(q > 0) ? 0.0 : std::min(q, last);
    ++h.counts[static_cast<std::size_t>(idx)];
  }
  return h;
}

Json build_duration_scatter(std::span<const double> profits, std::span<const double> duration_sec) {
  if (profits.empty() || duration_sec.empty()) {
    return Json{{"buckets", Json::array()},
                {"points", Json::array()},
                {"regression", {{"intercept", 0.0}, {"r_squared", 0.0}, {"slope", 0.0}}}};
  }
  const std::size_t m = std::min(profits.size(), duration_sec.size());
  const std::span<const double> seconds = duration_sec.first(m);
  auto hours = [&](std::size_t i) { return seconds[i] / 3600.0; };
  // The regression is fitted to these same sampled points, at most 5000 of them, whereas the
  // buckets further down use all m pairs.
  const std::vector<std::size_t> sampled = scatter_sample_indices(m);
  Json points = Json::array();
  std::vector<double> xs, ys;
  xs.reserve(sampled.size());
  ys.reserve(sampled.size());
  for (const std::size_t i : sampled) {
    points.push_back({{"duration_h", rounded(hours(i), 4)}, {"profit", rounded(profits[i], 2)}});
    xs.push_back(hours(i));
    ys.push_back(profits[i]);
  }
  double slope = 0.0, intercept = 0.0, r2 = 0.0;
  // Durations with no spread leave slope, intercept and fit at 0. When there is some spread but
  // either sum of squares is negligible, the line is flat at the mean profit instead.
  if (xs.size() >= 2 && std_with_ddof(xs, 0) > 0) {
    const stats::CentredSums s = stats::centred_sums(xs, ys);
    if (s.sxx <= 1e-12 || s.syy <= 1e-12) {
      intercept = s.my;
    } else {
      slope = s.sxy / s.sxx;
      intercept = s.my - s.mx * slope;
      // Rounding can carry the quotient slightly past 1 in size; the clamp keeps r_squared within
      // 0 to 1.
      const double r = std::clamp(s.sxy / std::sqrt(s.syy * s.sxx), -1.0, 1.0);
      r2 = r * r;
    }
  }
  Json buckets = Json::array();
  // Below ten pairs the bucket list stays empty, but the points and the regression are still
  // reported.
  if (m >= 10) {
    // Dividing by 3600 keeps the order of the seconds, so the hours' percentiles come from the
    // seconds selected and then divided. Only a duration too small to divide to anything but
    // zero would tie there with the true zeros; such a column is divided out first.
    const bool divides_apart = std::all_of(seconds.begin(), seconds.end(), [](double s) {
      return s == 0.0 || std::fabs(s) >= 1e-300;
    });
    auto to_hours = [](double s) { return s / 3600.0; };
    std::vector<double> edges;
    if (divides_apart) {
      edges = quartile_edges(seconds, 0.0, to_hours);
    } else {
      HugeBuffer<double> divided(m);
      for (std::size_t i = 0; i < m; ++i) divided[i] = hours(i);
      edges = quartile_edges(divided, 0.0, [](double h) { return h; });
    }
    // The tally keys go through the same division by 3600 as the edges, so a duration lying on an
    // edge compares equal to it rather than missing it by a rounding error.
    static constexpr std::array<const char*, 4> kLabels{"Q1 短", "Q2", "Q3", "Q4 长"};
    buckets =
        bucket_rows(edges, tally_buckets(edges, m, hours, profits), kLabels, "min_h", "max_h", 2);
  }
  return Json{{"buckets", std::move(buckets)},
              {"points", std::move(points)},
              {"regression",
               {{"intercept", rounded(intercept, 4)},
                {"p_value", 1.0},
                {"r_squared", rounded(r2, 4)},
                {"slope", rounded(slope, 4)}}}};
}

Json build_r_multiple(std::span<const double> r) {
  if (r.empty())
    return Json{{"available", false}, {"message", "缺少 R-multiple 数据（需要原始 SL）"}};
  const std::size_t a = r.size();
  const HugeBuffer<double> sorted = ascending_copy(r);
  const double lo = sorted.front(), hi = sorted.back();
  const EqualWidthHistogram h = equal_width_histogram(r, sqrt_bins(a, 10, 50), lo, hi);
  // Zeros join neither list but still count in the win rate's divisor. For 2, -1, 0, 1 the win
  // rate is 50, the average win 1.5, the average loss -1 and the expectancy 0.5.
  std::vector<double> wins, losses;
  for (const double v : r) {
    if (v > 0) wins.push_back(v);
    if (v < 0) losses.push_back(v);
  }
  return Json{
      {"available", true},
      {"n", a},
      {"expectancy_r", rounded(mean_in_order(r), 4)},
      {"std_r", rounded(std_with_ddof(r, 1), 4)},
      {"min_r", rounded(lo, 4)},
      {"max_r", rounded(hi, 4)},
      {"p25", rounded(percentile_of_sorted(sorted, 25), 4)},
      {"p50", rounded(percentile_of_sorted(sorted, 50), 4)},
      {"p75", rounded(percentile_of_sorted(sorted, 75), 4)},
      {"win_rate_r", rounded(static_cast<double>(wins.size()) / static_cast<double>(a) * 100.0, 2)},
      {"avg_win_r", rounded(wins.empty() ? 0.0 : mean_in_order(wins), 4)},
      {"avg_loss_r", rounded(losses.empty() ? 0.0 : mean_in_order(losses), 4)},
      {"histogram", histogram_json(h, 4)}};
}

Json build_time_scatter(std::span<const double> profits, std::span<const double> open_hour,
                        std::span<const double> open_minute) {
  if (profits.empty() || open_hour.empty()) {
    return Json{{"hourly_density", Json::array()}, {"points", Json::array()}};
  }
  const std::size_t m = std::min(profits.size(), open_hour.size());
  // Minutes are optional: a trade beyond the end of that column is taken to open on the hour,
  // which is why m ignores its length. Hour 9 with minute 30 becomes 9.5.
  auto entry_time = [&](std::size_t i) {
    const double minute = i < open_minute.size() ? open_minute[i] : 0.0;
    return minute / 60.0 + open_hour[i];
  };
  Json points = Json::array();
  for (const std::size_t i : scatter_sample_indices(m))
    points.push_back({{"hour", rounded(entry_time(i), 2)}, {"profit", rounded(profits[i], 2)}});
  // The density covers all m trades, not the sampled points, and groups by the hour alone. Hours
  // without trades are left out of the output, so a reader must go by the "hour" key and not by
  // the row's position.
  std::array<BucketTally, 24> slots{};
  for (std::size_t i = 0; i < m; ++i) {
    // The reader has made every hour a whole number in 0..23; the clamp only guards the index.
    const auto h = static_cast<std::size_t>(std::clamp(open_hour[i], 0.0, 23.0));
    const double x = profits[i];
    BucketTally& t = slots[h];
    ++t.count;
    t.wins += x > 0 ? 1 : 0;
    t.sum += x;
  }
  Json density = Json::array();
  for (std::size_t h = 0; h < slots.size(); ++h) {
    const BucketTally& t = slots[h];
    if (t.count == 0) continue;
    const double count = static_cast<double>(t.count);
    density.push_back({{"hour", h},
                       {"count", t.count},
                       {"total_profit", rounded(t.sum, 2)},
                       {"avg_profit", rounded(t.sum / count, 2)},
                       {"win_rate", rounded(static_cast<double>(t.wins) / count * 100.0, 2)}});
  }
  return Json{{"hourly_density", std::move(density)}, {"points", std::move(points)}};
}

Json build_profit_lots_corr(std::span<const double> profits, std::span<const double> lots) {
  if (profits.empty() || lots.empty())
    return Json{{"available", false}, {"message", "缺少手数数据"}};
  const std::size_t paired = std::min(profits.size(), lots.size());
  // Requiring lots above 0 and both numbers finite keeps NaN and infinity out of the sums and out
  // of the percentile selection.
  auto usable = [&](std::size_t i) {
    return lots[i] > 0 && std::isfinite(lots[i]) && std::isfinite(profits[i]);
  };
  // Usually every pair is usable and the columns serve as they are; otherwise the usable pairs
  // are copied out in order.
  std::size_t unusable = 0;
  for (std::size_t i = 0; i < paired; ++i) unusable += usable(i) ? 0 : 1;
  // These vectors own the storage that xs and ys view once pairs have been dropped, so they must
  // live as long as the spans. The spans are pointed at them only after the last push_back, when
  // the storage can no longer move.
  std::vector<double> kept_lots, kept_profits;
  std::span<const double> xs = lots.first(paired), ys = profits.first(paired);
  if (unusable > 0) {
    kept_lots = reserved_on_huge_pages<double>(paired - unusable);
    kept_profits = reserved_on_huge_pages<double>(paired - unusable);
    for (std::size_t i = 0; i < paired; ++i) {
      if (!usable(i)) continue;
      kept_lots.push_back(lots[i]);
      kept_profits.push_back(profits[i]);
    }
    xs = kept_lots;
    ys = kept_profits;
  }
  // The limit applies to the usable pairs, and n reports that number, not the length of the
  // columns.
  if (xs.size() < 5) return Json{{"available", false}, {"n", xs.size()}};
  const stats::CentredSums s = stats::centred_sums(xs, ys);
  double r = 0.0;
  if (s.sxx > 1e-12 && s.syy > 1e-12) {
    r = s.sxy / std::sqrt(s.sxx * s.syy);
    // Very large sums can overflow to infinity and leave NaN here. Clamping alone would pass NaN
    // through, so the finite test comes first and falls back to 0.
    r = std::isfinite(r) ? std::clamp(r, -1.0, 1.0) : 0.0;
  }
  // The verdict uses the unrounded r with strict limits: 0.20004 is written as 0.2 yet still reads
  // as a positive correlation, while exactly 0.2 does not.
  const char* verdict = r > 0.2 ? "正相关：大仓更赚" : r < -0.2 ? "负相关：大仓更亏" : "无显著相关";
  // The tolerance merges edges that differ only by rounding noise. If every trade has the same lot
  // size, one edge is left and the bucket list is empty.
  const std::vector<double> edges = quartile_edges(xs, 1e-12, [](double x) { return x; });
  static constexpr std::array<const char*, 4> kLabels{"小仓", "中小", "中大", "大仓"};
  return Json{
      {"available", true},
      {"n", xs.size()},
      {"correlation", rounded(r, 4)},
      {"interpretation", verdict},
      {"buckets", bucket_rows(edges,
                              tally_buckets(
                                  edges, xs.size(), [&](std::size_t i) { return xs[i]; }, ys),
                              kLabels, "min_lots", "max_lots", 1)}};
}

Json build_sl_tp_distance(std::span<const double> sl_pips, std::span<const double> tp_pips) {
  Json sl = distance_stats(sl_pips), tp = distance_stats(tp_pips);
  // A side with no usable distance has no "mean" key, and a non-finite mean is written as null;
  // both read as 0, which makes the ratio 0.
  auto written_mean = [](const Json& o) {
    const auto it = o.find("mean");
    return it != o.end() && it->is_number() ? it->get<double>() : 0.0;
  };
  // The ratio comes from the means as written, to one decimal, so it agrees with the figures
  // shown. Means of 3.04 and 10.06 are written 3.0 and 10.1 and give 3.37, not 3.31. Both must be
  // read before sl and tp are moved into the result.
  const double a = written_mean(sl), b = written_mean(tp);
  const double ratio = a > 0 && b > 0 ? round_away(b / a, 2) : 0.0;
  return Json{{"risk_reward_pips", json_f64(ratio)}, {"sl", std::move(sl)}, {"tp", std::move(tp)}};
}

Json build_wait_time(std::span<const double> wait_hours) {
  std::vector<double> kept;
  // A wait of exactly 0 is kept, unlike a zero stop distance; negative values and NaN are dropped.
  for (const double v : wait_hours)
    if (v >= 0) kept.push_back(v);
  const std::size_t k = kept.size();
  // The sample deviation needs two values, so a single wait is reported as unavailable, with n
  // giving how many were kept.
  if (k <= 1) return Json{{"available", false}, {"n", k}};
  const HugeBuffer<double> sorted = ascending_copy(kept);
  // The range is that of the kept waits, so the bins span exactly the values they count, with 5 to
  // 30 bins depending on how many there are.
  const EqualWidthHistogram h =
      equal_width_histogram(kept, sqrt_bins(k, 5, 30), sorted.front(), sorted.back());
  return Json{{"available", true},
              {"n", k},
              {"mean_h", rounded(mean_in_order(kept), 2)},
              {"median_h", rounded(percentile_of_sorted(sorted, 50), 2)},
              {"std_h", rounded(std_with_ddof(kept, 1), 2)},
              {"min_h", rounded(sorted.front(), 2)},
              {"max_h", rounded(sorted.back(), 2)},
              {"p90_h", rounded(percentile_of_sorted(sorted, 90), 2)},
              {"histogram", histogram_json(h, 2)}};
}

}  // namespace kovra::compute::distribution_plus
