// One Monte Carlo path: its equity curve under a sizing rule, drawdowns, durations and the
// thinned curve of a displayed path.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace kovra::compute::montecarlo {

enum class Sizing { FixedLot, FixedRisk, Compound };

Sizing sizing_of(const std::string_view mode);

struct PathSettings {
  double ib = 1.0;
  Sizing sizing = Sizing::FixedLot;
  double risk = 0.0001;
  double typical_loss = 1e-9;
  std::int64_t curve_points = 2;
  // Every point of every path is known to be finite (see points_stay_finite).
  bool finite_points = false;
};

// Whether every equity point of every path over `profits` stays finite under these settings, so
// that no path needs to watch for NaN: a finite start, finite profits, and sums that cannot
// overflow whatever their order.
bool points_stay_finite(const PathSettings& s, std::span<const double> profits);

// The seven figures of a path, in the order of the per-path arrays.
struct PathFigures {
  double final_equity = 0, min_equity = 0, max_equity = 0, max_dd_abs = 0, max_dd_pct = 0,
         dd_duration = 0, recovery_duration = 0;
};

// The path that takes profits[order[0]], profits[order[1]], ... in turn. When `curve` is given it
// receives the thinned equity curve.
PathFigures simulate_path(const PathSettings& s, std::span<const double> profits,
                          std::span<const std::uint32_t> order, std::vector<double>* curve);

}  // namespace kovra::compute::montecarlo
