// Speed of the portfolio search at its combination cap (10000 sampled combinations), for
// comparison with the NumPy reference run on the same file (see run_portfolio_vs_numpy.sh).
//   portfolio_bench write FILE   writes the accounts' daily returns and balances
//   portfolio_bench time FILE    prints "<case> <median ms>" and "top.<case> <members> <score>"
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "bench_support.hpp"
#include "kovra/portfolio_master_request.hpp"
#include "kovra/rng.hpp"

namespace {

using kovra::compute::JsonResult;
using Json = nlohmann::json;

// 30 accounts, 4 per portfolio: C(30, 4) = 27405 combinations, 10000 of them sampled, at
// 10000 × 500 days × 4 × 4 = 8e7 work (the limit is 1e8).
constexpr std::size_t kAccounts = 30, kDays = 500, kK = 4, kCap = 10000;

// The file: n, T, then the returns row by row (n × T f64), then the balances (n f64).
struct Accounts {
  std::vector<double> cells, balances;
};

Accounts generate() {
  kovra::compute::Pcg64 g = kovra::compute::seed_pcg64(11);
  Accounts a;
  for (std::size_t i = 0; i < kAccounts; ++i) {
    const double drift = 0.0002 * (static_cast<double>(i % 7) - 2.0);
    const double scale = 0.004 + 0.0005 * static_cast<double>(i % 5);
    for (std::size_t t = 0; t < kDays; ++t) {
      a.cells.push_back(drift + scale * (kovra::compute::random_double(g) - 0.5) * 3.4);
    }
    a.balances.push_back(5000.0 + 500.0 * static_cast<double>(i));
  }
  return a;
}

int write_file(const char* path) {
  const Accounts a = generate();
  std::ofstream out(path, std::ios::binary);
  const std::int64_t sizes[2] = {kAccounts, kDays};
  out.write(reinterpret_cast<const char*>(sizes), sizeof sizes);
  kovra::bench::write_all(out, a.cells);
  kovra::bench::write_all(out, a.balances);
  return out ? 0 : 1;
}

int time_file(const char* path) {
  std::ifstream in(path, std::ios::binary);
  std::int64_t sizes[2] = {0, 0};
  in.read(reinterpret_cast<char*>(sizes), sizeof sizes);
  const auto n = static_cast<std::size_t>(sizes[0]), days = static_cast<std::size_t>(sizes[1]);
  Accounts a;
  kovra::bench::read_all(in, a.cells, n * days);
  kovra::bench::read_all(in, a.balances, n);
  if (!in) {
    std::fprintf(stderr, "cannot read %s\n", path);
    return 1;
  }
  std::vector<std::string> ids;
  std::vector<std::span<const double>> rows;
  for (std::size_t i = 0; i < n; ++i) {
    ids.push_back("A" + std::to_string(i));
    rows.emplace_back(a.cells.data() + i * days, days);
  }
  const std::vector<double> profits{1.0};
  namespace pm = kovra::compute::portfolio_master;
  for (const char* method : {"equal", "inverse_vol", "risk_parity"}) {
    pm::Request r;
    r.profit_net = profits;
    r.account_ids = ids;
    r.daily_returns_matrix = rows;
    r.account_balances = a.balances;
    r.k = kK;
    r.constraints = {{"weight_method", method}, {"max_combinations", kCap}};
    JsonResult last = Json();
    const double ms = kovra::bench::median_ms(7, [&] {
      last = pm::search(r);
      return last;
    });
    std::printf("portfolio_search.%s %.3f\n", method, ms);
    if (!last) continue;
    const Json& top = last.value()["top_portfolios"][0];
    std::string members;
    for (const Json& m : top["members"])
      members += (members.empty() ? "" : ",") + m.get<std::string>();
    std::fprintf(stderr, "top.%s %s %s searched %zu\n", method, members.c_str(),
                 top["score"].dump().c_str(),
                 last.value()["searched_combinations"].get<std::size_t>());
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string mode = argc > 1 ? argv[1] : "";
  if (mode == "write" && argc == 3) return write_file(argv[2]);
  if (mode == "time" && argc == 3) return time_file(argv[2]);
  std::fprintf(stderr, "usage: %s write FILE | time FILE\n", argv[0]);
  return 2;
}
