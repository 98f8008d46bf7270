// Warm timings of the insight tools at 250,000 generated trades beside `metrics.basic` on the
// same selection: each method is called once to warm the selection, then the median of five
// calls is printed with its ratio to the basic metrics.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <vector>

#include "generated_trades.hpp"
#include "import_store/store_report.hpp"
#include "methods/all_methods.hpp"
#include "store/store.hpp"

using namespace kovra::engine;
using nlohmann::json;

namespace {

// Returns the median of five timed calls in milliseconds, or -1 when one of them fails. entry must
// not be null. The result of the warming call is ignored, since a method that fails there normally
// fails again in the first timed call and is reported then.
double median_ms(const methods::MethodEntry* entry, methods::MethodContext& ctx,
                 const json& params) {
  std::vector<double> ms;
  (void)entry->handler(ctx, params);
  for (int i = 0; i < 5; ++i) {
    const auto t0 = std::chrono::steady_clock::now();
    auto r = entry->handler(ctx, params);
    // The time is taken before the result is tested, so the test is not part of it.
    ms.push_back(
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
    if (!r.has_value()) {
      std::fprintf(stderr, "%s %s\n", r.error().code.c_str(), r.error().message.c_str());
      return -1;
    }
  }
  std::sort(ms.begin(), ms.end());
  // Index 2 is the middle of exactly five sorted times; another number of calls needs another
  // index.
  return ms[2];
}

}  // namespace

int main(int argc, char** argv) {
  const std::size_t n = argc > 1 ? std::strtoull(argv[1], nullptr, 10) : 250000;
  // A folder per trade count, emptied before use so that no earlier account remains.
  const auto dir =
      std::filesystem::temp_directory_path() / ("kovra-insight-timing-" + std::to_string(n));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  {
    // The store belongs to the enclosing block and closes at its end, before the folder is
    // removed.
    auto store = std::move(store::Store::open(dir)).value();
    methods::MethodContext ctx;
    ctx.workspace = dir;
    ctx.store = store.get();
    const auto table = methods::build_method_table();
    std::string account;
    {
      // Limited to the import, so this connection is closed before the measurements begin.
      auto conn = store->connect();
      imports::BatchSource src{"/bench", "bench", std::nullopt, "bench", ""};
      account = (*imports::store_report(conn->db(), bench::generated(n), src))["account_id"];
    }
    const json sel = {{"account_id", account}, {"initial_balance", 100000.0}};
    // The base of all the ratios, measured with the same selection that the rows start from.
    const double basic = median_ms(table.find("metrics.basic"), ctx, sel);
    std::printf("%zu trades, metrics.basic %.2f ms\n", n, basic);
    // extra holds what a method needs beyond the selection; an empty object means nothing.
    struct Row {
      const char* method;
      json extra;
    };
    // Some methods appear twice with different parameters, which is why the parameters are printed
    // beside the name.
    const std::vector<Row> rows = {
        {"cohort.compute", json::object()},
        {"cohort.compute", {{"by", "magic"}, {"metric", "win_rate"}}},
        {"attribution.compute", json::object()},
        {"currency_exposure.compute", json::object()},
        {"lifecycle.compute", json::object()},
        {"regime.compute", json::object()},
        {"stress_test.run", json::object()},
        {"calculator.position", {{"symbol", "EURUSD"}, {"entry", 1.1}, {"stop_loss", 1.095}}},
        {"ml_predictor.compute", {{"cv_folds", 5}}},
        {"ml_predictor.compute", {{"cv_folds", 10}}},
    };
    for (const Row& r : rows) {
      // A new copy for each row, so the parameters of one method do not reach the next.
      json p = sel;
      for (const auto& [k, v] : r.extra.items()) p[k] = v;
      const double ms = median_ms(table.find(r.method), ctx, p);
      // A ratio of 2.00x means twice the time of metrics.basic; an empty extra prints as {}.
      std::printf("%-28s %-40s %9.2f ms  %6.2fx basic\n", r.method, r.extra.dump().c_str(), ms,
                  ms / basic);
    }
  }
  std::filesystem::remove_all(dir);
  return 0;
}
