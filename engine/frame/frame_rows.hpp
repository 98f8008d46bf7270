// One trade of a frame as the pages' trade record (the shape of the trade list).
#pragma once

#include <cstddef>
#include <nlohmann/json.hpp>

#include "store/trade_frame.hpp"

namespace kovra::engine::analysis {

nlohmann::json frame_trade_json(const store::TradeFrame& frame, std::size_t i);

}  // namespace kovra::engine::analysis
