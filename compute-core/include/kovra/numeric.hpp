// Numeric helpers shared by the analyses. Orders of operation are fixed (left-to-right sums) so
// figures agree bit for bit with the reference results.
#pragma once

#include <cstddef>
#include <nlohmann/json.hpp>
#include <span>
#include <vector>

#include "kovra/huge_pages.hpp"

namespace kovra::compute {

std::vector<double> cummax(std::span<const double> series);
std::vector<double> cumsum(std::span<const double> series);
// NumPy std with the given ddof; NaN for an empty series or n == ddof.
double std_dev(std::span<const double> series, std::size_t ddof);
// Decimal rounding of the exact double, ties to even (2.675 -> 2.67, 0.125 -> 0.12).
double round_to(double x, int digits);
// round(x * 10^d) / 10^d with halves away from zero; non-finite x unchanged (0.125 -> 0.13).
double round_away(double x, int digits);
inline double round2_away(double x) { return round_away(x, 2); }
inline double round4_away(double x) { return round_away(x, 4); }
// NumPy percentile, linear method; q in [0, 100]. NaN for an empty series or any NaN in it.
double percentile(std::span<const double> series, double q);

// The percentile step on an ascending, NaN-free series with at least two values.
double percentile_of_sorted(std::span<const double> sorted, double q);

// Where percentile_of_sorted reads a series of n >= 1 values: the two positions and the weight.
struct PercentileRanks {
  std::size_t lo = 0, hi = 0;
  double t = 0.0;
};
PercentileRanks percentile_ranks(std::size_t n, double q);
// The percentile from the values at the two positions (a at lo, b at hi).
double percentile_between(double a, double b, const PercentileRanks& r);

// The values a stable ascending sort of the NaN-free `series` would hold at `positions`, each
// below series.size(), found by selection without sorting. Of equal values the earlier comes
// first there, which matters only for the sign of a zero; `scratch` is reused for the copy.
std::vector<double> order_statistics(std::span<const double> series,
                                     std::span<const std::size_t> positions,
                                     std::vector<double>& scratch);

// percentile(series, q) for each q of a NaN-free series, found by selection (order_statistics)
// rather than a sort: the same values, bit for bit.
std::vector<double> percentiles_by_selection(std::span<const double> series,
                                             std::span<const double> qs);

// Left-to-right sum starting from +0.0.
double sum_left(std::span<const double> series);
// Left-to-right sum divided by n; NaN for an empty series.
double mean_left(std::span<const double> series);
bool any_nan(std::span<const double> series);
// Ascending copy under a total order (NaN last), so hostile data never breaks the sort.
std::vector<double> sorted_copy(std::span<const double> series);
// The same copy in a buffer of its own on huge pages, for a long series sorted for one call.
HugeBuffer<double> sorted_buffer(std::span<const double> series);
// Ascending order of values at or above +0.0 (infinity allowed; no NaN, no -0.0), in place. A
// long series is sorted by radix on the bits, which order such values as their numbers do; equal
// values have equal bits, so the result is the one any sort gives.
void sort_non_negative(std::vector<double>& values);

// A result float: finite values as numbers, NaN and infinities as null.
nlohmann::json json_f64(double x);
nlohmann::json json_f64_array(std::span<const double> values);

}  // namespace kovra::compute
