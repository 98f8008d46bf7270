// The fixed method table: the modules' rows joined in the table's order.
#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>

#include "method_rows.hpp"

namespace kovra::compute {
namespace {

// clang-format off
constexpr std::array<std::string_view, 55> kOrder{
    "computecore.ping",
    "computecore.echo",
    "montecarlo.run_montecarlo",
    "risk_of_ruin.compute_ror_full",
    "stress_test.run",
    "robustness.run_suite",
    "robustness.walk_forward_plus",
    "strategy_meta.pbo",
    "distribution.compute",
    "sessions.compute",
    "risk_metrics.compute",
    "rolling.compute",
    "monthly_returns.compute",
    "monthly_autocorr.compute",
    "frequency_trend.compute",
    "monthly_full.compute",
    "drawdown_behavior.compute",
    "compounding.compute",
    "position_sizing.simulate",
    "position_sizing.compare_all",
    "equity_control.simulate",
    "whatif.run",
    "stress_scenarios.summary",
    "stress_scenarios.replay_one",
    "stress_scenarios.replay_all",
    "stress_scenarios.correlation_breakdown",
    "stress_scenarios.margin_call",
    "stress_scenarios.liquidity_drought",
    "psychology.summary",
    "coach.summary",
    "coach.optimal_sl",
    "coach.optimal_tp",
    "coach.optimal_holding",
    "coach.symbol_blacklist",
    "coach.session_blacklist",
    "coach.entry_cooldown",
    "coach.sl_curve",
    "portfolio_master.search",
    "distribution_plus.summary",
    "distribution_plus.qq_plot",
    "distribution_plus.lift_curve",
    "distribution_plus.streak_depth",
    "distribution_plus.normality_test",
    "distribution_plus.transition_matrix",
    "distribution_plus.martingale",
    "strategy_degradation.warning",
    "mfe_mae.full",
    "mfe_mae.mfe_histogram",
    "mfe_mae.mae_histogram",
    "mfe_mae.stop_loss_diag",
    "mfe_mae.take_profit_diag",
    "mfe_mae.scatter",
    "mfe_mae.sl_simulation",
    "trader_rating.rating",
    "basic.compute_metrics",
};

// clang-format on

std::vector<MethodEntry> joined_table() {
  // clang-format off
  const std::array<std::span<const MethodEntry>, 26> groups{
      service_method_rows(),
      distribution_method_rows(),
      sessions_method_rows(),
      risk_method_rows(),
      rolling_method_rows(),
      monthly_method_rows(),
      drawdown_behavior_method_rows(),
      mfe_mae_method_rows(),
      trader_rating_method_rows(),
      basic_method_rows(),
      position_sizing_method_rows(),
      whatif_method_rows(),
      equity_control_method_rows(),
      stress_scenarios_method_rows(),
      montecarlo_method_rows(),
      risk_of_ruin_method_rows(),
      stress_test_method_rows(),
      distribution_plus_method_rows(),
      robustness_method_rows(),
      walkforward_method_rows(),
      strategy_meta_method_rows(),
      strategy_degradation_method_rows(),
      psychology_method_rows(),
      coach_method_rows(),
      compounding_method_rows(),
      portfolio_master_method_rows()};
  // clang-format on
  auto table = join_method_rows(kOrder, groups);
  if (!table) {
    // A fault of the build itself: no caller could be served by a table with a hole or a twin.
    std::fprintf(stderr, "compute core method table: %s\n", table.error().c_str());
    std::abort();
  }
  return std::move(*table);
}

}  // namespace

Expected<std::vector<MethodEntry>, std::string> join_method_rows(
    std::span<const std::string_view> names, std::span<const std::span<const MethodEntry>> groups) {
  std::vector<MethodEntry> table;
  table.reserve(names.size());
  for (std::string_view name : names) {
    const MethodEntry* found = nullptr;
    for (const auto& group : groups) {
      for (const MethodEntry& row : group) {
        if (row.name != name) continue;
        if (found != nullptr) return "duplicate method name " + std::string(name);
        found = &row;
      }
    }
    if (found == nullptr) return "no row for method " + std::string(name);
    table.push_back(*found);
  }
  std::size_t rows = 0;
  for (const auto& group : groups) rows += group.size();
  if (rows != table.size()) {
    for (const auto& group : groups)
      for (const MethodEntry& row : group)
        if (std::find(names.begin(), names.end(), row.name) == names.end())
          return "method " + std::string(row.name) + " is not in the table's order";
    return std::string("a method name is listed twice in the table's order");
  }
  return table;
}

std::span<const MethodEntry> method_table() {
  static const std::vector<MethodEntry> table = joined_table();
  return table;
}

namespace {
// The table is joined while the program starts, so a fault stops it before any call.
[[maybe_unused]] const bool kJoinedAtStart = !method_table().empty();
}  // namespace

}  // namespace kovra::compute
