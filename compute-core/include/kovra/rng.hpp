// PCG64 seeded through SeedSequence, drawing exactly NumPy's default_rng streams.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace kovra::compute {

using u128 = unsigned __int128;

struct Pcg64 {
  u128 state = 0;
  u128 increment = 1;
  std::uint32_t cached_half = 0;
  bool has_cached_half = false;
};

// The generator of numpy.random.default_rng(seed) for a non-negative integer seed.
Pcg64 seed_pcg64(std::uint64_t seed);
// The four 32-bit pool words of SeedSequence(seed) after mixing (exposed for verification).
void seed_sequence_pool(std::uint64_t seed, std::uint32_t pool[4]);

std::uint64_t next_u64(Pcg64& g);
// The generator moved on by `steps` 64-bit outputs at once (the LCG's jump ahead): the state that
// `steps` calls of next_u64 leave; a cached half is kept as it is.
void advance(Pcg64& g, std::uint64_t steps);
// Buffered: one 64-bit output serves two calls, low half first.
std::uint32_t next_u32(Pcg64& g);

// Uniform in [0, bound) by Lemire's method with NumPy's threshold; bound 0 or 1 gives 0 and still
// consumes one 32-bit output.
std::uint32_t bounded_u32(Pcg64& g, std::uint32_t bound);
// Generator.integers(0, bound, size=count) for bounds 2 .. 2^32-1.
std::vector<std::uint32_t> random_indices(Pcg64& g, std::uint32_t bound, std::size_t count);
// Generator.integers(0, bound, size=count) for any bound from 1 to 2^64-1: Lemire on 32-bit draws
// below 2^32, the raw 32-bit output at exactly 2^32, Lemire on 64-bit draws above.
std::vector<std::uint64_t> random_integers(Pcg64& g, std::uint64_t bound, std::size_t count);
// Uniform in [0, upper] by NumPy's masked rejection (32-bit draws while upper fits 32 bits).
std::uint64_t masked_u64(Pcg64& g, std::uint64_t upper);
// Uniform in [0, 2^53) / 2^53, as Generator.random().
double random_double(Pcg64& g);
std::vector<double> random_doubles(Pcg64& g, std::size_t count);
// Generator.permutation(n).
std::vector<std::uint64_t> permutation(Pcg64& g, std::uint64_t n);
// The same streams written into a caller's buffer, so a simulation can reuse one block of memory
// path after path. permutation_into gives Generator.permutation(out.size()) for sizes below 2^32;
// random_indices_into gives Generator.integers(0, bound, size=out.size()) for bounds 1 .. 2^32-1
// (bound 1 draws nothing, as NumPy); random_doubles_into gives Generator.random(out.size()).
void permutation_into(Pcg64& g, std::span<std::uint32_t> out);
// The same permutation as its Fisher-Yates swaps: swaps[i] (i >= 1) is the position that i trades
// places with, from the top down; apply_swaps turns them into the permutation. Lets the draws be
// made on one thread and the swapping done where the permutation is used.
void permutation_swaps_into(Pcg64& g, std::span<std::uint32_t> swaps);
void apply_swaps(std::span<const std::uint32_t> swaps, std::span<std::uint32_t> out);
void random_indices_into(Pcg64& g, std::uint32_t bound, std::span<std::uint32_t> out);
void random_doubles_into(Pcg64& g, std::span<double> out);
// Generator.choice(pop, size, replace=False) for a population of at most 2^32-1: `size` distinct
// values of [0, pop). Requires size <= pop (an internal invariant of every caller).
std::vector<std::uint32_t> choice_no_replace(Pcg64& g, std::uint32_t pop, std::uint32_t size);

}  // namespace kovra::compute
