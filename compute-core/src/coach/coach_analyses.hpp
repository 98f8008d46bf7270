// The coach analyses and the numeric rules they share. Each takes valid series (an absent one as
// empty) and returns its result object; none fails.
#pragma once

#include <algorithm>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "kovra/readers.hpp"

namespace kovra::compute::coach {

// {"available": false, "reason": reason}
Json unavailable(std::string_view reason);
// "low" below 50, "medium" below 200, else "high".
const char* confidence_label(std::size_t count);
// Linear interpolation on an ascending series; 0 for an empty one.
double percentile_sorted(std::span<const double> sorted, double q);
// percentile_sorted of the ascending order of the NaN-free `values` at each of `qs`, the values
// at its ranks found by selection in place (which reorders `values`) rather than by a sort: the
// same figures, bit for bit.
std::vector<double> percentiles_in_place(std::vector<double>& values, std::span<const double> qs);
// `count` values from start in steps of (end - start) / (count - 1); one value below two.
std::vector<double> linspace(double start, double end, std::size_t count);
// Sum of the profits in trade order, started from -0.0.
double historical_total(std::span<const double> profits);
// delta / |total| x 100, 0 when the total is 0 or the quotient not finite.
double pct_of_total(double delta, double total);
// A number of a result: rounded to 2 decimals, null when not finite.
Json r2(double x);

// The positive improvements of the four results that estimate one, summed and rounded.
Json potential_improvement(const Json& sl, const Json& symbols, const Json& sessions,
                           const Json& cooldown);

// The trades' profit per lot (a volume at or below 1e-6 counts as 1e-6) and the replay of the
// history with every loss cut at a cap per lot. It views the columns and works out each trade's
// figures as it goes: over a million trades, columns of its own would be megabytes written (and
// faulted in) per call.
class PerLot {
 public:
  PerLot(std::span<const double> profits, std::span<const double> lots)
      : profits_(profits), lots_(lots) {}
  // Absolute per-lot losses in trade order; per-lot wins in ascending order.
  std::vector<double> losses() const;
  std::vector<double> sorted_wins() const;
  // The replayed total at each cap, each summed in trade order from -0.0.
  std::vector<double> capped_totals(std::span<const double> caps) const;

 private:
  double volume(std::size_t i) const { return std::max(lots_[i], 1e-6); }
  double per_lot(std::size_t i) const { return profits_[i] / volume(i); }

  std::span<const double> profits_, lots_;
};

Json analyze_optimal_sl(std::span<const double> profits, std::span<const double> lots);
Json analyze_optimal_tp(std::span<const double> profits, std::span<const double> lots);
Json analyze_sl_curve(std::span<const double> profits, std::span<const double> lots,
                      std::size_t n_points);
Json analyze_optimal_holding(std::span<const double> profits, std::span<const double> durations,
                             std::size_t n_buckets);
// "{:.0}s", "{:.0}m", "{:.1}h" or "{:.1}d" of a holding time in seconds.
std::string format_duration(double seconds);
Json analyze_symbol_blacklist(std::span<const double> profits,
                              std::span<const std::string_view> symbols, std::int64_t min_count);
Json analyze_session_blacklist(std::span<const double> profits, std::span<const std::int64_t> hours,
                               std::int64_t min_count);
Json analyze_entry_cooldown(std::span<const double> profits, std::span<const double> gaps,
                            std::span<const double> candidates);

}  // namespace kovra::compute::coach
