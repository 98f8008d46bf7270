// Speed of the typed entry points on one generated history, for comparison with the NumPy
// reference script run on the same file (see run_typed_vs_numpy.sh).
//   typed_road_bench write FILE N   writes a reproducible history of N trades
//   typed_road_bench time FILE      prints "<method> <median ms>" per method
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "bench_support.hpp"
#include "kovra/basic_request.hpp"
#include "kovra/distribution_request.hpp"
#include "kovra/risk_metrics_request.hpp"
#include "kovra/rng.hpp"

namespace {

using kovra::compute::JsonResult;

// The file: n, m (daily returns), then profits[n] f64, close[n] i64 (Unix seconds),
// open[n] i64, duration[n] f64, r[n] f64 (NaN: none), daily[m] f64.
struct History {
  std::vector<double> profits, durations, r, daily;
  std::vector<std::int64_t> close, open, close_ns;
};

History generate(std::size_t n) {
  kovra::compute::Pcg64 g = kovra::compute::seed_pcg64(7);
  History h;
  for (std::size_t i = 0; i < n; ++i) {
    const double u = kovra::compute::random_double(g);
    h.profits.push_back((u - 0.45) * 200.0);
    // One close every ~21 minutes from 2020-01-01, so 250000 trades span about ten years.
    const std::int64_t close =
        1577836800LL + static_cast<std::int64_t>(i) * 1260 + static_cast<std::int64_t>(u * 600.0);
    const std::int64_t open = close - 600 - static_cast<std::int64_t>(u * 7200.0);
    h.close.push_back(close);
    h.open.push_back(open);
    h.durations.push_back(static_cast<double>(close - open));
    h.r.push_back(i % 5 == 4 ? std::numeric_limits<double>::quiet_NaN() : h.profits.back() / 50.0);
  }
  for (std::size_t i = 0; i < n / 8; ++i)
    h.daily.push_back((kovra::compute::random_double(g) - 0.5) / 50.0);
  return h;
}

using kovra::bench::median_ms;
using kovra::bench::read_all;
using kovra::bench::write_all;

int write_file(const char* path, std::size_t n) {
  const History h = generate(n);
  std::ofstream out(path, std::ios::binary);
  const std::int64_t sizes[2] = {static_cast<std::int64_t>(n),
                                 static_cast<std::int64_t>(h.daily.size())};
  out.write(reinterpret_cast<const char*>(sizes), sizeof sizes);
  write_all(out, h.profits);
  write_all(out, h.close);
  write_all(out, h.open);
  write_all(out, h.durations);
  write_all(out, h.r);
  write_all(out, h.daily);
  return out ? 0 : 1;
}

bool read_file(const char* path, History& h) {
  std::ifstream in(path, std::ios::binary);
  std::int64_t sizes[2] = {0, 0};
  in.read(reinterpret_cast<char*>(sizes), sizeof sizes);
  const auto n = static_cast<std::size_t>(sizes[0]), m = static_cast<std::size_t>(sizes[1]);
  read_all(in, h.profits, n);
  read_all(in, h.close, n);
  read_all(in, h.open, n);
  read_all(in, h.durations, n);
  read_all(in, h.r, n);
  read_all(in, h.daily, m);
  h.close_ns.clear();
  for (std::int64_t s : h.close) h.close_ns.push_back(s * 1000000000LL);
  return static_cast<bool>(in);
}

int time_file(const char* path) {
  History h;
  if (!read_file(path, h)) {
    std::fprintf(stderr, "cannot read %s\n", path);
    return 1;
  }
  namespace c = kovra::compute;
  constexpr int kRuns = 21;
  const double basic = median_ms(kRuns, [&] {
    c::basic::Request r;
    r.profits = h.profits;
    r.close_times = h.close;
    r.open_times = h.open;
    r.duration_secs = h.durations;
    r.r_multiples = h.r;
    return c::basic::compute_metrics(r);
  });
  const double distribution = median_ms(kRuns, [&] {
    c::distribution::Request r;
    r.values = h.profits;
    return c::distribution::compute(r);
  });
  const double risk = median_ms(kRuns, [&] {
    c::risk_metrics::Request r;
    r.profit_net = h.profits;
    r.r_multiple = h.r;
    r.close_ns = h.close_ns;
    r.daily_returns = h.daily;
    r.elapsed_years = 9.0;
    return c::risk_metrics::compute(r);
  });
  std::printf("basic.compute_metrics %.3f\n", basic);
  std::printf("distribution.compute %.3f\n", distribution);
  std::printf("risk_metrics.compute %.3f\n", risk);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  return kovra::bench::write_or_time(argc, argv, write_file, time_file);
}
