// Speed of the extended distribution, robustness, walk-forward and degradation entry points at
// their work caps, for comparison with the NumPy/SciPy script run on the same file in the same
// run (see run_robust_vs_numpy.sh).
//   robust_bench write FILE N   writes a reproducible history of N trades
//   robust_bench time FILE      prints "<method> <median ms>" per method
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "bench_support.hpp"
#include "kovra/distribution_plus_request.hpp"
#include "kovra/rng.hpp"
#include "kovra/robustness_request.hpp"
#include "kovra/strategy_degradation_request.hpp"
#include "kovra/walkforward_request.hpp"

namespace {

namespace kc = kovra::compute;

// The file: n, then profits[n], durations[n], lots[n] (f64) and hours[n] (i64).
struct History {
  std::vector<double> profits, durations, lots;
  std::vector<std::int64_t> hours;
};

History generate(std::size_t n) {
  kc::Pcg64 g = kc::seed_pcg64(11);
  History h;
  for (std::size_t i = 0; i < n; ++i) {
    const double u = kc::random_double(g), v = kc::random_double(g);
    h.profits.push_back((u - 0.45) * 200.0 * (v < 0.05 ? 5.0 : 1.0));
    h.durations.push_back(60.0 + v * 86400.0);
    h.lots.push_back(0.01 * static_cast<double>(1 + kc::bounded_u32(g, 100)));
    h.hours.push_back(static_cast<std::int64_t>(kc::bounded_u32(g, 24)));
  }
  return h;
}

using kovra::bench::median_ms;
using kovra::bench::read_all;
using kovra::bench::write_all;

int time_file(const char* path) {
  std::ifstream in(path, std::ios::binary);
  std::int64_t n = 0;
  in.read(reinterpret_cast<char*>(&n), sizeof n);
  History h;
  const auto count = static_cast<std::size_t>(n);
  read_all(in, h.profits, count);
  read_all(in, h.durations, count);
  read_all(in, h.lots, count);
  read_all(in, h.hours, count);
  if (!in) return 1;
  std::vector<double> hours(h.hours.begin(), h.hours.end());

  kc::distribution_plus::Request dp;
  dp.profit_net = h.profits;
  dp.duration_sec = std::span<const double>(h.durations);
  dp.lots = std::span<const double>(h.lots);
  dp.open_hour = std::span<const double>(hours);
  std::printf("distribution_plus.summary %.3f\n",
              median_ms(5, [&] { return kc::distribution_plus::summary(dp); }));

  // The suite at its work limit: 500,000 trades times 100 iterations.
  const std::size_t suite_n = std::min<std::size_t>(count, 500000);
  kc::robustness::SuiteRequest suite;
  suite.profit_net = std::span<const double>(h.profits).first(suite_n);
  suite.lots = std::span<const double>(h.lots).first(suite_n);
  suite.open_time_hour = std::span<const std::int64_t>(h.hours).first(suite_n);
  suite.n_iterations = static_cast<std::int64_t>(kc::robustness::kMaxTradeVisits / suite_n);
  std::printf("robustness.run_suite %.3f\n",
              median_ms(3, [&] { return kc::robustness::run_suite(suite); }));

  // Walk-forward at its limits: 250,000 trades in 100 anchored segments.
  const std::size_t wf_n = std::min<std::size_t>(count, 250000);
  std::vector<std::string> times(wf_n, "2024-01-01T00:00:00Z");
  kc::walkforward::Request wf;
  wf.profit_net = std::span<const double>(h.profits).first(wf_n);
  wf.close_time_iso = std::span<const std::string>(times);
  wf.mode = "anchored";
  wf.n_segments = 100;
  std::printf("robustness.walk_forward_plus %.3f\n",
              median_ms(5, [&] { return kc::walkforward::walk_forward_plus(wf); }));

  kc::strategy_degradation::Request deg{h.profits, 10000.0, 10, 3};
  std::printf("strategy_degradation.warning %.3f\n",
              median_ms(5, [&] { return kc::strategy_degradation::warning(deg); }));
  return 0;
}

int write_file(const char* path, std::size_t n) {
  const History h = generate(n);
  std::ofstream out(path, std::ios::binary);
  const auto size = static_cast<std::int64_t>(n);
  out.write(reinterpret_cast<const char*>(&size), sizeof size);
  write_all(out, h.profits);
  write_all(out, h.durations);
  write_all(out, h.lots);
  write_all(out, h.hours);
  return out ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  return kovra::bench::write_or_time(argc, argv, write_file, time_file);
}
