// Warm timings of the daily methods beside metrics.basic on one generated history (250,000
// trades unless a count is given): each method is run once to warm the selection's frame, then
// timed as the best of five. Prints one line per method with its ratio to metrics.basic.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>

#include "generated_trades.hpp"
#include "import_store/store_report.hpp"
#include "methods/all_methods.hpp"
#include "store/store.hpp"

using namespace kovra::engine;
using nlohmann::json;

int main(int argc, char** argv) {
  // std::stoul throws on text that does not start with a number, which ends the run before any
  // folder is touched.
  const std::size_t n = argc > 1 ? std::stoul(argv[1]) : 250000;
  // The count is part of the folder name, so runs of different sizes do not share a workspace.
  const auto dir =
      std::filesystem::temp_directory_path() / ("kovra-daily-timing-" + std::to_string(n));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  auto store = std::move(store::Store::open(dir)).value();
  methods::MethodContext ctx;
  ctx.workspace = dir;
  ctx.store = store.get();
  const auto table = methods::build_method_table();
  std::string account;
  {
    auto conn = store->connect();
    imports::BatchSource src{"/bench", "bench", std::nullopt, "bench", ""};
    account = (*imports::store_report(conn->db(), bench::generated(n), src))["account_id"];
  }
  const json p = {{"account_id", account}, {"initial_balance", 100000.0}};
  // Returns the shortest of five calls, or -1.0 when the method is unknown or its first call
  // fails.
  const auto best_ms = [&](const char* method) {
    const auto* entry = table.find(method);
    // The null test comes first because the second half calls through entry. That call is also the
    // untimed warming one.
    if (entry == nullptr || !entry->handler(ctx, p).has_value()) return -1.0;
    // Larger than any real time, so the first timed call replaces it.
    double best = 1e300;
    for (int k = 0; k < 5; ++k) {
      const auto t0 = std::chrono::steady_clock::now();
      auto r = entry->handler(ctx, p);
      // The minimum is the call that other work on the machine disturbed least. The clock is read
      // while r is still alive, so freeing the reply is not counted.
      best = std::min(
          best,
          std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
    }
    return best;
  };
  // Every ratio below divides by this time: a method at 30 ms beside 20 ms here prints 1.50x.
  const double basic = best_ms("metrics.basic");
  std::printf("%zu trades\nmetrics.basic %.2f ms\n", n, basic);
  for (const char* m :
       {"daily.summary", "daily.rolling_trend", "daily.top_worst_trades",
        "daily.monthly_target_eta", "daily.holding_time_split", "daily.exit_reason_breakdown",
        "daily.entry_price_percentile", "daily.lot_pnl_scatter", "daily.cooling_period",
        "daily.whipsaw_detect", "daily.streak_timeline", "daily.replay_timeline",
        "daily.overnight_weekend", "daily.holiday_performance", "daily.margin_timeline",
        "daily.economic_event_impact"}) {
    const double ms = best_ms(m);
    std::printf("%-30s %8.2f ms  %5.2fx\n", m, ms, ms / basic);
  }
  // Closes the store while its files still exist; the folder goes afterwards.
  store.reset();
  std::filesystem::remove_all(dir);
  return 0;
}
