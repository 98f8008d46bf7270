// Ruin paths walked four at a time in vector registers, one path per lane: the same arithmetic in
// the same order as ruin_path, so every figure is the same.
#pragma once

#include <cstddef>
#include <cstdint>

#include "risk_of_ruin/ruin_paths.hpp"

namespace kovra::compute::risk_of_ruin {

inline constexpr std::size_t kRuinLanes = 4;

// Whether this processor has the 256-bit vector instructions the lanes need.
bool ruin_lanes_available();

// The kRuinLanes paths of `steps` indices each laid one after another from `indices`, with
// factor[i] = r[i] * risk + 1 per R multiple; writes out[0 .. kRuinLanes). Only where available.
void ruin_lanes(const std::uint32_t* indices, std::size_t steps, const double* factor,
                const RuinLevels& levels, RuinPathResult* out);

}  // namespace kovra::compute::risk_of_ruin
