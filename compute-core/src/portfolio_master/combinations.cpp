// Combination counting, unranking and Floyd's sampling of ranks.
#include "portfolio_master/combinations.hpp"

#include <algorithm>
#include <unordered_set>

namespace kovra::compute::portfolio_master {
namespace {

// Pascal's triangle up to the largest account count, so that unranking a sample of ten
// thousand combinations costs n look-ups each; every entry fits in 128 bits.
constexpr std::uint64_t kTableRows = 129;

const std::vector<u128>& pascal_table() {
  static const std::vector<u128> table = [] {
    std::vector<u128> t(kTableRows * kTableRows, 0);
    for (std::uint64_t a = 0; a < kTableRows; ++a) {
      t[a * kTableRows] = 1;
      for (std::uint64_t b = 1; b <= a; ++b) {
        t[a * kTableRows + b] = t[(a - 1) * kTableRows + b - 1] + t[(a - 1) * kTableRows + b];
      }
    }
    return t;
  }();
  return table;
}

std::optional<u128> binomial_fast(std::uint64_t n, std::uint64_t k) {
  if (n < kTableRows) return k > n ? u128{0} : pascal_table()[n * kTableRows + k];
  return binomial(n, k);
}

}  // namespace

std::optional<u128> binomial(std::uint64_t n, std::uint64_t k) {
  if (k > n) return u128{0};
  const std::uint64_t j = std::min(k, n - k);
  // One row of Pascal's triangle, grown to row n; only its first j + 1 entries matter.
  std::vector<u128> row(j + 1, 0);
  row[0] = 1;
  for (std::uint64_t g = 1; g <= n; ++g) {
    for (std::uint64_t i = std::min(g, j); i >= 1; --i) {
      const u128 sum = row[i] + row[i - 1];
      if (sum < row[i]) return std::nullopt;
      row[i] = sum;
    }
  }
  return row[j];
}

std::optional<Combination> unrank_combination(std::uint64_t n, std::uint64_t k,
                                              std::uint64_t rank) {
  const auto total = binomial_fast(n, k);
  if (!total || (*total >> 64 == 0 && rank >= static_cast<std::uint64_t>(*total))) {
    return std::nullopt;
  }
  Combination out;
  out.reserve(k);
  std::uint64_t c = 0, r = k;
  while (r > 0) {
    if (c > n - r) return std::nullopt;
    const auto count = binomial_fast(n - 1 - c, r - 1);
    if (!count) return std::nullopt;
    if (*count > u128{rank}) {
      out.push_back(static_cast<std::uint32_t>(c));
      --r;
    } else {
      rank -= static_cast<std::uint64_t>(*count);
    }
    ++c;
  }
  return out;
}

std::optional<Selection> select_combinations(std::uint64_t n, std::uint64_t k, std::uint64_t total,
                                             std::uint64_t max_combinations, std::uint64_t seed) {
  Selection out;
  std::vector<std::uint64_t> ranks;
  if (total <= max_combinations) {
    ranks.resize(total);
    for (std::uint64_t r = 0; r < total; ++r) ranks[r] = r;
  } else {
    // Floyd: exactly m distinct ranks, every m-subset equally likely. Each draw is the one
    // Generator.integers(0, D + 1) makes at that point of the stream.
    const std::uint64_t m = max_combinations;
    Pcg64 g = seed_pcg64(seed);
    std::unordered_set<std::uint64_t> chosen;
    chosen.reserve(m);
    for (std::uint64_t i = 0; i < m; ++i) {
      const std::uint64_t d = total - m + i;
      const std::uint64_t t = random_integers(g, d + 1, 1)[0];
      chosen.insert(chosen.contains(t) ? d : t);
    }
    ranks.assign(chosen.begin(), chosen.end());
    std::sort(ranks.begin(), ranks.end());
    out.sampled = true;
  }
  out.combinations.reserve(ranks.size());
  for (std::uint64_t r : ranks) {
    auto c = unrank_combination(n, k, r);
    if (!c) return std::nullopt;
    out.combinations.push_back(std::move(*c));
  }
  return out;
}

}  // namespace kovra::compute::portfolio_master
