// The robustness metric set of a per-trade P&L series and the summary of resampled metric sets.
#include "robustness/trade_metrics.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include "kovra/numeric.hpp"
#include "metric_passes.hpp"

namespace kovra::compute::robustness {
namespace {

// Reduces a profit series to a small metric set and, for resampled runs, reduces many such sets to
// distribution figures. compute_trade_metrics produces one set and trade_metrics_json renders it,
// while summarize_iterations gathers one metric at a time across the samples and hands that column
// to metric_summary. No state is kept between calls.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

struct MetricField {
  const char* key;
  double TradeMetrics::*field;
};
constexpr std::array<MetricField, 6> kSummaryMetrics{{
    {"net_profit", &TradeMetrics::net_profit},
    {"win_rate", &TradeMetrics::win_rate},
    {"max_drawdown_pct", &TradeMetrics::max_drawdown_pct},
    {"profit_factor", &TradeMetrics::profit_factor},
    {"expectancy", &TradeMetrics::expectancy},
    {"sharpe", &TradeMetrics::sharpe},
}};

Json metric_summary(std::vector<double>& x) {
  const double k = static_cast<double>(x.size());
  // Negative zero is the exact identity of addition: starting from +0.0 would turn a column of
  // negative zeros into +0.0.
  double sum = -0.0;
  for (const double v : x) sum += v;
  // The sum and the deviation are taken before the sort, because reordering the additions could
  // change their last bits. A single sample has no sample deviation and reports 0.
  const double sd = x.size() >= 2 ? std_dev(x, 1) : 0.0;
  // One sort serves the five percentiles; a NaN makes them all NaN and never reaches the sort.
  std::array<double, 5> pct;
  pct.fill(kNaN);
  // NaN compares false with everything, which breaks the ordering std::stable_sort requires.
  if (!any_nan(x)) {
    std::stable_sort(x.begin(), x.end());
    // The order matches the pct indexes read below, with the median first.
    constexpr std::array<double, 5> kQs{50, 5, 25, 75, 95};
    for (std::size_t i = 0; i < kQs.size(); ++i) pct[i] = percentile_of_sorted(x, kQs[i]);
  }
  return Json{{"mean", json_f64(sum / k)}, {"median", json_f64(pct[0])}, {"p5", json_f64(pct[1])},
              {"p25", json_f64(pct[2])},   {"p75", json_f64(pct[3])},    {"p95", json_f64(pct[4])},
              {"std", json_f64(sd)}};
}

}  // namespace

TradeMetrics compute_trade_metrics(std::span<const double> values, double balance) {
  TradeMetrics m;
  const std::size_t n = values.size();
  if (n == 0) return m;
  // Equity accumulated one trade at a time from the balance.
  DrawdownPctWalk drawdown(balance);
  double equity = balance;
  PnlSums sums;
  for (const double v : values) {
    equity = equity + v;
    drawdown.point(equity);
    sums.add(v);
  }
  const double net = sums.net;
  const double nd = static_cast<double>(n);
  m.trade_count = n;
  m.net_profit = net;
  m.win_rate = static_cast<double>(sums.wins) / nd * 100.0;
  m.max_drawdown_pct = drawdown.finish();
  // Without a losing trade the factor is 0, not infinity: gains of 300 against losses of -150 give
  // 2, gains of 300 alone give 0.
  m.profit_factor = sums.losing > 0 && sums.losses != 0 ? sums.gains / std::fabs(sums.losses) : 0.0;
  m.expectancy = net / nd;
  const double s = sample_std_dev(values, net);
  // The comparison is also false for NaN, so an undefined deviation gives 0, as do identical
  // profits with zero deviation.
  m.sharpe = n != 1 && s > 0 ? (net / nd) / s : 0.0;
  return m;
}

Json trade_metrics_json(const TradeMetrics& m) {
  Json out{{"net_profit", json_f64(m.net_profit)},
           {"win_rate", json_f64(m.win_rate)},
           {"max_drawdown_pct", json_f64(m.max_drawdown_pct)},
           {"profit_factor", json_f64(m.profit_factor)},
           {"expectancy", json_f64(m.expectancy)},
           {"sharpe", json_f64(m.sharpe)},
           {"trade_sharpe", json_f64(m.sharpe)},
           {"sharpe_basis", "per_trade_unannualized"}};
  if (m.trade_count) out["trade_count"] = *m.trade_count;
  return out;
}

Json summarize_iterations(const std::vector<TradeMetrics>& samples, std::string_view test,
                          Json params) {
  if (samples.empty()) return Json{{"available", false}, {"test", test}};
  Json metrics = Json::object();
  std::vector<double> x(samples.size());
  for (const MetricField& f : kSummaryMetrics) {
    // metric_summary sorts x in place, so each element is overwritten before the next metric.
    for (std::size_t i = 0; i < samples.size(); ++i) x[i] = samples[i].*f.field;
    metrics[f.key] = metric_summary(x);
  }
  // n_iterations counts the samples received, which can be fewer than params asks for: the
  // blackout test drops iterations that keep no trade.
  return Json{{"available", true},
              {"metrics", std::move(metrics)},
              {"n_iterations", samples.size()},
              {"params", std::move(params)},
              {"test", test}};
}

}  // namespace kovra::compute::robustness
