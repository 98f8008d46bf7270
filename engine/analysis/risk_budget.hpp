// The risk-budget search: for each candidate risk per trade, the core's seeded bootstrap Monte
// Carlo of compounding fixed-fractional trading over the earlier (in-sample) trades, checked
// against drawdown and ruin limits, and a replay over the later (out-of-sample) trades checked
// against their own limits.
#pragma once

#include <cstdint>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <vector>

#include "common/result.hpp"

namespace kovra::engine::analysis {

struct RiskBudgetParams {
  double min_risk_pct = 0.25;
  double max_risk_pct = 3.0;
  double step_risk_pct = 0.25;
  std::vector<double> risk_values;  // replaces the grid when given
  std::int64_t iterations = 1000;
  double initial_balance = 10000.0;
  std::uint64_t seed = 42;
  double ruin_floor_pct = 50.0;  // ruin: equity at or below this share of the starting balance
  double max_drawdown_pct = 30.0;
  double max_ruin_probability = 0.05;  // a fraction
  double max_oos_drawdown_pct = 30.0;
  double min_oos_return_pct = 0.0;
  double oos_ratio = 0.3;
};

inline constexpr std::size_t kMaxRiskCandidates = 400;
// Simulated trades of all candidates together above which the search takes fewer iterations.
inline constexpr double kMaxSimulatedSteps = 6e7;

// Reads and checks the task's parameters.
Result<RiskBudgetParams> read_risk_budget_params(const nlohmann::json& p);

struct RiskBudgetHooks {
  std::function<bool()> cancelled;
  std::function<void(std::int64_t done, std::int64_t total)> progress;
};

// `profits` are the selection's net trade results in close order. A cancelled search ends
// with the failure "TASK.CANCELLED".
Result<nlohmann::json> risk_budget(const std::vector<double>& profits, const RiskBudgetParams& p,
                                   const RiskBudgetHooks& hooks);

}  // namespace kovra::engine::analysis
