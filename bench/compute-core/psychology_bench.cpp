// Speed of the psychology summary (its overconfidence scan above all) on one generated history,
// for comparison with the NumPy reference run on the same file (run_psychology_vs_numpy.sh).
//   psychology_bench write FILE N   writes a reproducible history of N trades
//   psychology_bench time FILE      prints "psychology.summary <median ms> <flagged trades>"
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "bench_support.hpp"
#include "kovra/psychology_request.hpp"
#include "kovra/rng.hpp"

namespace {

// The file: n, then profit, lots, duration, gap (f64) and hour, weekday, day of month, place in
// the day (i64), n values each.
struct History {
  std::vector<double> profit, lots, duration, gap;
  std::vector<std::int64_t> hour, weekday, dom, idx;
};

History generate(std::size_t n) {
  kovra::compute::Pcg64 g = kovra::compute::seed_pcg64(11);
  auto u = [&g] { return kovra::compute::random_double(g); };
  History h;
  std::int64_t place = 0;
  for (std::size_t i = 0; i < n; ++i) {
    const double win = u();
    h.profit.push_back(win < 0.58 ? 5.0 + u() * 60.0 : -(5.0 + u() * 90.0));
    // Sizes step up now and then, so that both detectors find trades.
    h.lots.push_back(0.01 * (1 + static_cast<int>(u() * 4)) * (u() < 0.08 ? 3.0 : 1.0));
    h.duration.push_back(60.0 + u() * 20000.0);
    h.gap.push_back(u() * 200.0);
    place = u() < 0.2 ? 1 : std::min<std::int64_t>(place + 1, 40);
    h.idx.push_back(place);
    h.hour.push_back(static_cast<std::int64_t>(u() * 24));
    h.weekday.push_back(static_cast<std::int64_t>(u() * 5));
    h.dom.push_back(1 + static_cast<std::int64_t>(u() * 31));
  }
  return h;
}

template <class T>
void write_all(std::ofstream& out, const std::vector<T>& v) {
  out.write(reinterpret_cast<const char*>(v.data()), static_cast<std::streamsize>(v.size() * 8));
}

template <class T>
void read_all(std::ifstream& in, std::vector<T>& v, std::size_t n) {
  v.resize(n);
  in.read(reinterpret_cast<char*>(v.data()), static_cast<std::streamsize>(n * 8));
}

int write_file(const char* path, std::size_t n) {
  const History h = generate(n);
  std::ofstream out(path, std::ios::binary);
  const std::int64_t size = static_cast<std::int64_t>(n);
  out.write(reinterpret_cast<const char*>(&size), sizeof size);
  for (const auto* v : {&h.profit, &h.lots, &h.duration, &h.gap}) write_all(out, *v);
  for (const auto* v : {&h.hour, &h.weekday, &h.dom, &h.idx}) write_all(out, *v);
  return out ? 0 : 1;
}

int time_file(const char* path) {
  std::ifstream in(path, std::ios::binary);
  std::int64_t size = 0;
  in.read(reinterpret_cast<char*>(&size), sizeof size);
  const auto n = static_cast<std::size_t>(size);
  History h;
  for (auto* v : {&h.profit, &h.lots, &h.duration, &h.gap}) read_all(in, *v, n);
  for (auto* v : {&h.hour, &h.weekday, &h.dom, &h.idx}) read_all(in, *v, n);
  if (!in) {
    std::fprintf(stderr, "cannot read %s\n", path);
    return 1;
  }
  kovra::compute::psychology::Request r;
  r.profit_net = h.profit;
  r.lots = h.lots;
  r.duration_sec = h.duration;
  r.gap_minutes = h.gap;
  r.open_hour = h.hour;
  r.open_weekday = h.weekday;
  r.open_dom = h.dom;
  r.intraday_idx = h.idx;
  std::vector<double> ms;
  long long flagged = -1;
  for (int i = 0; i < 21; ++i) {
    const auto t0 = std::chrono::steady_clock::now();
    const auto out = kovra::compute::psychology::compute(r);
    const auto t1 = std::chrono::steady_clock::now();
    if (!out) {
      std::fprintf(stderr, "failed: %s\n", out.error().message.c_str());
      return 1;
    }
    flagged = (*out)["overconfidence"]["count"].get<long long>();
    ms.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
  }
  std::sort(ms.begin(), ms.end());
  std::printf("psychology.summary %.3f %lld\n", ms[ms.size() / 2], flagged);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  return kovra::bench::write_or_time(argc, argv, write_file, time_file);
}
