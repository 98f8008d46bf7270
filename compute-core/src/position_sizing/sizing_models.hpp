// The nine lot-size rules and the replay that applies one of them to a trade history.
#pragma once

#include <array>
#include <string_view>

#include "position_sizing/sizing_inputs.hpp"

namespace kovra::compute::position_sizing {

inline constexpr std::array<std::string_view, 9> kModels{
    "fixed_lots",     "fixed_fractional", "fixed_ratio",     "kelly",       "optimal_f",
    "larry_williams", "martingale",       "anti_martingale", "vol_targeted"};

// The sizing result of replaying `model` with the members of `params` over its defaults; an
// unknown model gives {"error": ...}. Never fails. Without `curve` the result has no
// "equity_curve" and the replay keeps no path (a comparison reads only the figures).
Json run_sizing_model(std::string_view model, const SizingInputs& in, const Json& params,
                      bool curve = true);

}  // namespace kovra::compute::position_sizing
