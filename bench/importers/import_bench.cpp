// Import speed: a generated 100,000-trade CSV and the largest real reports.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "csv_table.hpp"
#include "generated_csv.hpp"
#include "import_store/store_report.hpp"
#include "imported_report.hpp"
#include "store/store.hpp"

namespace kovra::engine::importers {
namespace {

std::vector<std::byte> to_bytes(const std::string& s) {
  std::vector<std::byte> out(s.size());
  std::memcpy(out.data(), s.data(), s.size());
  return out;
}

std::vector<std::byte> generated_csv(int trades) {
  return to_bytes(kovra::bench::generated_csv_text(trades));
}

std::vector<std::byte> fixture(const char* rel) {
  std::ifstream in(std::filesystem::path(KOVRA_REAL_FIXTURES) / rel, std::ios::binary);
  std::string raw((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return to_bytes(raw);
}

// Seconds Python's csv module takes to split the same bytes (the committed reference script,
// run with Debian's interpreter); negative when it cannot run.
double python_csv_seconds(const std::vector<std::byte>& bytes) {
  const auto path = std::filesystem::temp_directory_path() / "kovra-bench-100k.csv";
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));
  const std::string cmd =
      std::string("/usr/bin/python3 ") + KOVRA_BENCH_DIR + "/csv_reference.py " + path.string();
  double seconds = -1.0;
  if (FILE* p = popen(cmd.c_str(), "r")) {
    if (std::fscanf(p, "%lf", &seconds) != 1) seconds = -1.0;
    pclose(p);
  }
  std::filesystem::remove(path);
  return seconds;
}

// Python's time on the generated file, measured once for the benchmarks that share it.
double python_csv_seconds_100k(const std::vector<std::byte>& bytes) {
  static const double seconds = python_csv_seconds(bytes);
  return seconds;
}

// Bytes per second, and the wall times of ours and of Python's csv module splitting the same
// bytes: a speedup above 1 means faster than its C tokenizer.
void report_beside_python(benchmark::State& state, std::size_t bytes, double reference,
                          double seconds) {
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
  if (reference <= 0 || seconds <= 0) return;
  const double ours = seconds / static_cast<double>(state.iterations());
  state.counters["MBps"] = static_cast<double>(bytes) / 1e6 / ours;
  state.counters["python_csv_MBps"] = static_cast<double>(bytes) / 1e6 / reference;
  state.counters["speedup_vs_python"] = reference / ours;
}

// The tokenizer alone: the bytes split into rows and cells, as Python's csv module does in the
// reference (which likewise converts no numbers).
void BM_Csv100kParseLoop(benchmark::State& state) {
  const auto bytes = generated_csv(100000);
  const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  const double reference = python_csv_seconds_100k(bytes);
  std::size_t rows = 0;
  double seconds = 0.0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    CsvTable table = parse_csv_head(text, std::string_view::npos);
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    rows = table.row_count();
    benchmark::DoNotOptimize(table.cells.data());
  }
  if (rows != 100000) state.SkipWithError("wrong row count");
  report_beside_python(state, bytes.size(), reference, seconds);
}
BENCHMARK(BM_Csv100kParseLoop)->Unit(benchmark::kMillisecond);

// Parsing only: the table and the trades built from it.
void BM_Csv100kTrades(benchmark::State& state) {
  const auto bytes = generated_csv(100000);
  const double reference = python_csv_seconds_100k(bytes);
  std::size_t trades = 0;
  double seconds = 0.0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    auto r = import_report(bytes, "manual_csv", ImportOptions{});
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (!r) {
      state.SkipWithError(r.error().message.c_str());
      return;
    }
    trades = r->trades.size();
    benchmark::DoNotOptimize(r->trades.data());
  }
  state.counters["trades_per_s"] = benchmark::Counter(
      static_cast<double>(trades), benchmark::Counter::kIsIterationInvariantRate);
  // Ours includes converting numbers and times, which the reference does not do.
  report_beside_python(state, bytes.size(), reference, seconds);
}
BENCHMARK(BM_Csv100kTrades)->Unit(benchmark::kMillisecond);

// Parsing and storing, as the import method does it: one batch into a fresh workspace.
void BM_Csv100kImportAndStore(benchmark::State& state) {
  const auto bytes = generated_csv(100000);
  int round = 0;
  for (auto _ : state) {
    state.PauseTiming();
    const auto dir = std::filesystem::temp_directory_path() / "kovra-bench-import";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    auto st = std::move(store::Store::open(dir)).value();
    auto conn = st->connect();
    imports::BatchSource src{"/bench.csv", "h" + std::to_string(round++), std::nullopt, "bench",
                             ""};
    state.ResumeTiming();
    auto report = import_report(bytes, "manual_csv", ImportOptions{});
    if (!report) {
      state.SkipWithError(report.error().message.c_str());
      return;
    }
    auto stored = imports::store_report(conn->db(), *report, src);
    if (!stored) {
      state.SkipWithError(stored.error().message.c_str());
      return;
    }
  }
  state.SetItemsProcessed(state.iterations() * 100000);
}
BENCHMARK(BM_Csv100kImportAndStore)->Iterations(3)->Unit(benchmark::kMillisecond);

void BM_RealReport(benchmark::State& state, const char* rel, const char* type) {
  const auto bytes = fixture(rel);
  std::size_t trades = 0;
  for (auto _ : state) {
    auto r = import_report(bytes, type, ImportOptions{});
    if (!r) {
      state.SkipWithError(r.error().message.c_str());
      return;
    }
    trades = r->trades.size();
    benchmark::DoNotOptimize(r->trades.data());
  }
  state.counters["trades_per_s"] = benchmark::Counter(
      static_cast<double>(trades), benchmark::Counter::kIsIterationInvariantRate);
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK_CAPTURE(BM_RealReport, mt5_tester_html_1001_trades,
                  "mt5_strategy_tester_html/metaquotes-demo-1001-trades-hedge.html",
                  "mt5_strategy_tester_html")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_RealReport, mt5_tester_xlsx_1395_trades,
                  "mt5_strategy_tester_xlsx/blueberry-xauusd-1390-trades.xlsx",
                  "mt5_strategy_tester_xlsx")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_RealReport, mt4_statement_297_trades,
                  "mt4_html/fyntura-open-trades-withdrawals.htm", "mt4_html")
    ->Unit(benchmark::kMillisecond);

void BM_Detect(benchmark::State& state) {
  const auto bytes = fixture("mt5_strategy_tester_html/metaquotes-demo-1001-trades-hedge.html");
  for (auto _ : state) benchmark::DoNotOptimize(detect(bytes, "report.html").confidence);
}
BENCHMARK(BM_Detect)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kovra::engine::importers

BENCHMARK_MAIN();
