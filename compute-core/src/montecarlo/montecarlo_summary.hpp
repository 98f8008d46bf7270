// The summary of a Monte Carlo run: distribution tables, shares, representative paths and the
// result object.
#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace kovra::compute::montecarlo {

// The seven per-path arrays, one value per path in path order.
struct PathArrays {
  std::vector<double> final_equity, min_equity, max_equity, max_dd_abs, max_dd_pct, dd_duration,
      recovery_duration;
  void resize(std::size_t n);
};

// What the summary reports besides the arrays.
struct RunFacts {
  double ib = 1.0, target = 2.0, ruin_floor = 0.5, floor_pct = 50.0, typical_loss = 1e-9;
  std::int64_t curve_points = 240;
  std::int64_t iterations = 0;
  std::string mode, sizing_mode;
  double risk_pct_per_trade = 2.0;
  std::size_t n = 0;
};

// Summary table: min, p1 ... p99, max, mean and std of one series.
nlohmann::json percentile_table(std::span<const double> series);

nlohmann::json summarize(const RunFacts& facts, const PathArrays& paths,
                         const std::vector<std::pair<std::uint64_t, std::vector<double>>>& curves);

// The fixed object of a call without trades or without paths.
nlohmann::json empty_result(double ib);

}  // namespace kovra::compute::montecarlo
