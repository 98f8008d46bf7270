// Statistical evidence of an edge in a series of per-trade outcomes: Student-t inference on the
// mean, a seeded bootstrap of the mean, the leading part of the history against the trailing
// part (Welch, Hedges g), a runs test and the win/loss transitions (Wilson, Fisher).
#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <span>

namespace kovra::engine::analysis {

struct EvidenceSettings {
  double confidence = 0.95;                  // in (0, 1)
  std::int64_t bootstrap_iterations = 5000;  // at least 1
  std::int64_t bootstrap_seed = 42;
  double oos_ratio = 0.3;  // the trailing share, in (0, 1)
};

// At most this many values are drawn over all bootstrap resamples of one call; a longer sample
// gets fewer resamples (never below kMinBootstrap).
inline constexpr std::int64_t kBootstrapDrawBudget = 20'000'000;
inline constexpr std::int64_t kMinBootstrap = 200;

// `values` are the finite outcomes in trade order; `raw_count` the trades before non-finite
// outcomes were left out. Never fails: a sample too small for a section marks it unavailable.
nlohmann::json statistical_evidence(std::span<const double> values, std::size_t raw_count,
                                    const EvidenceSettings& settings);

}  // namespace kovra::engine::analysis
