// Numeric helpers shared by the analyses.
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
#include "kovra/parallel.hpp"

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

// An unsigned key in the order of the sort: equal values (the two zeros too) share a key and
// every NaN takes the largest.
std::uint64_t order_key(double x) {
  if (std::isnan(x)) return ~std::uint64_t{0};
  const auto bits = std::bit_cast<std::uint64_t>(x == 0.0 ? 0.0 : x);
  return (bits >> 63) != 0 ? ~bits : bits | (std::uint64_t{1} << 63);
}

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

// The values at the ascending, distinct `positions` of an ascending sort of `series`. One pass
// counts the values into 4096 buckets of consecutive keys; only the buckets that hold a wanted
// position are copied out and searched, so a long series is neither copied whole nor partitioned
// again and again. Values crowded into those few buckets are searched in a full copy instead.
std::vector<double> select_by_buckets(std::span<const double> series,
                                      std::span<const std::size_t> positions,
                                      std::vector<double>& scratch) {
  const std::size_t n = series.size();
  std::vector<double> found(positions.size());
  if (positions.empty()) return found;
  auto search_copy = [&] {
    if (scratch.capacity() < n) scratch = reserved_on_huge_pages<double>(n);
    scratch.assign(series.begin(), series.end());
    select_positions(scratch.data(), 0, n, positions);
    for (std::size_t k = 0; k < positions.size(); ++k) found[k] = scratch[positions[k]];
    return found;
  };
  constexpr std::size_t kBucketsFrom = 1 << 14;
  if (n < kBucketsFrom) return search_copy();
  // The counting passes run over parts of a long series side by side; their counts and extremes
  // are whole numbers, the same in any order.
  constexpr std::size_t kPartsFrom = std::size_t{1} << 17, kParts = 16;
  const std::size_t parts = n >= kPartsFrom ? kParts : 1;
  auto part = [&](std::size_t c) {
    const std::size_t begin = n / parts * c + std::min(c, n % parts);
    const std::size_t end = n / parts * (c + 1) + std::min(c + 1, n % parts);
    return series.subspan(begin, end - begin);
  };
  std::uint64_t lo = ~std::uint64_t{0}, hi = 0;
  for (const auto& [part_lo, part_hi] : parallel_map(parts, [&](std::size_t c) {
         std::uint64_t l = ~std::uint64_t{0}, h = 0;
         for (const double x : part(c)) {
           const std::uint64_t k = order_key(x);
           l = std::min(l, k);
           h = std::max(h, k);
         }
         return std::pair{l, h};
       })) {
    lo = std::min(lo, part_lo);
    hi = std::max(hi, part_hi);
  }
  // Equal keys throughout: every position holds the same value (zeros are told apart later).
  if (lo == hi) {
    std::fill(found.begin(), found.end(), series[0]);
    return found;
  }
  constexpr unsigned kBits = 12;
  constexpr std::size_t kBuckets = std::size_t{1} << kBits;
  const auto width = static_cast<unsigned>(std::bit_width(hi - lo));
  const unsigned shift = width > kBits ? width - kBits : 0;
  auto bucket = [&](double x) { return static_cast<std::size_t>((order_key(x) - lo) >> shift); };
  const std::vector<std::vector<std::size_t>> part_count = parallel_map(parts, [&](std::size_t c) {
    std::vector<std::size_t> count(kBuckets, 0);
    for (const double x : part(c)) ++count[bucket(x)];
    return count;
  });
  std::vector<std::size_t> count(kBuckets, 0);
  for (const std::vector<std::size_t>& pc : part_count) {
    for (std::size_t w = 0; w < kBuckets; ++w) count[w] += pc[w];
  }
  // Each position's bucket and the number of values in the buckets below it.
  std::vector<std::size_t> in_bucket(positions.size()), below(positions.size());
  std::vector<std::uint8_t> wanted(kBuckets, 0);
  std::size_t b = 0, base = 0;
  for (std::size_t k = 0; k < positions.size(); ++k) {
    while (base + count[b] <= positions[k]) base += count[b++];
    in_bucket[k] = b;
    below[k] = base;
    wanted[b] = 1;
  }
  // Where each wanted bucket's values start among the values copied out, and where each part's
  // copies start.
  std::vector<std::size_t> copied_below(kBuckets, 0), part_at(parts, 0);
  std::size_t copied = 0;
  for (std::size_t w = 0; w < kBuckets; ++w) {
    copied_below[w] = copied;
    copied += wanted[w] != 0 ? count[w] : 0;
  }
  if (copied > n / 4) return search_copy();
  for (std::size_t c = 0, at = 0; c < parts; ++c) {
    part_at[c] = at;
    for (std::size_t w = 0; w < kBuckets; ++w) at += wanted[w] != 0 ? part_count[c][w] : 0;
  }
  // Few values are wanted, so the branch that keeps them is mostly foreseen.
  HugeBuffer<double> kept(copied);
  parallel_map(parts, [&](std::size_t c) {
    std::size_t at = part_at[c];
    for (const double x : part(c)) {
      if (wanted[bucket(x)] != 0) kept[at++] = x;
    }
    return at;
  });
  std::vector<std::size_t> local(positions.size());
  for (std::size_t k = 0; k < positions.size(); ++k)
    local[k] = copied_below[in_bucket[k]] + (positions[k] - below[k]);
  select_positions(kept.data(), 0, copied, local);
  for (std::size_t k = 0; k < positions.size(); ++k) found[k] = kept[local[k]];
  return found;
}

}  // namespace

std::vector<double> order_statistics(std::span<const double> series,
                                     std::span<const std::size_t> positions,
                                     std::vector<double>& scratch) {
  std::vector<std::size_t> order(positions.begin(), positions.end());
  std::sort(order.begin(), order.end());
  order.erase(std::unique(order.begin(), order.end()), order.end());
  std::vector<double> found = select_by_buckets(series, order, scratch);
  bool zero = false;
  for (const double x : found) zero = zero || x == 0.0;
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

// A stable least-significant-digit radix sort on the keys of src[0, n) into dst: the very order
// of the stable comparison sort, in a few linear passes. Byte digits keep each scatter to 256
// open streams, few enough for the caches and the address translation, and a digit all values
// share is skipped. The passes alternate between dst and `other` (n values; it may be src
// itself, which the first pass reads whole before anything is written there).
void lsd_sort(const double* src, double* dst, double* other, std::size_t n) {
  constexpr unsigned kBits = 8, kPasses = 8;
  constexpr std::size_t kBuckets = std::size_t{1} << kBits;
  std::array<std::array<std::size_t, kBuckets>, kPasses> counts{};
  for (std::size_t i = 0; i < n; ++i) {
    const std::uint64_t k = order_key(src[i]);
    for (unsigned p = 0; p < kPasses; ++p) ++counts[p][(k >> (p * kBits)) & (kBuckets - 1)];
  }
  std::array<unsigned, kPasses> active{};
  unsigned passes = 0;
  for (unsigned p = 0; p < kPasses; ++p) {
    if (std::find(counts[p].begin(), counts[p].end(), n) == counts[p].end()) active[passes++] = p;
  }
  // Started on the buffer that makes the last pass write dst, unless the first pass must not
  // write where it reads; then a last copy brings the values home.
  const bool odd = passes % 2 == 1;
  double* to = odd || other == src ? dst : other;
  double* spare = to == dst ? other : dst;
  const double* from = src;
  for (unsigned a = 0; a < passes; ++a) {
    std::array<std::size_t, kBuckets>& at = counts[active[a]];
    std::size_t start = 0;
    for (std::size_t& c : at) start += std::exchange(c, start);
    const unsigned shift = active[a] * kBits;
    for (std::size_t i = 0; i < n; ++i) {
      const double x = from[i];
      to[at[(order_key(x) >> shift) & (kBuckets - 1)]++] = x;
    }
    from = to;
    std::swap(to, spare);
  }
  if (from != dst) std::copy(from, from + n, dst);
}

// A long series is first parted into 256 ranges of keys, by splitters taken from an even sample
// of it; each part of the series is counted and moved on the pool, the values of a range landing
// part after part in series order. Every range is then sorted on its own, small enough for the
// caches. The result is the stable order, the same for any number of threads.
void sample_sort_into(std::span<const double> series, std::span<double> out) {
  constexpr std::size_t kRanges = 256, kPerRange = 16, kSample = kRanges * kPerRange;
  constexpr std::size_t kParts = 16;
  const std::size_t n = series.size();
  std::vector<std::uint64_t> sample(kSample);
  for (std::size_t j = 0; j < kSample; ++j) sample[j] = order_key(series[j * (n / kSample)]);
  std::sort(sample.begin(), sample.end());
  std::array<std::uint64_t, kRanges - 1> split{};
  for (std::size_t r = 0; r + 1 < kRanges; ++r) split[r] = sample[(r + 1) * kPerRange];
  // The number of splitters at or below a key: a branch-free search of the sorted splitters.
  auto range_of = [&split](double x) {
    const std::uint64_t k = order_key(x);
    std::size_t r = 0;
    for (std::size_t step = kRanges / 2; step > 0; step /= 2)
      r += split[r + step - 1] <= k ? step : 0;
    return r;
  };
  auto part_begin = [n](std::size_t c) { return n / kParts * c + std::min(c, n % kParts); };
  std::vector<std::array<std::size_t, kRanges>> at(kParts);
  compute_pool().execute([&] {
    tbb::parallel_for(std::size_t{0}, kParts, [&](std::size_t c) {
      at[c].fill(0);
      for (std::size_t i = part_begin(c); i < part_begin(c + 1); ++i) ++at[c][range_of(series[i])];
    });
  });
  std::array<std::size_t, kRanges + 1> range_begin{};
  std::size_t start = 0;
  for (std::size_t r = 0; r < kRanges; ++r) {
    range_begin[r] = start;
    for (std::size_t c = 0; c < kParts; ++c) start += std::exchange(at[c][r], start);
  }
  range_begin[kRanges] = n;
  HugeBuffer<double> parted(n);
  compute_pool().execute([&] {
    tbb::parallel_for(std::size_t{0}, kParts, [&](std::size_t c) {
      std::array<std::size_t, kRanges>& to = at[c];
      for (std::size_t i = part_begin(c); i < part_begin(c + 1); ++i) {
        const double x = series[i];
        parted[to[range_of(x)]++] = x;
      }
    });
    tbb::parallel_for(std::size_t{0}, kRanges, [&](std::size_t r) {
      const std::size_t b = range_begin[r], e = range_begin[r + 1];
      lsd_sort(parted.data() + b, out.data() + b, parted.data() + b, e - b);
    });
  });
}

constexpr std::size_t kRadixFrom = 1024, kSampleSortFrom = std::size_t{1} << 16;

void radix_sort_into(std::span<const double> series, std::span<double> out) {
  if (series.size() >= kSampleSortFrom) return sample_sort_into(series, out);
  HugeBuffer<double> other(series.size());
  lsd_sort(series.data(), out.data(), other.data(), series.size());
}

// The stable ascending order under the total order (NaN last) of a short series.
void comparison_sort(std::span<double> v) {
  std::stable_sort(v.begin(), v.end(), [](double a, double b) {
    if (std::isnan(a)) return false;
    if (std::isnan(b)) return true;
    return a < b;
  });
}

}  // namespace

std::vector<double> sorted_copy(std::span<const double> series) {
  if (series.size() < kRadixFrom) {
    std::vector<double> v(series.begin(), series.end());
    comparison_sort(v);
    return v;
  }
  std::vector<double> v(series.size());
  radix_sort_into(series, v);
  return v;
}

HugeBuffer<double> sorted_buffer(std::span<const double> series) {
  HugeBuffer<double> v(series.size());
  if (series.size() < kRadixFrom) {
    std::copy(series.begin(), series.end(), v.begin());
    comparison_sort(v);
  } else {
    radix_sort_into(series, v);
  }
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

std::vector<double> percentiles_by_selection(std::span<const double> series,
                                             std::span<const double> qs) {
  if (series.empty())
    return std::vector<double>(qs.size(), std::numeric_limits<double>::quiet_NaN());
  std::vector<PercentileRanks> ranks;
  std::vector<std::size_t> at;
  for (const double q : qs) {
    ranks.push_back(percentile_ranks(series.size(), q));
    at.push_back(ranks.back().lo);
    at.push_back(ranks.back().hi);
  }
  std::vector<double> scratch;
  const std::vector<double> x = order_statistics(series, at, scratch);
  std::vector<double> out;
  for (std::size_t k = 0; k < ranks.size(); ++k)
    out.push_back(percentile_between(x[2 * k], x[2 * k + 1], ranks[k]));
  return out;
}

// Ascending order of non-negative finite values by their bit patterns, which order them the same
// way; equal values have equal bits, so the result is the one any sort gives.
void sort_non_negative(std::vector<double>& a) {
  constexpr std::size_t kSmall = 4096;
  if (a.size() <= kSmall) {
    std::sort(a.begin(), a.end());
    return;
  }
  // The values move between `a` and one buffer as they are (a copy keeps a double's bits), each
  // pass reading its digit from the bits: no column of keys beside them.
  const auto digit = [](double x, unsigned shift) {
    return static_cast<std::size_t>((std::bit_cast<std::uint64_t>(x) >> shift) & 0xFFFF);
  };
  std::vector<double> other(a.size());
  std::vector<std::size_t> count(65537);
  for (unsigned shift = 0; shift < 64; shift += 16) {
    std::fill(count.begin(), count.end(), 0);
    for (double x : a) ++count[digit(x, shift) + 1];
    if (count[1] == a.size()) continue;  // every key shares these bits (usually the top)
    for (std::size_t b = 1; b < count.size(); ++b) count[b] += count[b - 1];
    for (double x : a) other[count[digit(x, shift)]++] = x;
    a.swap(other);
  }
}

}  // namespace kovra::compute
