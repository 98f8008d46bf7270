// Engine methods on a workspace of generated trades: storing a batch, the dashboard pack, the
// basic metrics and one page of the trade list.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <map>
#include <memory>
#include <random>

#include "imports/store_report.hpp"
#include "methods/all_methods.hpp"
#include "store/store.hpp"

namespace {

using namespace kovra::engine;
using nlohmann::json;

importers::ImportedReport generated(std::size_t n) {
  importers::ImportedReport r;
  r.source_type = "manual_csv";
  r.summary.initial_deposit = 100000.0;
  std::mt19937_64 gen(7);
  const char* symbols[] = {"EURUSD", "GBPUSD", "USDJPY", "XAUUSD", "US30"};
  std::int64_t t = 1262304000;  // 2010-01-01
  for (std::size_t i = 0; i < n; ++i) {
    importers::ImportedTrade x;
    x.ticket = std::to_string(i + 1);
    x.symbol = symbols[gen() % 5];
    x.side = gen() % 2 ? "buy" : "sell";
    x.lots = 0.1;
    t += 300 + static_cast<std::int64_t>(gen() % 1200);
    x.open_time = t;
    x.close_time = t + 60 + static_cast<std::int64_t>(gen() % 7200);
    x.open_price = 1.1;
    x.close_price = 1.1 + (static_cast<double>(gen() % 200) - 95.0) * 1e-5;
    x.sl = 1.095;
    x.profit = static_cast<double>(static_cast<int>(gen() % 2000) - 950) / 10.0;
    x.commission = -0.7;
    x.profit_net = x.profit + x.commission;
    x.magic = static_cast<std::int64_t>(gen() % 4);
    r.trades.push_back(std::move(x));
  }
  return r;
}

struct Workspace {
  explicit Workspace(std::size_t n) {
    dir = std::filesystem::temp_directory_path() / ("kovra-bench-" + std::to_string(n));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    store = std::move(store::Store::open(dir)).value();
    ctx.workspace = dir;
    ctx.store = store.get();
    table = methods::build_method_table();
    auto conn = store->connect();
    imports::BatchSource src{"/bench", "bench", std::nullopt, "bench", ""};
    account = (*imports::store_report(conn->db(), generated(n), src))["account_id"];
  }
  ~Workspace() {
    store.reset();
    std::filesystem::remove_all(dir);
  }
  std::filesystem::path dir;
  std::unique_ptr<store::Store> store;
  methods::MethodContext ctx;
  methods::MethodTable table;
  std::string account;
};

Workspace& workspace(std::size_t n) {
  static std::map<std::size_t, std::unique_ptr<Workspace>> cache;
  auto& w = cache[n];
  if (!w) w = std::make_unique<Workspace>(n);
  return *w;
}

void run_method(benchmark::State& state, const char* method, json params) {
  Workspace& w = workspace(static_cast<std::size_t>(state.range(0)));
  params["account_id"] = w.account;
  const auto* entry = w.table.find(method);
  for (auto _ : state) {
    auto r = entry->handler(w.ctx, params);
    if (!r.ok()) {
      state.SkipWithError((r.failure().code + " " + r.failure().message).c_str());
      break;
    }
    benchmark::DoNotOptimize(r);
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_PacksCore(benchmark::State& s) {
  run_method(s, "packs.core", {{"initial_balance", 100000.0}});
}
void BM_MetricsBasic(benchmark::State& s) {
  run_method(s, "metrics.basic", {{"initial_balance", 100000.0}});
}
void BM_TradesListPage(benchmark::State& s) {
  run_method(s, "trades.list",
             {{"page", 50},
              {"page_size", 100},
              {"sort", {{"column", "profit_net"}, {"direction", "desc"}}}});
}

void BM_StoreBatch(benchmark::State& state) {
  const auto report = generated(static_cast<std::size_t>(state.range(0)));
  int round = 0;
  for (auto _ : state) {
    state.PauseTiming();
    const auto dir = std::filesystem::temp_directory_path() / "kovra-bench-store";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    auto st = std::move(store::Store::open(dir)).value();
    auto conn = st->connect();
    imports::BatchSource src{"/bench", "h" + std::to_string(round++), std::nullopt, "bench", ""};
    state.ResumeTiming();
    auto r = imports::store_report(conn->db(), report, src);
    if (!r.ok()) state.SkipWithError(r.failure().message.c_str());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

BENCHMARK(BM_PacksCore)->Arg(10000)->Arg(250000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MetricsBasic)->Arg(10000)->Arg(250000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TradesListPage)->Arg(250000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StoreBatch)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace

BENCHMARK_MAIN();
