// The five tests of the robustness suite: two seeded resampling tests and three fixed changes of
// every trade, each reported against the metric set of the unchanged series.
#include "robustness/robustness_tests.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <vector>

#include "kovra/numeric.hpp"
#include "kovra/parallel.hpp"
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
  const std::size_t n = pnl.size(), iterations = static_cast<std::size_t>(n_iterations);
  // Which trades iteration k keeps is one draw per trade whatever the outcome
  // (Generator.random(n)), k * n draws into the stream: each run of iterations jumps its own copy
  // of the generator there, so the runs draw side by side and the kept trades are those a single
  // generator drawing iteration after iteration gives.
  constexpr std::size_t kRuns = 8, kChunk = 4096;
  const std::size_t runs = std::min(kRuns, iterations);
  std::vector<TradeMetrics> samples(iterations);
  const Pcg64 start = seed_pcg64(kSeed);
  compute_pool().execute([&] {
    tbb::parallel_for(std::size_t{0}, runs, [&](std::size_t run) {
      const auto subset = std::make_unique_for_overwrite<double[]>(n);
      std::vector<double> uniforms(std::min(n, kChunk));
      for (std::size_t k = run; k < iterations; k += runs) {
        Pcg64 g = start;
        advance(g, static_cast<std::uint64_t>(k) * n);
        // The kept trades packed in order: every trade is written, only the kept ones advance.
        std::size_t count = 0;
        for (std::size_t first = 0; first < n; first += uniforms.size()) {
          const std::span<double> u =
              std::span(uniforms).first(std::min(uniforms.size(), n - first));
          random_doubles_into(g, u);
          for (std::size_t i = 0; i < u.size(); ++i) {
            subset[count] = pnl[first + i];
            count += u[i] > skip_pct ? 1 : 0;
          }
        }
        samples[k] = compute_trade_metrics(std::span<const double>(subset.get(), count), balance);
      }
    });
  });
  return summarize_iterations(samples, "skip_random_trades",
                              Json{{"n_iterations", n_iterations}, {"skip_pct", skip_pct}});
}

std::vector<HourSet> draw_session_blackouts(std::int64_t blackout_hours,
                                            std::int64_t n_iterations) {
  Pcg64 g = seed_pcg64(kSeed);
  std::vector<HourSet> out(static_cast<std::size_t>(n_iterations));
  const auto size = static_cast<std::uint32_t>(blackout_hours);
  for (HourSet& blocked : out) {
    for (const std::uint32_t h : choice_no_replace(g, 24, size)) blocked[h] = true;
  }
  return out;
}

Json test_random_session_blackout(std::span<const double> pnl,
                                  std::optional<std::span<const std::int64_t>> hours,
                                  std::span<const HourSet> blackouts, std::int64_t blackout_hours,
                                  std::int64_t n_iterations, double balance) {
  if (!hours) return unavailable("缺少 open_time_utc");
  const std::size_t n = std::min(pnl.size(), hours->size());
  // The iterations in a few runs side by side, each run reusing one list of kept trades.
  constexpr std::size_t kRuns = 8;
  const std::size_t runs = std::min(kRuns, blackouts.size());
  std::vector<std::optional<TradeMetrics>> results(blackouts.size());
  compute_pool().execute([&] {
    tbb::parallel_for(std::size_t{0}, runs, [&](std::size_t run) {
      const auto subset = std::make_unique_for_overwrite<double[]>(n);
      for (std::size_t it = run; it < blackouts.size(); it += runs) {
        const HourSet& blocked = blackouts[it];
        std::size_t count = 0;
        for (std::size_t i = 0; i < n; ++i) {
          const std::int64_t h = (*hours)[i];
          subset[count] = pnl[i];
          count += h < 0 || h > 23 || !blocked[static_cast<std::size_t>(h)] ? 1 : 0;
        }
        if (count > 0) {
          results[it] =
              compute_trade_metrics(std::span<const double>(subset.get(), count), balance);
        }
      }
    });
  });
  std::vector<TradeMetrics> samples;
  for (const auto& m : results) {
    if (m) samples.push_back(*m);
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
