// The engine's written review of a selection, built by fixed rules from its stored trades and
// metrics (no language model): a summary, behaviour patterns and advice, each naming the figures
// it rests on.
#pragma once

#include <nlohmann/json.hpp>

#include "store/trade_frame.hpp"

namespace kovra::engine::analysis {

// Groups with fewer trades than this are not judged.
inline constexpr std::size_t kReviewMinGroup = 5;

// `metrics` is the selection's metrics.basic result; `initial_balance` its starting balance.
nlohmann::json review_summary(const nlohmann::json& metrics, double initial_balance);
nlohmann::json review_patterns(const store::TradeFrame& f);
nlohmann::json review_advice(const store::TradeFrame& f, const nlohmann::json& metrics);

}  // namespace kovra::engine::analysis
