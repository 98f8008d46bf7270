// Equal-width histogram shared by the distribution and risk modules.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace kovra::compute {

struct Histogram {
  std::vector<std::uint64_t> counts;
  std::vector<double> edges;  // counts.size() + 1 values, ascending
};

// NumPy's histogram with a bin count, except a non-finite range falls back to 0..1. bins >= 1.
Histogram uniform_histogram(std::span<const double> values, std::size_t bins);

}  // namespace kovra::compute
