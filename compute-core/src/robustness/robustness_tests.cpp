#include "robustness/robustness_tests.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "kovra/numeric.hpp"
#include "kovra/rng.hpp"

namespace kovra::compute::robustness {
namespace {

// Both random tests draw from their own generator with this seed, so equal inputs give equal
// results.
constexpr std::uint64_t kSeed = 42;

Json unavailable(const char* message) { return Json{{"available", false}, {"message", message}}; }

// The baseline and changed metric sets with the two deltas every cost test reports.
Json compared(const char* test, Json params, std::span<const double> pnl,
              std::span<const double> changed, double balance) {
  const TradeMetrics base = compute_trade_metrics(pnl, balance);
  const TradeMetrics result = compute_trade_metrics(changed, balance);
  return Json{{"available", true},
              {"test", test},
              {"params", std::move(params)},
              {"baseline", trade_metrics_json(base)},
              {"result", trade_metrics_json(result)},
              {"delta_net_profit", json_f64(result.net_profit - base.net_profit)},
              {"delta_win_rate", json_f64(result.win_rate - base.win_rate)}};
}

}  // namespace

Json test_skip_random_trades(std::span<const double> pnl, double skip_pct,
                             std::int64_t n_iterations, double balance) {
  if (pnl.size() < 10) return unavailable("样本太少");
  Pcg64 g = seed_pcg64(kSeed);
  std::vector<TradeMetrics> samples;
  samples.reserve(static_cast<std::size_t>(n_iterations));
  std::vector<double> subset;
  subset.reserve(pnl.size());
  for (std::int64_t it = 0; it < n_iterations; ++it) {
    subset.clear();
    // One draw per trade in trade order, whatever the outcome: Generator.random(n).
    for (const double v : pnl) {
      if (random_double(g) > skip_pct) subset.push_back(v);
    }
    samples.push_back(compute_trade_metrics(subset, balance));
  }
  return summarize_iterations(samples, "skip_random_trades",
                              Json{{"n_iterations", n_iterations}, {"skip_pct", skip_pct}});
}

Json test_random_session_blackout(std::span<const double> pnl,
                                  std::optional<std::span<const std::int64_t>> hours,
                                  std::int64_t blackout_hours, std::int64_t n_iterations,
                                  double balance) {
  if (!hours) return unavailable("缺少 open_time_utc");
  Pcg64 g = seed_pcg64(kSeed);
  std::vector<TradeMetrics> samples;
  std::vector<double> subset;
  subset.reserve(pnl.size());
  const auto size = static_cast<std::uint32_t>(blackout_hours);
  for (std::int64_t it = 0; it < n_iterations; ++it) {
    std::array<bool, 24> blocked{};
    for (const std::uint32_t h : choice_no_replace(g, 24, size)) blocked[h] = true;
    subset.clear();
    const std::size_t n = std::min(pnl.size(), hours->size());
    for (std::size_t i = 0; i < n; ++i) {
      const std::int64_t h = (*hours)[i];
      if (h < 0 || h > 23 || !blocked[static_cast<std::size_t>(h)]) subset.push_back(pnl[i]);
    }
    if (subset.empty()) continue;
    samples.push_back(compute_trade_metrics(subset, balance));
  }
  return summarize_iterations(
      samples, "random_session_blackout",
      Json{{"n_hours_blocked", blackout_hours}, {"n_iterations", n_iterations}});
}

Json test_slippage_added(std::span<const double> pnl, OptionalColumn lots,
                         OptionalColumn pip_value_per_lot, const std::string& pip_value_source,
                         std::int64_t pip_value_derived_symbols, double slippage_pips,
                         double balance) {
  if (!lots) return unavailable("缺少 lots");
  const std::size_t m = std::min(lots->size(), pnl.size());
  std::vector<double> changed(m);
  for (std::size_t i = 0; i < m; ++i) {
    double v = 10.0;
    if (pip_value_per_lot && i < pip_value_per_lot->size()) {
      const double given = (*pip_value_per_lot)[i];
      if (std::isfinite(given) && given > 0) v = given;
    }
    changed[i] = pnl[i] - (v * slippage_pips) * (*lots)[i];
  }
  Json out =
      compared("slippage_added", Json{{"slippage_pips", slippage_pips}}, pnl, changed, balance);
  out["pip_value_source"] = pip_value_source;
  out["pip_value_derived_symbols"] = pip_value_derived_symbols;
  out["method_note"] =
      "每点每手价值优先按品种从历史成交反推（profit_gross/(pips×lots) "
      "中位数）；反推不出的品种回退到每标准手每点 ~$10。";
  return out;
}

Json test_spread_multiplied(std::span<const double> pnl, OptionalColumn commission,
                            double spread_mult, double balance) {
  if (!commission) return unavailable("缺少 commission");
  const std::size_t m = std::min(commission->size(), pnl.size());
  std::vector<double> changed(m);
  for (std::size_t i = 0; i < m; ++i)
    changed[i] = pnl[i] - std::fabs((*commission)[i]) * (spread_mult - 1.0);
  return compared("spread_multiplied", Json{{"spread_multiplier", spread_mult}}, pnl, changed,
                  balance);
}

Json test_order_reversal(std::span<const double> pnl, double balance) {
  if (pnl.size() < 10) return unavailable("样本太少");
  const std::vector<double> reversed(pnl.rbegin(), pnl.rend());
  const TradeMetrics base = compute_trade_metrics(pnl, balance);
  const TradeMetrics result = compute_trade_metrics(reversed, balance);
  const double delta = result.max_drawdown_pct - base.max_drawdown_pct;
  return Json{{"available", true},
              {"test", "order_reversal"},
              {"baseline", trade_metrics_json(base)},
              {"result", trade_metrics_json(result)},
              {"delta_max_drawdown_pct", json_f64(delta)},
              {"interpretation", std::fabs(delta) > 5
                                     ? "DD 显著变化说明策略对时间顺序敏感（可能存在路径依赖）"
                                     : "顺序反转后 DD 接近，说明无显著时间依赖"}};
}

}  // namespace kovra::compute::robustness
