// Each module's rows of the method table, and the join that makes the table of them.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "kovra/compute_core.hpp"

namespace kovra::compute {

std::span<const MethodEntry> service_method_rows();
std::span<const MethodEntry> distribution_method_rows();
std::span<const MethodEntry> sessions_method_rows();
std::span<const MethodEntry> risk_method_rows();
std::span<const MethodEntry> rolling_method_rows();
std::span<const MethodEntry> monthly_method_rows();
std::span<const MethodEntry> drawdown_behavior_method_rows();
std::span<const MethodEntry> mfe_mae_method_rows();
std::span<const MethodEntry> trader_rating_method_rows();
std::span<const MethodEntry> basic_method_rows();
std::span<const MethodEntry> position_sizing_method_rows();
std::span<const MethodEntry> whatif_method_rows();
std::span<const MethodEntry> equity_control_method_rows();
std::span<const MethodEntry> stress_scenarios_method_rows();
std::span<const MethodEntry> montecarlo_method_rows();
std::span<const MethodEntry> risk_of_ruin_method_rows();
std::span<const MethodEntry> stress_test_method_rows();
std::span<const MethodEntry> distribution_plus_method_rows();
std::span<const MethodEntry> robustness_method_rows();
std::span<const MethodEntry> walkforward_method_rows();
std::span<const MethodEntry> strategy_meta_method_rows();
std::span<const MethodEntry> strategy_degradation_method_rows();
std::span<const MethodEntry> psychology_method_rows();
std::span<const MethodEntry> coach_method_rows();
std::span<const MethodEntry> compounding_method_rows();
std::span<const MethodEntry> portfolio_master_method_rows();

// The rows of `groups`, one group after the other. A name found twice, as a method's own name or
// as one of its engine names, is a fault, returned as the message to stop on.
Expected<std::vector<MethodEntry>, std::string> join_method_rows(
    std::span<const std::span<const MethodEntry>> groups);

}  // namespace kovra::compute
