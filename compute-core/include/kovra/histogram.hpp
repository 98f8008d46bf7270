// Equal-width histogram shared by the distribution and risk modules, and the one rule that puts a
// value into one of a row of buckets.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace kovra::compute {

struct Histogram {
  std::vector<std::uint64_t> counts;
  std::vector<double> edges;  // counts.size() + 1 values, ascending
};

// NumPy's histogram with a bin count, except a non-finite range falls back to 0..1. bins >= 1.
Histogram uniform_histogram(std::span<const double> values, std::size_t bins);

// The bucket of x among the buckets cut at ascending `edges` (k + 1 edges for k buckets): bucket i
// holds [edges[i], edges[i + 1]), the last one its upper edge too, so a value on an inner edge
// belongs to the bucket above it and every value in range is counted once. None outside the
// range, for NaN, or with fewer than two edges.
std::optional<std::size_t> bucket_of(std::span<const double> edges, double x);

}  // namespace kovra::compute
