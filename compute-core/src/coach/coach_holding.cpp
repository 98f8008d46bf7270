// Holding-time buckets cut at quantiles of log10 of the holding time: their expectancy, the best
// and worst ranges, and the point after the best range from which trades lose on average.
#include <algorithm>
#include <cmath>

#include "coach/coach_analyses.hpp"
#include "kovra/format.hpp"
#include "kovra/histogram.hpp"
#include "kovra/numeric.hpp"

namespace kovra::compute::coach {
namespace {

struct Bucket {
  Json object;
  double expectancy = 0.0;  // as written
  std::size_t count = 0;
};

std::vector<double> bucket_edges(std::vector<double> sorted_x, std::size_t n_buckets) {
  std::vector<double> edges;
  for (double level : linspace(0, 100, n_buckets + 1)) {
    const double edge = percentile_sorted(sorted_x, level);
    if (edges.empty() || edge != edges.back()) edges.push_back(edge);
  }
  return edges;
}

}  // namespace

std::string format_duration(double s) {
  if (s < 60) return num_text_fixed(s, 0) + "s";
  if (s < 3600) return num_text_fixed(s / 60, 0) + "m";
  if (s < 86400) return num_text_fixed(s / 3600, 1) + "h";
  return num_text_fixed(s / 86400, 1) + "d";
}

Json analyze_optimal_holding(std::span<const double> p, std::span<const double> d,
                             std::size_t n_buckets) {
  const std::size_t rows = std::min(p.size(), d.size());
  std::vector<std::size_t> usable;
  std::vector<double> x;
  usable.reserve(rows);
  x.reserve(rows);
  for (std::size_t i = 0; i < rows; ++i) {
    if (!(d[i] > 0)) continue;
    usable.push_back(i);
    x.push_back(std::log10(std::max(d[i], 1.0)));
  }
  if (usable.size() < 30) return unavailable("too_few_trades");
  // Each x is log10 of at least 1: +0.0 or above, never NaN.
  std::vector<double> sorted_x = x;
  sort_non_negative(sorted_x);
  const std::vector<double> edges = bucket_edges(std::move(sorted_x), n_buckets);
  if (edges.size() < 3) return unavailable("insufficient_variance");

  // Each trade in one bucket: one on an inner edge counts in the bucket above it, so the counts
  // add up to the trades, as the trading-style page's buckets do by the same rule.
  const std::size_t n_cut = edges.size() - 1;
  std::vector<std::size_t> counts(n_cut, 0), wins(n_cut, 0);
  std::vector<double> sums(n_cut, 0.0);
  for (std::size_t k = 0; k < usable.size(); ++k) {
    // The outer edges are the lowest and highest x; rounding in the percentile levels may leave
    // the highest a hair above the top edge.
    const std::size_t b = *bucket_of(edges, std::clamp(x[k], edges.front(), edges.back()));
    const double profit = p[usable[k]];
    ++counts[b];
    wins[b] += profit > 0 ? 1 : 0;
    sums[b] += profit;
  }
  std::vector<Bucket> buckets;
  for (std::size_t b = 0; b < n_cut; ++b) {
    const double lo = edges[b], hi = edges[b + 1];
    const std::size_t count = counts[b];
    const double sum = sums[b];
    if (count == 0) continue;
    const double low = std::pow(10.0, lo), high = std::pow(10.0, hi);
    const double n = static_cast<double>(count);
    Json object{{"label", format_duration(low) + "-" + format_duration(high)},
                {"duration_low_sec", r2(low)},
                {"duration_high_sec", r2(high)},
                {"count", count},
                {"win_rate", r2(static_cast<double>(wins[b]) / n * 100.0)},
                {"avg_pnl", r2(sum / n)},
                {"total_pnl", r2(sum)},
                {"expectancy", r2(sum / n)}};
    const double written = object["expectancy"].get<double>();
    buckets.push_back({std::move(object), written, count});
  }
  if (buckets.empty()) return unavailable("no_buckets");
  std::vector<const Bucket*> eligible;
  for (const Bucket& b : buckets) {
    if (b.count >= 5) eligible.push_back(&b);
  }
  if (eligible.empty()) return unavailable("buckets_too_small");

  std::size_t best = 0, worst = 0;
  for (std::size_t k = 1; k < eligible.size(); ++k) {
    if (eligible[k]->expectancy >= eligible[best]->expectancy) best = k;
    if (eligible[k]->expectancy < eligible[worst]->expectancy) worst = k;
  }
  std::optional<std::size_t> cliff;
  for (std::size_t k = best + 1; k < eligible.size() && !cliff; ++k) {
    if (eligible[k]->expectancy < 0) cliff = k;
  }
  const Json& best_object = eligible[best]->object;
  const Json& worst_object = eligible[worst]->object;
  std::vector<std::string> sentences;
  if (eligible[best]->expectancy >= 0) {
    sentences.push_back(fill_template("最佳持仓时长区间: {} (期望 {} USD).",
                                      {best_object["label"].get<std::string>(),
                                       num_text_signed_fixed(eligible[best]->expectancy, 2)}));
  } else {
    sentences.emplace_back("⚠ 全部时长区间期望均为负, 当前策略本身可能已失效, 不建议依赖时间止损.");
  }
  Json cliff_object = nullptr, max_holding = nullptr;
  if (cliff) {
    cliff_object = eligible[*cliff]->object;
    max_holding = cliff_object["duration_low_sec"];
    sentences.push_back(fill_template("超过 {} 后期望转负, 建议设置硬性时间止损.",
                                      {format_duration(max_holding.get<double>())}));
  }
  if (worst != best && (!cliff || worst != *cliff) && eligible[worst]->expectancy < 0) {
    sentences.push_back(fill_template("{} 区间期望最差 ({} USD).",
                                      {worst_object["label"].get<std::string>(),
                                       num_text_signed_fixed(eligible[worst]->expectancy, 2)}));
  }
  std::string advice;
  for (const std::string& s : sentences) advice += (advice.empty() ? "" : " ") + s;
  Json list = Json::array();
  for (const Bucket& b : buckets) list.push_back(b.object);
  return Json{{"available", true},
              {"advice", std::move(advice)},
              {"best_bucket", best_object},
              {"buckets", std::move(list)},
              {"cliff_bucket", std::move(cliff_object)},
              {"confidence", confidence_label(usable.size())},
              {"recommended_max_holding_sec", std::move(max_holding)},
              {"worst_bucket", worst_object}};
}

}  // namespace kovra::compute::coach
