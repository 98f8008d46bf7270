// Equal-width histogram shared by the distribution and risk modules, and the one rule that puts a
// value into one of a row of buckets.
#include "kovra/histogram.hpp"

#include <cmath>
#include <limits>

#include "kovra/numeric.hpp"
#include "kovra/readers.hpp"

namespace kovra::compute {

Histogram uniform_histogram(std::span<const double> values, std::size_t bins) {
  if (bins == 0) bins = 1;
  double lo = std::numeric_limits<double>::quiet_NaN(), hi = lo;
  // One NaN leaves both bounds NaN, so the range falls back to 0 to 1 below, as it does for an
  // empty list or an infinite bound.
  if (!values.empty() && !any_nan(values)) {
    lo = hi = values[0];
    for (double v : values) {
      if (v < lo) lo = v;
      if (v > hi) hi = v;
    }
  }
  if (!std::isfinite(lo) || !std::isfinite(hi)) {
    lo = 0.0;
    hi = 1.0;
  }
  // Equal values would give a zero width and a division by zero in the scale; all 5s get the range
  // 4.5 to 5.5.
  if (lo == hi) {
    lo = lo - 0.5;
    hi = hi + 0.5;
  }
  const double nb = static_cast<double>(bins);
  const double step = (hi - lo) / nb;
  Histogram h;
  h.counts.assign(bins, 0);
  h.edges.resize(bins + 1);
  for (std::size_t k = 0; k < bins; ++k) h.edges[k] = static_cast<double>(k) * step + lo;
  h.edges[bins] = hi;
  const double scale = nb / (hi - lo);
  const auto last = static_cast<std::int64_t>(bins) - 1;
  for (double v : values) {
    if (v < lo || v > hi) continue;
    std::int64_t k = saturating_i64((v - lo) * scale);
    // The last bin includes its upper edge: over 0 to 10 with 5 bins, the value 10 scales to 5 and
    // is counted in bin 4.
    if (k == last + 1) k = last;
    if (k < 0 || k > last) continue;
    // Scaling can round a value into a neighbouring bin, so the stored edges decide and move it by
    // one.
    if (v < h.edges[static_cast<std::size_t>(k)]) --k;
    if (k >= 0 && k != last && v >= h.edges[static_cast<std::size_t>(k) + 1]) ++k;
    if (k >= 0 && k <= last) ++h.counts[static_cast<std::size_t>(k)];
  }
  return h;
}

std::optional<std::size_t> bucket_of(std::span<const double> edges, double x) {
  if (edges.size() < 2 || !(x >= edges.front() && x <= edges.back())) return std::nullopt;
  const std::size_t last = edges.size() - 2;
  // An inner edge belongs to the bucket above it: with edges 0, 10, 20, the value 10 gives 1, and
  // 20 also gives 1.
  std::size_t b = 0;
  while (b < last && x >= edges[b + 1]) ++b;
  return b;
}

}  // namespace kovra::compute
