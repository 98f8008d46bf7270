// Warm calls of the strategy-meta, coaching, stress-scenario and psychology methods on a
// generated history, beside "metrics.basic" on the same selection: the median of a few calls each
// and the ratio to the basic metrics. Run by hand: kovra_behaviour_timing [trades].
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "generated_trades.hpp"
#include "import_store/store_report.hpp"
#include "methods/all_methods.hpp"
#include "store/store.hpp"

namespace {

using namespace kovra::engine;
using nlohmann::json;

// Returns the middle timed call in milliseconds, or -1 when the method is not in the table or one
// of its calls fails. The caller prints that -1 as it stands, so a negative time in a row means
// nothing was measured.
double median_ms(methods::MethodTable& table, methods::MethodContext& ctx, const char* method,
                 const json& params, int calls) {
  const auto* entry = table.find(method);
  if (entry == nullptr) return -1;
  std::vector<double> ms;
  for (int i = 0; i < calls + 1; ++i) {  // the first call warms the frame and its columns
    const auto t0 = std::chrono::steady_clock::now();
    auto r = entry->handler(ctx, params);
    // Read before the error check and before r is destroyed, so neither counts towards the call.
    const auto t1 = std::chrono::steady_clock::now();
    if (!r.has_value()) {
      std::fprintf(stderr, "%s: %s %s\n", method, r.error().code.c_str(),
                   r.error().message.c_str());
      return -1;
    }
    // Leaves out run 0: with calls = 5 the handler runs six times and five times are kept.
    if (i > 0) ms.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
  }
  std::sort(ms.begin(), ms.end());
  // The middle of the sorted times: index 2 of five, index 1 of three. One slow call therefore
  // does not move the figure.
  return ms[ms.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  const std::size_t n = argc > 1 ? std::strtoull(argv[1], nullptr, 10) : 250000;
  const auto dir = std::filesystem::temp_directory_path() / "kovra-behaviour-timing";
  // Clears what an earlier run left behind, so the account holds just the trades stored below.
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  auto store = std::move(store::Store::open(dir)).value();
  methods::MethodContext ctx;
  ctx.workspace = dir;
  // A plain pointer: store keeps ownership and has to outlive every handler call made through ctx.
  ctx.store = store.get();
  auto table = methods::build_method_table();
  std::string account;
  {
    // The connection lives in this block alone and is gone before the first timing.
    auto conn = store->connect();
    imports::BatchSource src{"/bench", "bench", std::nullopt, "bench", ""};
    account = (*imports::store_report(conn->db(), bench::generated(n), src))["account_id"];
  }
  const json sel = {{"account_id", account}, {"project_id", nullptr}, {"filter", nullptr}};
  // Copies the selection and lays the extra parameters over it; on an equal key the extra value
  // wins. The shared sel stays unchanged for the next row.
  auto with = [&](json extra) {
    json p = sel;
    for (auto& [k, v] : extra.items()) p[k] = v;
    return p;
  };
  // The divisor of every ratio below, so it is measured first and with more calls than the other
  // methods get.
  const double basic =
      median_ms(table, ctx, "metrics.basic", with({{"initial_balance", 10000.0}}), 5);
  std::printf("%zu trades; metrics.basic %.1f ms\n%-40s %10s %8s\n", n, basic, "method", "ms",
              "x basic");
  // Each entry is a method and its full parameters, run in this order. The entry with an empty
  // object is sent no account at all.
  const std::vector<std::pair<const char*, json>> calls = {
      {"strategy_meta.summary", sel},
      {"strategy_meta.fingerprint", with({{"by", "magic"}})},
      {"strategy_meta.pbo", with({{"n_partitions", 8}})},
      {"strategy_meta.lifespan", with({{"window_days", 30}})},
      {"strategy_meta.ea_conflicts", sel},
      {"strategy_meta.rule_inference", sel},
      {"strategy_meta.degradation_warning",
       with({{"initial_balance", 10000.0}, {"window_trades", 30}, {"recent_windows", 3}})},
      {"coach.summary", sel},
      {"coach.simulate_sl_curve", with({{"n_points", 30}})},
      {"coach.optimal_sl", sel},
      {"coach.optimal_tp", sel},
      {"coach.optimal_holding", with({{"n_buckets", 6}})},
      {"coach.symbol_blacklist", with({{"min_count", 10}})},
      {"coach.session_blacklist", with({{"min_count", 20}})},
      {"coach.entry_cooldown", with({{"candidate_minutes", nullptr}})},
      {"stress_scenarios.summary", with({{"initial_balance", 10000.0}, {"leverage", 100.0}})},
      {"stress_scenarios.list", json::object()},
      {"stress_scenarios.replay_one", with({{"scenario", "covid_2020"}})},
      {"stress_scenarios.replay_all", sel},
      {"stress_scenarios.correlation_breakdown", with({{"crisis_factor", 1.0}})},
      {"stress_scenarios.margin_call",
       with({{"leverage", 100.0}, {"margin_call_level_pct", 50.0}})},
      {"stress_scenarios.liquidity_drought",
       with({{"spread_multiplier", 3.0}, {"slippage_pct_per_trade", 0.5}})},
      {"psychology.summary", sel},
      {"psychology.revenge", sel},
      {"psychology.overconfidence", sel},
      {"psychology.loss_aversion", sel},
      {"psychology.decision_cooling", sel},
      {"psychology.fatigue", sel},
      {"psychology.weekly_emotion", sel},
  };
  for (const auto& [method, params] : calls) {
    // Three timed calls after one warming call, so each method runs four times.
    const double ms = median_ms(table, ctx, method, params, 3);
    std::printf("%-40s %10.1f %8.2f\n", method, ms, ms / basic);
  }
  // The store is closed before its folder is deleted; ctx.store points nowhere from here on.
  store.reset();
  std::filesystem::remove_all(dir);
}
