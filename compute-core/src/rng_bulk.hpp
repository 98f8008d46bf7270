// Many outputs of one PCG64 stream at once: exactly the values next_u64 gives one by one, made
// several steps of the generator side by side so the 128-bit multiplications overlap.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "kovra/rng.hpp"

namespace kovra::compute::bulk {

inline constexpr std::size_t kLanes = 16;

inline constexpr u128 kMultiplier =
    (static_cast<u128>(0x2360ED051FC65DA4ULL) << 64) | static_cast<u128>(0x4385DF649FCCF645ULL);

// The output of a state: its two halves xor-ed, rotated by the top six bits.
inline std::uint64_t output(u128 state) {
  const auto hi = static_cast<std::uint64_t>(state >> 64);
  const std::uint64_t x = hi ^ static_cast<std::uint64_t>(state);
  const unsigned rot = static_cast<unsigned>(hi >> 58);
  return (x >> rot) | (x << ((64U - rot) & 63U));
}

// Jumps along one stream: mul[j] * state + add[j] is the state j steps ahead (j = 0 .. kLanes).
struct Jumps {
  std::array<u128, kLanes + 1> mul{};
  std::array<u128, kLanes + 1> add{};
};
Jumps jumps_for(u128 increment);
// jumps_for, kept per thread for the last increment asked: a simulation asks for the same stream's
// jumps once per path.
const Jumps& jumps_of(u128 increment);

// The next out.size() outputs after `state`; `state` ends as the last output's state.
void fill(u128& state, const Jumps& jumps, std::span<std::uint64_t> out);

// The two ways fill takes, each checked on its own: three steps side by side on any machine,
// sixteen in vector registers where the processor has 512-bit integer multiplies.
void fill_scalar(u128& state, const Jumps& jumps, std::span<std::uint64_t> out);
bool vector_fill_available();
void fill_vector(u128& state, const Jumps& jumps, std::span<std::uint64_t> out);

// Lemire's products of `pairs` whole outputs, both halves of each, low half first:
// out[2k] = (low half of raw[k] × bound) >> 32 and out[2k + 1] likewise for the high half.
// Returns whether any product's low 32 bits fell below the bound (where a draw may be refused and
// the caller must take the exact way from the first such draw).
bool lemire_pairs(const std::uint64_t* raw, std::size_t pairs, std::uint32_t bound,
                  std::uint32_t* out);

}  // namespace kovra::compute::bulk
