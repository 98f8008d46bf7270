// Speed of the risk, drawdown, monthly, excursion and rating methods on long histories.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <nlohmann/json.hpp>

#include "kovra/compute_core.hpp"
#include "kovra/rng.hpp"

namespace {

using kovra::compute::dispatch_method;
using nlohmann::json;

constexpr long long kSecond = 1000000000LL;

// A reproducible history of n trades closing every ~3 hours from 2020-01-01, with the per-trade
// lists every method of this file reads.
json history(std::size_t n) {
  kovra::compute::Pcg64 g = kovra::compute::seed_pcg64(11);
  json profit = json::array(), r = json::array(), close = json::array(), lots = json::array(),
       duration = json::array(), daily = json::array(), year = json::array(), month = json::array(),
       month_period = json::array(), week_period = json::array(), mfe = json::array(),
       mae = json::array(), pips = json::array(), sl = json::array();
  for (std::size_t i = 0; i < n; ++i) {
    const double u = kovra::compute::random_double(g);
    const double p = (u - 0.45) * 200.0;
    profit.push_back(p);
    r.push_back(p / 50.0);
    close.push_back((1577836800LL + static_cast<long long>(i) * 10800) * kSecond);
    lots.push_back(0.1 + u);
    duration.push_back(600.0 + 7200.0 * u);
    // Twelve trades a month keep the calendar labels simple and valid.
    const int y = 2000 + static_cast<int>((i / 144) % 8000),
              m = 1 + static_cast<int>((i / 12) % 12);
    const int d = 1 + static_cast<int>(i % 12);
    char mp[8], wp[32];
    std::snprintf(mp, sizeof mp, "%04d-%02d", y, m);
    std::snprintf(wp, sizeof wp, "%04d-%02d-%02d/%04d-%02d-%02d", y, m, d, y, m, d + 6);
    year.push_back(y);
    month.push_back(m);
    month_period.push_back(mp);
    week_period.push_back(wp);
    const double pip = p / 10.0;
    mfe.push_back(std::fabs(pip) + 15.0 * u);
    mae.push_back(-(30.0 * (1.0 - u)));
    pips.push_back(pip);
    sl.push_back(25.0);
  }
  for (std::size_t i = 0; i < n / 8; ++i)
    daily.push_back((kovra::compute::random_double(g) - 0.5) / 50.0);
  return json{{"profit_net", profit},
              {"r_multiple", r},
              {"close_ns", close},
              {"daily_returns", daily},
              {"elapsed_years", 9.0},
              {"lots", lots},
              {"duration_sec", duration},
              {"year", year},
              {"month", month},
              {"month_period", month_period},
              {"week_period", week_period},
              {"mfe_pips", mfe},
              {"mae_pips", mae},
              {"pips", pips},
              {"sl_pips", sl}};
}

const json& cached_history(std::size_t n) {
  static json h10k = history(10000), h250k = history(250000);
  return n == 10000 ? h10k : h250k;
}

void run(benchmark::State& state, const char* method) {
  const json& params = cached_history(static_cast<std::size_t>(state.range(0)));
  for (auto _ : state) {
    auto out = dispatch_method(method, params);
    if (!out || !out->has_value()) {
      state.SkipWithError(out ? out->error().message.c_str() : "declined");
      break;
    }
    benchmark::DoNotOptimize(out);
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_RiskMetrics(benchmark::State& s) { run(s, "risk_metrics.compute"); }
void BM_DrawdownBehavior(benchmark::State& s) { run(s, "drawdown_behavior.compute"); }
void BM_MonthlyFull(benchmark::State& s) { run(s, "monthly_full.compute"); }
void BM_MfeMaeFull(benchmark::State& s) { run(s, "mfe_mae.full"); }
void BM_StopLossReplay(benchmark::State& s) { run(s, "mfe_mae.sl_simulation"); }
void BM_TraderRating(benchmark::State& s) { run(s, "trader_rating.rating"); }

BENCHMARK(BM_RiskMetrics)->Arg(10000)->Arg(250000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DrawdownBehavior)->Arg(10000)->Arg(250000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MonthlyFull)->Arg(10000)->Arg(250000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MfeMaeFull)->Arg(10000)->Arg(250000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StopLossReplay)->Arg(10000)->Arg(250000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TraderRating)->Arg(10000)->Arg(250000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
