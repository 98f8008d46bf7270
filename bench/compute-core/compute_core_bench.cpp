// Speed of the heaviest descriptive methods and of the generator.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <nlohmann/json.hpp>

#include "kovra/compute_core.hpp"
#include "kovra/rng.hpp"

namespace {

using kovra::compute::dispatch_method;
using nlohmann::json;

// A reproducible trade history: profits, and one close per ~3 hours with opens an hour earlier.
json trade_params(std::size_t n, const char* profit_key) {
  kovra::compute::Pcg64 g = kovra::compute::seed_pcg64(7);
  json profits = json::array(), opens = json::array(), closes = json::array();
  for (std::size_t i = 0; i < n; ++i) {
    profits.push_back((kovra::compute::random_double(g) - 0.45) * 200.0);
    const long long t = 1577836800LL + static_cast<long long>(i) * 10800;  // from 2020-01-01
    auto stamp = [](long long s) {
      long long days = s / 86400, rem = s % 86400;
      // Civil date from days since 1970 (valid for this positive range).
      long long z = days + 719468, era = z / 146097, doe = z - era * 146097;
      long long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
      long long doy = doe - (365 * yoe + yoe / 4 - yoe / 100), mp = (5 * doy + 2) / 153;
      long long d = doy - (153 * mp + 2) / 5 + 1, m = mp < 10 ? mp + 3 : mp - 9;
      long long y = yoe + era * 400 + (m <= 2);
      char buf[96];
      std::snprintf(buf, sizeof buf, "%04lld-%02lld-%02lldT%02lld:%02lld:%02lld", y, m, d,
                    rem / 3600, rem % 3600 / 60, rem % 60);
      return std::string(buf);
    };
    opens.push_back(stamp(t - 3600));
    closes.push_back(stamp(t));
  }
  json p{{profit_key, profits}};
  if (std::string_view(profit_key) == "profits") {
    p["open_times"] = opens;
    p["close_times"] = closes;
  }
  return p;
}

void run_method(benchmark::State& state, const char* method, const char* key) {
  const json params = trade_params(static_cast<std::size_t>(state.range(0)), key);
  for (auto _ : state) {
    auto out = dispatch_method(method, params);
    if (!out || !out->has_value()) state.SkipWithError("method failed");
    benchmark::DoNotOptimize(out);
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_BasicComputeMetrics(benchmark::State& state) {
  run_method(state, "basic.compute_metrics", "profits");
}
BENCHMARK(BM_BasicComputeMetrics)->Arg(10000)->Arg(250000)->Unit(benchmark::kMillisecond);

void BM_DistributionCompute(benchmark::State& state) {
  run_method(state, "distribution.compute", "values");
}
BENCHMARK(BM_DistributionCompute)->Arg(10000)->Arg(250000)->Unit(benchmark::kMillisecond);

void BM_RandomDoubles(benchmark::State& state) {
  kovra::compute::Pcg64 g = kovra::compute::seed_pcg64(42);
  for (auto _ : state) benchmark::DoNotOptimize(kovra::compute::random_double(g));
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RandomDoubles);

void BM_BoundedU32(benchmark::State& state) {
  kovra::compute::Pcg64 g = kovra::compute::seed_pcg64(42);
  for (auto _ : state) benchmark::DoNotOptimize(kovra::compute::bounded_u32(g, 1000));
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_BoundedU32);

void BM_Permutation(benchmark::State& state) {
  kovra::compute::Pcg64 g = kovra::compute::seed_pcg64(42);
  for (auto _ : state) benchmark::DoNotOptimize(kovra::compute::permutation(g, 10000));
  state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_Permutation);

}  // namespace

BENCHMARK_MAIN();
