// Import speed: a generated 100,000-trade CSV and the largest real reports.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "imported_report.hpp"

namespace kovra::engine::importers {
namespace {

std::vector<std::byte> to_bytes(const std::string& s) {
  std::vector<std::byte> out(s.size());
  std::memcpy(out.data(), s.data(), s.size());
  return out;
}

std::vector<std::byte> generated_csv(int trades) {
  std::string csv =
      "Ticket,Symbol,Type,Lots,Open Time,Open Price,S/L,T/P,Close Time,Close Price,Commission,"
      "Swap,Profit,Magic,Comment\n";
  csv.reserve(static_cast<std::size_t>(trades) * 130);
  char line[256];
  const char* symbols[] = {"EURUSD", "GBPUSD", "USDJPY", "XAUUSD"};
  for (int i = 0; i < trades; ++i) {
    const int day = 1 + i / 4000, month = 1 + (day - 1) / 28 % 12, dom = 1 + (day - 1) % 28;
    const int minute = i % 4000 % 1380;
    std::snprintf(line, sizeof line,
                  "%d,%s,%s,%.2f,2023.%02d.%02d %02d:%02d:00,1.%05d,1.%05d,0,"
                  "2023.%02d.%02d %02d:%02d:30,1.%05d,-0.%02d,0.%02d,%d.%02d,%d,grid %d\n",
                  100000 + i, symbols[i % 4], i % 3 ? "buy" : "sell", 0.01 * (1 + i % 50), month,
                  dom, minute / 60, minute % 60, 10000 + i % 9000, 9000 + i % 9000, month, dom,
                  minute / 60, minute % 60, 10050 + i % 9000, i % 100, i % 37,
                  (i % 7) * (i % 2 ? 1 : -1), i % 100, 1000 + i % 5, i % 11);
    csv += line;
  }
  return to_bytes(csv);
}

std::vector<std::byte> fixture(const char* rel) {
  std::ifstream in(std::filesystem::path(KOVRA_REAL_FIXTURES) / rel, std::ios::binary);
  std::string raw((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return to_bytes(raw);
}

void BM_Csv100kTrades(benchmark::State& state) {
  const auto bytes = generated_csv(100000);
  std::size_t trades = 0;
  for (auto _ : state) {
    auto r = import_report(bytes, "manual_csv", ImportOptions{});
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
BENCHMARK(BM_Csv100kTrades)->Unit(benchmark::kMillisecond);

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
