// Entry cohorts: trades grouped by symbol, magic number or account, each group dated by the
// month of its first trade, and a chosen metric followed over the group's age in months.
#pragma once

#include <nlohmann/json.hpp>
#include <string>

#include "store/trade_frame.hpp"

namespace kovra::engine::analysis {

struct CohortSettings {
  std::string by = "symbol";  // "symbol", "magic" or "account"
  std::string metric =
      "cumulative_pnl";  // "cumulative_pnl", "monthly_pnl", "win_rate", "trade_count"
  int max_months_since_birth = 24;
};

// Most cohorts kept (those with the most trades); the rest are named in `warnings`.
inline constexpr std::size_t kMaxCohorts = 200;

// {available, reason?, by, metric, cohorts [{key, birth_month, n_trades, active_months,
// lifetime_pnl}], ages, heatmap [[value|null]], summary {decay_slope, decay_t_stat, health},
// warnings}. A trade belongs to the month of its open (UTC); its age is the months from the
// cohort's birth month. A cell is null where the data end before the cohort reached that age,
// and for the win rate where the cohort made no trade at that age.
nlohmann::json cohort_analysis(const store::TradeFrame& frame, const CohortSettings& settings);

}  // namespace kovra::engine::analysis
