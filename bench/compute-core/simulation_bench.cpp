// Speed of the two path simulations on one generated trade list, for comparison with the NumPy
// reference run on the same file (see run_simulation_vs_numpy.sh).
//   simulation_bench write FILE N   writes a reproducible list of N trade profits
//   simulation_bench time FILE      prints "<case> <median ms> <check>" per case
// The check is a figure of each result, so the runner can see both sides computed the same.
#include <oneapi/tbb/global_control.h>
#include <oneapi/tbb/info.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "kovra/montecarlo_request.hpp"
#include "kovra/rng.hpp"
#include "risk_of_ruin/ruin_paths.hpp"

namespace {

using nlohmann::json;

std::vector<double> generate(std::size_t n) {
  kovra::compute::Pcg64 g = kovra::compute::seed_pcg64(11);
  std::vector<double> p(n);
  for (double& x : p) {
    x = std::round((kovra::compute::random_double(g) - 0.46) * 20000.0) / 100.0;
  }
  return p;
}

double median_ms(const std::function<void()>& run) {
  std::vector<double> ms;
  for (int i = 0; i < 7; ++i) {
    const auto t0 = std::chrono::steady_clock::now();
    run();
    ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0)
                     .count());
  }
  std::sort(ms.begin(), ms.end());
  return ms[ms.size() / 2];
}

int time_file(const char* path) {
  std::ifstream in(path, std::ios::binary);
  std::int64_t n = 0;
  in.read(reinterpret_cast<char*>(&n), sizeof n);
  std::vector<double> profits(static_cast<std::size_t>(n));
  in.read(reinterpret_cast<char*>(profits.data()), n * 8);
  if (!in) return 1;
  // KOVRA_BENCH_THREADS limits the pool, to see how the time scales with threads.
  const char* limit = std::getenv("KOVRA_BENCH_THREADS");
  const int threads = limit != nullptr ? std::atoi(limit) : tbb::info::default_concurrency();
  tbb::global_control pool(tbb::global_control::max_allowed_parallelism,
                           static_cast<std::size_t>(std::max(threads, 1)));
  std::fprintf(stderr, "threads %d\n", std::max(threads, 1));

  for (const char* mode : {"reshuffle", "bootstrap"}) {
    kovra::compute::montecarlo::Request r;
    r.profits = profits;
    r.mode = mode;
    r.seed = 42;
    r.iterations = 5000;
    r.max_curves = 0;
    json out;
    const double ms = median_ms([&] { out = *kovra::compute::montecarlo::run(r); });
    std::printf("montecarlo_%s %.3f %.17g\n", mode, ms,
                out["percentiles_drawdown"]["p50"].get<double>());
  }
  // The main estimate at its cap: 10,000 paths of 2,000 steps over the trades' R multiples.
  double avg_loss = 0.0;
  std::size_t losses = 0;
  for (double x : profits) {
    if (x < 0) {
      avg_loss -= x;
      ++losses;
    }
  }
  avg_loss /= static_cast<double>(losses);
  std::vector<double> rm;
  for (double x : profits) rm.push_back(std::clamp(x / avg_loss, -20.0, 20.0));
  json ror;
  const double ms = median_ms([&] {
    ror = kovra::compute::risk_of_ruin::ror_monte_carlo(rm, 10000, 20000, 2, 10000, 2000, 42, 1);
  });
  std::printf("risk_of_ruin %.3f %.17g\n", ms, ror["final_equity_stats"]["mean"].get<double>());
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string cmd = argc > 1 ? argv[1] : "";
  if (cmd == "write" && argc == 4) {
    const std::vector<double> p = generate(std::stoul(argv[3]));
    std::ofstream out(argv[2], std::ios::binary);
    const auto n = static_cast<std::int64_t>(p.size());
    out.write(reinterpret_cast<const char*>(&n), sizeof n);
    out.write(reinterpret_cast<const char*>(p.data()), static_cast<std::streamsize>(n * 8));
    return out ? 0 : 1;
  }
  if (cmd == "time" && argc == 3) return time_file(argv[2]);
  std::fputs("usage: simulation_bench write FILE N | time FILE\n", stderr);
  return 2;
}
