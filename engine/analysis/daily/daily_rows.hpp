// What the daily analyses' rows share: the selection's frame seen through its accounts' clocks,
// bodies over that frame, and the bounds of their settings (lists the pages draw, spans a
// calendar can hold).
#pragma once

#include <cstdint>
#include <string>

#include "analysis/analysis_rows.hpp"
#include "analysis/daily/daily_analyses.hpp"
#include "common/params.hpp"
#include "common/result.hpp"
#include "frame/analysis_data.hpp"
#include "frame/over_selection.hpp"

namespace kovra::engine::analysis::daily {

inline constexpr std::int64_t kMaxListed = 100;     // n of the best and worst trades
inline constexpr std::int64_t kMaxScatter = 20000;  // scatter points
inline constexpr std::int64_t kMaxRecent = 5000;    // timeline and replay rows
inline constexpr std::int64_t kMaxDays = 3650;      // a custom period
inline constexpr double kMaxGapMinutes = 10080.0;   // one week
inline constexpr std::int64_t kMaxWindowMinutes = 1440;

// The selection's frame with its accounts' UTC offsets, as of now.
Result<DailyFrame> clock_of(MethodContext& ctx, const AnalysisData& data);

// A body over the frame seen through the accounts' clocks.
template <class Settings, Json (*Run)(const DailyFrame&, Settings)>
Result<Json> clocked(MethodContext& ctx, const AnalysisData& data, const Settings& s) {
  KOVRA_TRY(const auto d, clock_of(ctx, data));
  return Run(d, s);
}

template <Json (*Run)(const DailyFrame&)>
Result<Json> plain(MethodContext& ctx, const AnalysisData& data, const Json&) {
  KOVRA_TRY(const auto d, clock_of(ctx, data));
  return Run(d);
}

// The scatter's point limit of the holding-time and lot scatters.
inline Result<std::int64_t> scatter_limit(const Json& p) {
  return methods::integer(p, "scatter_limit", 1000, 0, kMaxScatter);
}

// Whether a calendar event names a holiday (in English or Chinese).
bool names_holiday(const std::string& name);

}  // namespace kovra::engine::analysis::daily
