// The trade-record facts the strategy rating weighs beside the headline metrics: how often stops
// and targets were set, how much the monthly results vary and how many positions were open at
// once.
#pragma once

#include <nlohmann/json.hpp>

#include "store/trade_frame.hpp"

namespace kovra::engine::analysis {

// {sl_usage, tp_usage} (percent of trades with a stop loss / take profit), monthly_cv (sample
// standard deviation of the UTC calendar months' net profit over the absolute mean, in percent;
// left out with fewer than two months or a zero mean) and max_concurrent (the most trades open
// at one moment; a close at the very second of another open counts as before it).
nlohmann::json rating_inputs(const store::TradeFrame& f);

}  // namespace kovra::engine::analysis
