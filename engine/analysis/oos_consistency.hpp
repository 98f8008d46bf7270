// Earlier against later segment of one trade history: the history is cut at a start date (the
// trades closed on or after it form the later segment) or else at a share of the trades counted
// from the end, and the two segments' standard figures are compared.
#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "frame/analysis_data.hpp"

namespace kovra::engine::analysis {

struct OosSettings {
  std::optional<std::string> start_date;  // "YYYY-MM-DD"
  std::int64_t start_time = 0;            // 00:00 UTC of that date
  double pct = 0.3;                       // the later segment's share of the trades
};

// The share split keeps both segments large enough to compare: the later one holds 10 % to 50 %
// of the trades.
inline constexpr double kMinOosShare = 0.1, kMaxOosShare = 0.5;

// `oos_start_date` (a calendar date, or null / empty) and `oos_pct` (kMinOosShare to kMaxOosShare,
// default 0.3).
Result<OosSettings> read_oos_settings(const nlohmann::json& params);

// {available, warnings, consistency {verdict, score, sharpe_decay_ratio, pf_decay_ratio,
//  win_rate_delta}, reliability, split_method ("by_date" / "by_pct"), oos_start_date, is_kpi,
//  oos_kpi, method_notes}. The later segment's balance starts where the earlier one ended.
nlohmann::json oos_consistency(const AnalysisData& data, const OosSettings& settings);

}  // namespace kovra::engine::analysis
