// Copies that bypass the cache on the way out. A simulation draws each block on the calling
// thread into memory that a pool thread on another core read last; ordinary stores would first
// pull every one of those lines back across the cores, and cost more than the draws themselves.
#pragma once

#include <cstdint>
#include <span>

namespace kovra::compute {

// to[0 .. from.size()) = from, written with non-temporal stores where the processor has them,
// and fenced, so the values are visible to whichever thread is handed `to` afterwards.
void copy_streaming(std::span<const std::uint32_t> from, std::uint32_t* to);

}  // namespace kovra::compute
