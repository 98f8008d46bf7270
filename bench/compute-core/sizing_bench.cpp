// Speed of "position_sizing.compare_all" on one generated history, beside the NumPy reference
// run on the same file (see run_sizing_vs_numpy.sh).
//   sizing_bench write FILE N   writes a reproducible history of N per-trade results
//   sizing_bench time FILE      prints the median time and each model's final equity
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "bench_support.hpp"
#include "kovra/position_sizing_request.hpp"
#include "kovra/rng.hpp"

namespace {

namespace c = kovra::compute;

// The file: n, then profit_net[n] f64 (traded at 0.1 lots each).
std::vector<double> generate(std::size_t n) {
  c::Pcg64 g = c::seed_pcg64(11);
  std::vector<double> p(n);
  // A small edge with fat losers now and then: the growth models run into the lot cap.
  for (std::size_t i = 0; i < n; ++i) {
    const double u = c::random_double(g);
    p[i] = (u - 0.48) * 40.0 - (i % 97 == 0 ? 60.0 : 0.0);
  }
  return p;
}

int write_file(const char* path, std::size_t n) {
  const std::vector<double> p = generate(n);
  std::ofstream out(path, std::ios::binary);
  const auto count = static_cast<std::int64_t>(n);
  out.write(reinterpret_cast<const char*>(&count), sizeof count);
  out.write(reinterpret_cast<const char*>(p.data()), static_cast<std::streamsize>(n * 8));
  return out ? 0 : 1;
}

int time_file(const char* path) {
  std::ifstream in(path, std::ios::binary);
  std::int64_t n = 0;
  in.read(reinterpret_cast<char*>(&n), sizeof n);
  std::vector<double> p(static_cast<std::size_t>(n));
  in.read(reinterpret_cast<char*>(p.data()), static_cast<std::streamsize>(p.size() * 8));
  if (!in) {
    std::fprintf(stderr, "cannot read %s\n", path);
    return 1;
  }
  c::position_sizing::Request r;
  r.profit_net = p;
  std::vector<double> ms;
  c::JsonResult last = nlohmann::json();
  for (int i = 0; i < 15; ++i) {
    const auto t0 = std::chrono::steady_clock::now();
    last = c::position_sizing::compare_all(r);
    const auto t1 = std::chrono::steady_clock::now();
    ms.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
  }
  if (!last) {
    std::fprintf(stderr, "failed: %s\n", last.error().message.c_str());
    return 1;
  }
  std::sort(ms.begin(), ms.end());
  std::printf("time %.3f\n", ms[ms.size() / 2]);
  for (const auto& s : last.value()["results"]) {
    const auto& f = s["final_equity"];
    std::printf("%s %.17g %.17g\n", s["model"].get<std::string>().c_str(),
                f.is_number() ? f.get<double>() : 0.0,
                s["max_drawdown_pct"].is_number() ? s["max_drawdown_pct"].get<double>() : 0.0);
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  return kovra::bench::write_or_time(argc, argv, write_file, time_file);
}
