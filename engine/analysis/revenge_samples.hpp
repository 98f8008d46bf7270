// The trades the revenge rule flags, as rows a person can look up: the compute core counts them
// from bare series; the engine knows their tickets and open times.
#pragma once

#include <nlohmann/json.hpp>

#include "kovra/psychology_request.hpp"
#include "store/trade_frame.hpp"

namespace kovra::engine::analysis {

// At most this many rows, the latest first.
inline constexpr std::size_t kRevengeSampleLimit = 50;

// The rows of the trades of `f` that the rule of `r` flags (a trade opened within the cooldown
// after a loss beyond the threshold, its lots up by the jump), newest first.
nlohmann::json revenge_samples(const store::TradeFrame& f, const compute::psychology::Request& r);

}  // namespace kovra::engine::analysis
