// Engine methods on a workspace of generated trades: storing a batch, the dashboard pack, the
// basic metrics and one page of the trade list. The basic metrics run beside a NumPy reference
// (basic_metrics_reference.py, run with Debian's /usr/bin/python3 on the same trades) and report
// the ratio to it.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <kovra/compute_core.hpp>
#include <limits>
#include <map>
#include <memory>
#include <random>
#include <sstream>

#include "core_bridge/core_params.hpp"
#include "core_bridge/core_requests.hpp"
#include "frame/analysis_data.hpp"
#include "frame/trade_series.hpp"
#include "generated_trades.hpp"
#include "import_store/store_report.hpp"
#include "methods/all_methods.hpp"
#include "rpc/server.hpp"
#include "store/selection.hpp"
#include "store/store.hpp"
#include "store/trade_loader.hpp"
#include "store/trades.hpp"

namespace {

using namespace kovra::engine;
using bench::generated;
using nlohmann::json;

// One stored history with everything a handler call needs. The benchmarks of one size share it
// through workspace(), so none of them may change its trades.
struct Workspace {
  explicit Workspace(std::size_t n) {
    dir = std::filesystem::temp_directory_path() / ("kovra-bench-" + std::to_string(n));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    // The store is opened on an empty folder, and value() hands its ownership to the member.
    store = std::move(store::Store::open(dir)).value();
    ctx.workspace = dir;
    // Borrowed from the store member, which keeps it alive until the destructor.
    ctx.store = store.get();
    table = methods::build_method_table();
    auto conn = store->connect();
    imports::BatchSource src{"/bench", "bench", std::nullopt, "bench", ""};
    // The account id in the import's answer is what selects these trades in every later request.
    account = (*imports::store_report(conn->db(), generated(n), src))["account_id"];
  }
  // The store is reset by hand because members are destroyed only after this body, which would be
  // after the folder had been removed.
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

// Builds the workspace of a size at its first use and returns the same one afterwards, so the
// import is paid once per size. The map holds pointers, so a returned reference stays valid when
// other sizes are added. The workspaces live until the program ends, and their destructors then
// delete the folders.
Workspace& workspace(std::size_t n) {
  static std::map<std::size_t, std::unique_ptr<Workspace>> cache;
  auto& w = cache[n];
  if (!w) w = std::make_unique<Workspace>(n);
  return *w;
}

// Cold: every iteration reads the trades from the database again, as after a write.
void forget_cached_trades(Workspace& w) {
  auto conn = w.store->connect();
  // No statement runs between begin and commit, so the stored trades themselves stay as they are.
  auto tx = store::Transaction::begin(conn->db());
  (void)tx->commit();
}

// Times one method by name; the trade count is the benchmark's first argument. params is taken by
// value because the account id is added to it here. The method has to be in the table, since entry
// is used without a test.
void run_method(benchmark::State& state, const char* method, json params, bool cold = false) {
  Workspace& w = workspace(static_cast<std::size_t>(state.range(0)));
  params["account_id"] = w.account;
  const auto* entry = w.table.find(method);
  for (auto _ : state) {
    if (cold) {
      // Keeps the commit out of the measured time, so a cold iteration measures the handler with
      // its reading of the trades.
      state.PauseTiming();
      forget_cached_trades(w);
      state.ResumeTiming();
    }
    auto r = entry->handler(w.ctx, params);
    if (!r.has_value()) {
      state.SkipWithError((r.error().code + " " + r.error().message).c_str());
      // SkipWithError does not leave the loop by itself, so the break has to follow it.
      break;
    }
    benchmark::DoNotOptimize(r);
  }
  // Counts trades, not calls: 4 iterations over 250,000 trades make 1,000,000 items, so the
  // reported rate is trades per second.
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

// The NumPy reference's best time on the workspace's trades, run once per workspace.
double numpy_reference_ms(Workspace& w, std::size_t n) {
  // Keyed by the trade count, so the cold and warm runs of one size compare against the same
  // reference figure.
  static std::map<std::size_t, double> known;
  if (auto it = known.find(n); it != known.end()) return it->second;
  auto data = analysis::load_analysis_data(w.ctx, json{{"account_id", w.account}});
  const store::TradeFrame& f = data->frame();
  // Lies inside the workspace folder and is deleted with it.
  const auto path = w.dir / "reference-input.bin";
  bench::write_reference_columns(path, f);
  // Found through the path this source had when it was compiled, so the source tree must still be
  // there at run time.
  const std::string script =
      std::filesystem::path(__FILE__).parent_path() / "basic_metrics_reference.py";
  const std::string cmd = "/usr/bin/python3 " + script + " " + path.string() + " " +
                          std::to_string(f.size()) + " 100000 5";
  // Stays 0 when the command cannot be started or prints nothing; the caller then reports a ratio
  // of 0.
  double ms = 0.0;
  if (FILE* p = ::popen(cmd.c_str(), "r")) {
    char line[256] = {};
    // Takes the number at the start of the first output line; later lines are not read.
    if (std::fgets(line, sizeof line, p)) ms = std::strtod(line, nullptr);
    ::pclose(p);
  }
  // A 0 is remembered too, so a reference that did not run is not tried again for this size.
  known[n] = ms;
  return ms;
}

// Runs the method like run_method and adds the reference's time and our ratio to it.
void run_beside_numpy(benchmark::State& state, const char* method, bool cold) {
  Workspace& w = workspace(static_cast<std::size_t>(state.range(0)));
  // Fetched before the loop, so the Python process runs outside the measured iterations.
  const double reference = numpy_reference_ms(w, static_cast<std::size_t>(state.range(0)));
  json params = {{"account_id", w.account}, {"initial_balance", 100000.0}};
  const auto* entry = w.table.find(method);
  // Summed with a clock of its own, because the ratio needs the mean time inside this function,
  // before the library reports its own.
  double total = 0.0;
  for (auto _ : state) {
    if (cold) {
      state.PauseTiming();
      forget_cached_trades(w);
      state.ResumeTiming();
    }
    // Started after the cold commit, so total leaves that commit out just as the library's timer
    // does.
    const auto t0 = std::chrono::steady_clock::now();
    auto r = entry->handler(w.ctx, params);
    total +=
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    if (!r.has_value()) {
      state.SkipWithError((r.error().code + " " + r.error().message).c_str());
      break;
    }
    benchmark::DoNotOptimize(r);
  }
  // At least 1 in the divisor, so a run skipped before any iteration was counted does not divide
  // by zero.
  const double mean =
      total / static_cast<double>(std::max<benchmark::IterationCount>(1, state.iterations()));
  state.counters["numpy_ms"] = reference;
  // Above 1 the engine is slower: a mean of 12 ms against a reference of 8 ms gives 1.5. A value
  // of 0 means there was no reference time.
  state.counters["vs_numpy"] = reference > 0.0 ? mean / reference : 0.0;
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

// The second argument picks the cold run when it is not 0.
void BM_PacksCore(benchmark::State& s) {
  run_method(s, "packs.core", {{"initial_balance", 100000.0}}, s.range(1) != 0);
}
void BM_MetricsBasic(benchmark::State& s) { run_beside_numpy(s, "metrics.basic", s.range(1) != 0); }

// The dashboard pack as a caller sees it: one request line in, one reply line out.
void BM_PacksCoreRpc(benchmark::State& state) {
  Workspace& w = workspace(static_cast<std::size_t>(state.range(0)));
  std::ostringstream out, diag;
  // Replies go to out and diagnostics to diag, so the size of out is the size of the reply alone.
  rpc::Server server(w.table, w.ctx, out, diag, rpc::ServerOptions{});
  const std::string line =
      json{{"jsonrpc", "2.0"},
           {"id", 1},
           {"method", "packs.core"},
           {"params", {{"account_id", w.account}, {"initial_balance", 100000.0}}}}
          .dump();
  server.handle_line(line);  // the frame is read once; the iterations find it cached
  server.drain();
  std::size_t reply_bytes = 0;
  for (auto _ : state) {
    // Empties the buffer, so reply_bytes counts one reply and not the sum of all so far.
    out.str("");
    server.handle_line(line);
    // Has to come before out is read, and it belongs to the measured time of the call.
    server.drain();
    reply_bytes = out.str().size();
  }
  // Looks at the last reply only, after the loop, so that the text search costs no measured time.
  if (out.str().find("\"error\"") != std::string::npos)
    state.SkipWithError(out.str().substr(0, 300).c_str());
  state.counters["reply_bytes"] = static_cast<double>(reply_bytes);
}

// Reads one figure of this process in KiB. The field is matched at the start of the line and
// should include its colon; the number parser then skips the blanks: "VmRSS:   2048 kB" gives
// 2048. Returns 0 when no line matches.
std::size_t status_kib(const char* field) {
  std::ifstream in("/proc/self/status");
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind(field, 0) == 0)
      return std::strtoull(line.c_str() + std::strlen(field), nullptr, 10);
  }
  return 0;
}

// Memory per trade of the engine's analyses: the frame's own bytes, and the growth of the peak
// resident size over reading the selection and answering the metrics, the session and monthly
// tables, and the dashboard, day and strategy packs.
void BM_MemoryPerTrade(benchmark::State& state) {
  const auto n = static_cast<std::size_t>(state.range(0));
  Workspace& w = workspace(n);
  const json params = {{"account_id", w.account}, {"initial_balance", 100000.0}};
  double frame_bytes = 0, peak_bytes = 0;
  for (auto _ : state) {
    state.PauseTiming();
    forget_cached_trades(w);
    // Taken after the cache has been dropped and before the peak is restarted, as the level from
    // which growth is counted.
    const std::size_t before = status_kib("VmRSS:");
    { std::ofstream("/proc/self/clear_refs") << "5"; }  // restarts the peak at the current size
    state.ResumeTiming();
    for (const char* method :
         {"metrics.basic", "metrics.drawdown", "metrics.sessions", "metrics.monthly_returns",
          "packs.core", "packs.daily", "packs.strategy"}) {
      // Each reply is freed before the next method runs, so the peak does not hold all the replies
      // at once.
      auto r = w.table.find(method)->handler(w.ctx, params);
      if (!r.has_value()) {
        state.SkipWithError((r.error().code + " " + r.error().message).c_str());
        // Leaves the benchmark without setting the counters, so a failed run shows no memory
        // figures.
        return;
      }
    }
    // Fetches the selection once more to ask its frame for its size; the peak read below includes
    // this step.
    auto data = analysis::load_analysis_data(w.ctx, params);
    frame_bytes = static_cast<double>(data->frame().bytes());
    // Peak minus starting level, from KiB to bytes. For example 500,000 - 200,000 KiB is
    // 307,200,000 bytes, which over 1,000,000 trades is 307.2 bytes a trade.
    peak_bytes = static_cast<double>(status_kib("VmHWM:") - before) * 1024.0;
  }
  state.counters["frame_bytes_per_trade"] = frame_bytes / static_cast<double>(n);
  state.counters["peak_bytes_per_trade"] = peak_bytes / static_cast<double>(n);
}
// Second argument: the page (1 or 50) of 100 rows; third: sorted by profit (0) or close time (1).
void BM_TradesListPage(benchmark::State& s) {
  // The chosen column is also set as the label, so the report names the sort order instead of 0 or
  // 1.
  const char* column = s.range(2) != 0 ? "close_time_utc" : "profit_net";
  s.SetLabel(column);
  // Runs warm, since cold keeps its default. Page 50 of 100 rows covers rows 4,901 to 5,000 of the
  // descending order.
  run_method(s, "trades.list",
             {{"page", s.range(1)},
              {"page_size", 100},
              {"sort", {{"column", column}, {"direction", "desc"}}}});
}

// The three stages of a core-backed method: loading, preparing the series, computing.
void BM_BasicStages(benchmark::State& state) {
  // Calls the stages directly instead of through a handler, so each one can be clocked by itself.
  Workspace& w = workspace(static_cast<std::size_t>(state.range(0)));
  const json params = {{"account_id", w.account}, {"initial_balance", 100000.0}};
  double load = 0, prepare = 0, compute = 0;
  for (auto _ : state) {
    // Four readings bound three stages, each ending where the next begins, so no time between them
    // is lost.
    auto t0 = std::chrono::steady_clock::now();
    // The cache is not dropped between iterations, so load_ms is not a figure for cold reads;
    // BM_LoadTrades and BM_LoadFrame call the store's loaders directly.
    auto data = analysis::load_analysis_data(w.ctx, params);
    auto t1 = std::chrono::steady_clock::now();
    json p = analysis::prepare_core_params("basic.compute_metrics", *data, json::object());
    auto t2 = std::chrono::steady_clock::now();
    auto r = kovra::compute::dispatch_method("basic.compute_metrics", p);
    auto t3 = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(r);
    load += std::chrono::duration<double, std::milli>(t1 - t0).count();
    prepare += std::chrono::duration<double, std::milli>(t2 - t1).count();
    compute += std::chrono::duration<double, std::milli>(t3 - t2).count();
  }
  const double n = static_cast<double>(state.iterations());
  // The counters are means per iteration in milliseconds.
  state.counters["load_ms"] = load / n;
  state.counters["prepare_ms"] = prepare / n;
  state.counters["compute_ms"] = compute / n;
}

// Reading a selection's trades from the database, as the first analysis after a write does.
void BM_LoadTrades(benchmark::State& state) {
  Workspace& w = workspace(static_cast<std::size_t>(state.range(0)));
  auto conn = w.store->connect();
  // Resolved once before the loop, so the iterations measure the reading alone.
  auto sel = store::resolve_selection(conn->db(), json{{"account_id", w.account}});
  for (auto _ : state) {
    // The second argument chooses the loader: 1 takes the one that is also given the store, 0 the
    // one that works on this single connection.
    auto trades = state.range(1) ? store::load_selection_trades(*w.store, conn->db(), *sel)
                                 : store::load_trades(conn->db(), *sel);
    benchmark::DoNotOptimize(trades);
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

// Reading a selection's trade frame from the database: in one statement (0) or in id ranges on
// several connections (1).
void BM_LoadFrame(benchmark::State& state) {
  Workspace& w = workspace(static_cast<std::size_t>(state.range(0)));
  auto conn = w.store->connect();
  auto sel = store::resolve_selection(conn->db(), json{{"account_id", w.account}});
  // The largest possible part size puts all rows into one part, which makes the undivided read of
  // case 0.
  const std::int64_t rows_per_part =
      state.range(1) ? store::kRowsPerPart : std::numeric_limits<std::int64_t>::max();
  for (auto _ : state) {
    auto frame = store::load_selection_frame(*w.store, conn->db(), *sel, rows_per_part);
    // A frame with rows missing would look fast, so its size must equal the trade count or the run
    // is reported as failed.
    if (!frame || frame->size() != static_cast<std::size_t>(state.range(0))) {
      state.SkipWithError("frame not read whole");
      break;
    }
    benchmark::DoNotOptimize(frame);
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

// The typed road of one core method: filling its request from the loaded trades, then checking
// and computing.
struct TypedRoad {
  // One row of the table below. run is a plain function pointer, so the lambdas stored in it
  // cannot capture anything.
  const char* name;
  kovra::compute::JsonResult (*run)(const analysis::AnalysisData& data, double& prepare_ms);
};

// Runs both steps of a road and adds the time of the first to prepare_ms. It adds instead of
// assigning, so the caller can sum over iterations and work out the compute time as the rest.
template <class Request, class Compute>
kovra::compute::JsonResult timed(const analysis::AnalysisData& data, double& prepare_ms,
                                 Request (*prepare)(const analysis::AnalysisData&),
                                 Compute compute) {
  const auto t0 = std::chrono::steady_clock::now();
  Request request = prepare(data);
  prepare_ms +=
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
  // The request is moved, so a compute step that takes it by value does not copy its columns.
  return compute(std::move(request));
}

// BM_TypedStages picks a row by its index here. A new row needs its index among the arguments
// registered below, and a changed order changes what those numbers mean.
const TypedRoad kTypedRoads[] = {
    {"basic.compute_metrics",
     [](const analysis::AnalysisData& d, double& ms) {
       return timed(d, ms, &analysis::basic_request,
                    [](auto r) { return kovra::compute::basic::compute_metrics(std::move(r)); });
     }},
    {"sessions.compute",
     [](const analysis::AnalysisData& d, double& ms) {
       return timed(d, ms, &analysis::sessions_request,
                    [](const auto& r) { return kovra::compute::sessions::compute(r); });
     }},
    {"monthly_returns.compute",
     [](const analysis::AnalysisData& d, double& ms) {
       return timed(d, ms, &analysis::monthly_request,
                    [](const auto& r) { return kovra::compute::monthly::compute_returns(r); });
     }},
};

void BM_TypedStages(benchmark::State& state) {
  Workspace& w = workspace(static_cast<std::size_t>(state.range(0)));
  const TypedRoad& road = kTypedRoads[state.range(1)];
  state.SetLabel(road.name);
  const json params = {{"account_id", w.account}, {"initial_balance", 100000.0}};
  // Loaded once outside the loop, so reading the trades is part of neither figure.
  auto data = analysis::load_analysis_data(w.ctx, params);
  double prepare = 0, total = 0;
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    {
      // The inner block ends before the second clock reading, so freeing the result is counted as
      // compute time.
      auto r = road.run(*data, prepare);
      benchmark::DoNotOptimize(r);
    }
    total +=
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["prepare_ms"] = prepare / n;
  // What is left after preparing: a total of 40 ms with 10 ms of preparing over 4 iterations gives
  // 2.5 and 7.5 ms.
  state.counters["compute_ms"] = (total - prepare) / n;
}

// The report is generated once and stored again in every iteration, each time into a new and empty
// store.
void BM_StoreBatch(benchmark::State& state) {
  const auto report = generated(static_cast<std::size_t>(state.range(0)));
  int round = 0;
  for (auto _ : state) {
    // The pause covers making the folder, opening the store and connecting, so the import is
    // measured without them.
    state.PauseTiming();
    const auto dir = std::filesystem::temp_directory_path() / "kovra-bench-store";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    auto st = std::move(store::Store::open(dir)).value();
    auto conn = st->connect();
    // The round number gives each batch a different second field: h0, h1 and so on.
    imports::BatchSource src{"/bench", "h" + std::to_string(round++), std::nullopt, "bench", ""};
    state.ResumeTiming();
    auto r = imports::store_report(conn->db(), report, src);
    if (!r.has_value()) state.SkipWithError(r.error().message.c_str());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

// Second argument: 1 = cold (trades read from the database), 0 = warm (trades cached).
BENCHMARK(BM_PacksCore)
    ->ArgsProduct({{10000, 250000}, {1, 0}})
    ->ArgNames({"trades", "cold"})
    ->Iterations(4)
    ->Unit(benchmark::kMillisecond);
// Two sizes, each cold and warm, make four runs of four iterations.
BENCHMARK(BM_MetricsBasic)
    ->ArgsProduct({{10000, 250000}, {1, 0}})
    ->ArgNames({"trades", "cold"})
    ->Iterations(4)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PacksCoreRpc)
    ->Arg(250000)
    ->ArgName("trades")
    ->Iterations(8)
    ->Unit(benchmark::kMillisecond);
// A single iteration, because the memory counters keep the values of the last one.
BENCHMARK(BM_MemoryPerTrade)
    ->Arg(1000000)
    ->ArgName("trades")
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TradesListPage)
    ->ArgsProduct({{250000}, {1, 50}, {0, 1}})
    ->ArgNames({"trades", "page", "by_close"})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BasicStages)->Arg(250000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadTrades)
    ->ArgsProduct({{250000}, {0, 1}})
    ->ArgNames({"trades", "parts"})
    ->Unit(benchmark::kMillisecond);
// Wall time is used here because the default CPU time covers the benchmark's own thread and would
// miss work done on others.
BENCHMARK(BM_LoadFrame)
    ->ArgsProduct({{250000}, {0, 1}})
    ->ArgNames({"trades", "parts"})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
// The second argument is an index into kTypedRoads, which has exactly these three rows.
BENCHMARK(BM_TypedStages)
    ->ArgsProduct({{250000}, {0, 1, 2}})
    ->ArgNames({"trades", "method"})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StoreBatch)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace

// Defines main, so it has to stand outside the unnamed namespace.
BENCHMARK_MAIN();
