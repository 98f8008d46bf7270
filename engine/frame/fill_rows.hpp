// Filling per-row work columns side by side on a large selection.
#pragma once

#include <cmath>
#include <cstddef>
#include <kovra/parallel.hpp>
#include <limits>

namespace kovra::engine::analysis {

// Calls fill(begin, end) over slices of the rows [0, n): each row is written on its own, so on a
// large selection the slices are filled side by side.
template <class Fill>
void fill_rows(std::size_t n, Fill&& fill) {
  constexpr std::size_t kSliceRows = 8192;
  if (n <= 2 * kSliceRows) {
    fill(std::size_t{0}, n);
    return;
  }
  compute::compute_pool().execute([&] {
    tbb::parallel_for(tbb::blocked_range<std::size_t>(0, n, kSliceRows),
                      [&](const tbb::blocked_range<std::size_t>& r) { fill(r.begin(), r.end()); });
  });
}

// The JSON road writes a figure that is not finite as null, which the core reads as NaN.
inline double figure_or_nan(double v) {
  return std::isfinite(v) ? v : std::numeric_limits<double>::quiet_NaN();
}

}  // namespace kovra::engine::analysis
