// Trades that stand out from their selection: profit beyond the interquartile fences, profit
// with an extreme z-score, a position size or a holding time far above the average.
#pragma once

#include <nlohmann/json.hpp>

#include "store/trade_frame.hpp"

namespace kovra::engine::analysis {

struct AnomalyThresholds {
  double iqr_k = 1.5;
  double zscore_threshold = 3.0;
  double size_multiplier = 5.0;
  double duration_multiplier = 5.0;
};

// Each section lists its most extreme items first, at most this many.
inline constexpr std::size_t kMaxAnomalyItems = 200;

nlohmann::json detect_anomalies(const store::TradeFrame& frame, const AnomalyThresholds& t);

}  // namespace kovra::engine::analysis
