// The k-account combinations of the portfolio search: their exact count, their lexicographic
// numbering, and the seeded uniform sample drawn when there are too many to evaluate.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "kovra/rng.hpp"

namespace kovra::compute::portfolio_master {

using Combination = std::vector<std::uint32_t>;

// C(n, k) exactly; none when a partial sum leaves 128 bits. 0 when k > n.
std::optional<u128> binomial(std::uint64_t n, std::uint64_t k);
// The combination of lexicographic rank `rank` (rank 0 is 0, 1, …, k−1); none past the last.
std::optional<Combination> unrank_combination(std::uint64_t n, std::uint64_t k, std::uint64_t rank);

struct Selection {
  std::vector<Combination> combinations;  // ascending rank
  bool sampled = false;
};
// All combinations when total <= max_combinations; otherwise max_combinations distinct ones,
// drawn by Floyd's method from default_rng(seed), in ascending rank order. `total` is C(n, k).
std::optional<Selection> select_combinations(std::uint64_t n, std::uint64_t k, std::uint64_t total,
                                             std::uint64_t max_combinations, std::uint64_t seed);

}  // namespace kovra::compute::portfolio_master
