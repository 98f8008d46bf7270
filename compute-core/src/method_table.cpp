// The fixed method table: the modules' rows joined in the table's order.
#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>

#include "method_rows.hpp"

namespace kovra::compute {
namespace {

std::vector<MethodEntry> joined_table() {
  // clang-format off
  // The modules in the table's order, each module's rows in its own order: the order callers see
  // in the method listing.
  const std::array<std::span<const MethodEntry>, 26> groups{
      service_method_rows(),
      montecarlo_method_rows(),
      risk_of_ruin_method_rows(),
      stress_test_method_rows(),
      robustness_method_rows(),
      walkforward_method_rows(),
      strategy_meta_method_rows(),
      distribution_method_rows(),
      sessions_method_rows(),
      risk_method_rows(),
      rolling_method_rows(),
      monthly_method_rows(),
      drawdown_behavior_method_rows(),
      compounding_method_rows(),
      position_sizing_method_rows(),
      equity_control_method_rows(),
      whatif_method_rows(),
      stress_scenarios_method_rows(),
      psychology_method_rows(),
      coach_method_rows(),
      portfolio_master_method_rows(),
      distribution_plus_method_rows(),
      strategy_degradation_method_rows(),
      mfe_mae_method_rows(),
      trader_rating_method_rows(),
      basic_method_rows()};
  // clang-format on
  auto table = join_method_rows(groups);
  if (!table) {
    // A fault of the build itself: no caller could be served by a table with a hole or a twin.
    std::fprintf(stderr, "compute core method table: %s\n", table.error().c_str());
    std::abort();
  }
  return std::move(*table);
}

}  // namespace

Expected<std::vector<MethodEntry>, std::string> join_method_rows(
    std::span<const std::span<const MethodEntry>> groups) {
  std::vector<MethodEntry> table;
  for (const auto& group : groups) table.insert(table.end(), group.begin(), group.end());
  // Every name a row answers to: its own and its engine names.
  std::vector<std::string_view> names;
  for (const MethodEntry& row : table) {
    for (std::string_view name : {row.name, row.engine.engine_name, row.engine.engine_analysis}) {
      if (name.empty()) continue;
      if (std::find(names.begin(), names.end(), name) != names.end())
        return "duplicate method name " + std::string(name);
      names.push_back(name);
    }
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
