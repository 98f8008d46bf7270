// The day-by-day view of realised results that the daily pack and the calendar pages read.
#pragma once

#include <nlohmann/json.hpp>

#include "frame/analysis_data.hpp"

namespace kovra::engine::analysis {

// Day-by-day view of realised results (UTC calendar days): the day list, its summary and the
// weekday breakdown of day results.
nlohmann::json daily_pack(const AnalysisData& data);

// Per-symbol, per-magic, per-side and holding-time breakdowns.
nlohmann::json strategy_pack(const AnalysisData& data);

}  // namespace kovra::engine::analysis
