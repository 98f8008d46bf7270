// The balance a trader's own history would compound to: the historical results, measured in
// units of the typical loss (R multiples), are resampled with replacement at the historical
// monthly trade frequency, each trade risking a fixed percentage of the current balance.
#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>

#include "store/trade_frame.hpp"

namespace kovra::engine::analysis {

struct ProjectionSettings {
  double initial_balance = 10000.0;
  int horizon_months = 12;            // 1..120
  std::int64_t n_simulations = 1000;  // 1..10000
  double risk_pct = 1.0;              // percent of the current balance risked per trade
  std::uint64_t seed = 42;
};

// At most this many trades are drawn over all paths of one call; a busier history gets fewer
// paths (n_simulations in the result says how many ran).
inline constexpr std::int64_t kProjectionDrawBudget = 20'000'000;
inline constexpr std::size_t kMinProjectionTrades = 30;

// typical_risk_unit = the median loss; R = profit_net / unit; trades_per_month = the trades over
// the months between the first and the last close (at least one month), rounded, at least 1.
// A trade changes the balance by balance x risk_pct / 100 x R (never below 0); a path is ruined
// when its balance falls below 1 % of the initial balance and trades no more. stats: over the
// terminal balances, the mean, NumPy-linear percentiles, the share at or above twice the initial
// balance and the share of ruined paths (fractions). percentile_paths: the month numbers 0..H
// and the balances' percentiles at each month's end. Unavailable with fewer than 30 trades or
// without a loss.
nlohmann::json compounding_projection(const store::TradeFrame& f, const ProjectionSettings& s);

}  // namespace kovra::engine::analysis
