#include "kovra/numeric.hpp"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <utility>

#include "kovra/huge_pages.hpp"

namespace kovra::compute {

std::vector<double> cummax(std::span<const double> series) {
  std::vector<double> out;
  out.reserve(series.size());
  for (std::size_t i = 0; i < series.size(); ++i) {
    if (i == 0) {
      out.push_back(series[0]);
      continue;
    }
    double prev = out.back(), x = series[i];
    if (std::isnan(prev) || std::isnan(x)) {
      out.push_back(std::numeric_limits<double>::quiet_NaN());
    } else {
      out.push_back(x > prev ? x : prev);
    }
  }
  return out;
}

std::vector<double> cumsum(std::span<const double> series) {
  std::vector<double> out;
  out.reserve(series.size());
  double acc = 0.0;
  for (double x : series) {
    acc += x;
    out.push_back(acc);
  }
  return out;
}

double std_dev(std::span<const double> series, std::size_t ddof) {
  const std::size_t n = series.size();
  if (n == 0 || n == ddof) return std::numeric_limits<double>::quiet_NaN();
  double sum = -0.0;
  for (double x : series) sum += x;
  const double mean = sum / static_cast<double>(n);
  double ss = -0.0;
  for (double x : series) {
    const double d = x - mean;
    ss += d * d;
  }
  // n < ddof follows NumPy: a negative divisor, so NaN.
  const double dof = static_cast<double>(n) - static_cast<double>(ddof);
  return std::sqrt(ss / dof);
}

double round_to(double x, int digits) {
  if (!std::isfinite(x)) return x;
  if (digits < 0) digits = 0;
  // Past 1100 decimals every double is already exact.
  if (digits > 1100) return x;
  std::vector<char> buf(static_cast<std::size_t>(digits) + 320);
  auto r = std::to_chars(buf.data(), buf.data() + buf.size(), x, std::chars_format::fixed, digits);
  double out = 0.0;
  std::from_chars(buf.data(), r.ptr, out);
  return out;
}

double round_away(double x, int digits) {
  if (!std::isfinite(x)) return x;
  const double scale = std::pow(10.0, digits);
  return std::round(x * scale) / scale;
}

double percentile(std::span<const double> series, double q) {
  const std::size_t n = series.size();
  if (n == 0 || any_nan(series)) return std::numeric_limits<double>::quiet_NaN();
  if (n == 1) return series[0];
  std::vector<double> v(series.begin(), series.end());
  std::stable_sort(v.begin(), v.end());
  return percentile_of_sorted(v, q);
}

PercentileRanks percentile_ranks(std::size_t n, double q) {
  if (n <= 1) return {};
  // Clamp so a caller's out-of-range q can never read outside the series.
  if (!(q >= 0.0)) q = 0.0;
  if (q > 100.0) q = 100.0;
  const double rank = static_cast<double>(n - 1) * (q / 100.0);
  const double lo_f = std::floor(rank), hi_f = std::ceil(rank);
  return {static_cast<std::size_t>(lo_f), static_cast<std::size_t>(hi_f), rank - lo_f};
}

double percentile_between(double a, double b, const PercentileRanks& r) {
  if (r.lo == r.hi) return a;
  if (r.t >= 0.5) return b - (1.0 - r.t) * (b - a);
  return a + r.t * (b - a);
}

double percentile_of_sorted(std::span<const double> v, double q) {
  const std::size_t n = v.size();
  if (n == 0) return std::numeric_limits<double>::quiet_NaN();
  const PercentileRanks r = percentile_ranks(n, q);
  return percentile_between(v[r.lo], v[r.hi], r);
}

namespace {

// Puts at each of the ascending `positions` (all in [first, last)) the value an ascending sort of
// data[first, last) would hold there. Selecting the middle position first splits the range for
// the others, so k positions cost about log2(k) passes over the values rather than k; a position
// at either end of its range is a plain minimum or maximum.
void select_positions(double* data, std::size_t first, std::size_t last,
                      std::span<const std::size_t> positions) {
  if (positions.empty()) return;
  const std::size_t mid = positions.size() / 2, at = positions[mid];
  double* const begin = data + first;
  double* const end = data + last;
  if (at == first) {
    std::iter_swap(begin, std::min_element(begin, end));
  } else if (at + 1 == last) {
    std::iter_swap(end - 1, std::max_element(begin, end));
  } else {
    std::nth_element(begin, data + at, end);
  }
  select_positions(data, first, at, positions.first(mid));
  select_positions(data, at + 1, last, positions.subspan(mid + 1));
}

}  // namespace

std::vector<double> order_statistics(std::span<const double> series,
                                     std::span<const std::size_t> positions,
                                     std::vector<double>& scratch) {
  std::vector<std::size_t> order(positions.begin(), positions.end());
  std::sort(order.begin(), order.end());
  order.erase(std::unique(order.begin(), order.end()), order.end());
  if (scratch.capacity() < series.size()) scratch = reserved_on_huge_pages<double>(series.size());
  scratch.assign(series.begin(), series.end());
  select_positions(scratch.data(), 0, scratch.size(), order);
  std::vector<double> found(order.size());
  bool zero = false;
  for (std::size_t k = 0; k < order.size(); ++k) {
    found[k] = scratch[order[k]];
    zero = zero || found[k] == 0.0;
  }
  if (zero) {
    // Zeros of both signs compare equal: a stable sort keeps them in input order after the
    // negative values, so the zero at a position is the matching zero of the input.
    std::size_t negatives = 0;
    for (double x : series) negatives += x < 0.0;
    for (std::size_t k = 0; k < order.size(); ++k) {
      if (found[k] != 0.0) continue;
      std::size_t wanted = order[k] - negatives, seen = 0;
      for (double x : series) {
        if (x != 0.0) continue;
        if (seen++ == wanted) {
          found[k] = x;
          break;
        }
      }
    }
  }
  std::vector<double> out;
  out.reserve(positions.size());
  for (std::size_t p : positions) {
    const auto at = std::lower_bound(order.begin(), order.end(), p) - order.begin();
    out.push_back(found[static_cast<std::size_t>(at)]);
  }
  return out;
}

double sum_left(std::span<const double> series) {
  double acc = 0.0;
  for (double x : series) acc += x;
  return acc;
}

double mean_left(std::span<const double> series) {
  if (series.empty()) return std::numeric_limits<double>::quiet_NaN();
  return sum_left(series) / static_cast<double>(series.size());
}

bool any_nan(std::span<const double> series) {
  return std::any_of(series.begin(), series.end(), [](double x) { return std::isnan(x); });
}

namespace {

// An unsigned key in the order of the sort: equal values (the two zeros too) share a key and
// every NaN takes the largest.
std::uint64_t order_key(double x) {
  if (std::isnan(x)) return ~std::uint64_t{0};
  const auto bits = std::bit_cast<std::uint64_t>(x == 0.0 ? 0.0 : x);
  return (bits >> 63) != 0 ? ~bits : bits | (std::uint64_t{1} << 63);
}

// A stable least-significant-digit radix sort on the keys: the very order of the stable
// comparison sort, in a few linear passes. Byte digits keep each scatter to 256 open streams, few
// enough for the caches and the address translation; a digit all values share is skipped, and
// the first pass reads the series itself rather than a copy.
std::vector<double> radix_sorted(std::span<const double> series) {
  constexpr unsigned kBits = 8, kPasses = 8;
  constexpr std::size_t kBuckets = std::size_t{1} << kBits;
  const std::size_t n = series.size();
  std::array<std::array<std::size_t, kBuckets>, kPasses> counts{};
  for (const double x : series) {
    const std::uint64_t k = order_key(x);
    for (unsigned p = 0; p < kPasses; ++p) ++counts[p][(k >> (p * kBits)) & (kBuckets - 1)];
  }
  std::array<unsigned, kPasses> active{};
  unsigned passes = 0;
  for (unsigned p = 0; p < kPasses; ++p) {
    if (std::find(counts[p].begin(), counts[p].end(), n) == counts[p].end()) active[passes++] = p;
  }
  std::vector<double> out = reserved_on_huge_pages<double>(n);
  if (passes == 0) {
    out.assign(series.begin(), series.end());
    return out;
  }
  out.resize(n);
  std::vector<double> spare = reserved_on_huge_pages<double>(passes > 1 ? n : 0);
  spare.resize(passes > 1 ? n : 0);
  // The passes alternate between the two buffers so that the last one writes `out`.
  const double* src = series.data();
  double* dst = passes % 2 == 1 ? out.data() : spare.data();
  double* next = passes % 2 == 1 ? spare.data() : out.data();
  for (unsigned a = 0; a < passes; ++a) {
    std::array<std::size_t, kBuckets>& at = counts[active[a]];
    std::size_t start = 0;
    for (std::size_t& c : at) start += std::exchange(c, start);
    const unsigned shift = active[a] * kBits;
    for (std::size_t i = 0; i < n; ++i) {
      const double x = src[i];
      dst[at[(order_key(x) >> shift) & (kBuckets - 1)]++] = x;
    }
    src = dst;
    std::swap(dst, next);
  }
  return out;
}

}  // namespace

std::vector<double> sorted_copy(std::span<const double> series) {
  constexpr std::size_t kRadixFrom = 1024;
  if (series.size() >= kRadixFrom) return radix_sorted(series);
  std::vector<double> v(series.begin(), series.end());
  std::stable_sort(v.begin(), v.end(), [](double a, double b) {
    if (std::isnan(a)) return false;
    if (std::isnan(b)) return true;
    return a < b;
  });
  return v;
}

nlohmann::json json_f64(double x) {
  if (!std::isfinite(x)) return nullptr;
  return x;
}

nlohmann::json json_f64_array(std::span<const double> values) {
  nlohmann::json out = nlohmann::json::array();
  out.get_ref<nlohmann::json::array_t&>().reserve(values.size());
  for (double x : values) out.push_back(json_f64(x));
  return out;
}

}  // namespace kovra::compute
