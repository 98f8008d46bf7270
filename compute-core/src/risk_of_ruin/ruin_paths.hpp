// Ruin paths: compounding a fixed share of equity over resampled R multiples until a floor or a
// target is met, and the two estimators built on them.
#pragma once

#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>
#include <span>
#include <vector>

namespace kovra::compute::risk_of_ruin {

struct RuinPathResult {
  double final_equity = 0, min_equity = 0;
  bool ruined = false, reached_target = false, neither = false;
};

struct RuinLevels {
  double initial = 1, risk = 0.0001, ruin = 0, target = 2;
  std::uint64_t step_limit = 0;
};

// Where a walked path ended: its last equity, the first steps at the floor and at the target, and
// its lowest equity up to the step that decided it (the path ends there).
struct RuinPathEnd {
  static constexpr std::uint64_t kNone = ~std::uint64_t{0};
  double last = 0, stop_equity = 0, path_min = std::numeric_limits<double>::infinity();
  bool stopped = false;
  std::uint64_t ruin_step = kNone, target_step = kNone;
};
RuinPathResult ruin_result(const RuinPathEnd& end, const RuinLevels& levels);

// One path over the R multiples that `indices` names, step after step.
RuinPathResult ruin_path(std::span<const std::uint32_t> indices, std::span<const double> r,
                         const RuinLevels& levels);

// ruin_path for each of out.size() paths of `steps` indices each, laid one after another.
void ruin_paths(std::span<const std::uint32_t> indices, std::size_t steps,
                std::span<const double> r, const RuinLevels& levels, std::span<RuinPathResult> out);

// The paths of one flat index array (`steps` indices per path), evaluated on the pool in order.
std::vector<RuinPathResult> simulate_ruin_paths_parallel(std::span<const std::uint32_t> indices,
                                                         std::size_t steps,
                                                         std::span<const double> r,
                                                         const RuinLevels& levels);

nlohmann::json ror_analytical(double p, double avg_win, double avg_loss, double risk_pct,
                              std::int64_t units);

nlohmann::json ror_monte_carlo(std::span<const double> r_multiples, double initial_balance,
                               double target_balance, double risk_pct, std::int64_t paths,
                               std::int64_t horizon, std::uint64_t seed, double ruin_floor_pct);

}  // namespace kovra::compute::risk_of_ruin
