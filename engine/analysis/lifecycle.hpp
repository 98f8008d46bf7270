// Strategy lifecycle: rolling per-trade Sharpe ratios and win rates over windows of trades, and
// the stage (incubating, growing, stable, decaying, dying) that the recent window shows against
// the strategy's own history.
#pragma once

#include <nlohmann/json.hpp>
#include <vector>

#include "store/trade_frame.hpp"

namespace kovra::engine::analysis {

inline constexpr std::size_t kLifecycleMinTrades = 30;
inline constexpr std::size_t kLifecycleMaxPoints = 500;  // points of the rolling series

struct LifecycleSettings {
  std::vector<std::size_t> windows{30, 90, 180};  // ascending, distinct
};

// {available, n_trades, lifecycle_stage, stage_reason, stage_reason_code, current_metrics
// {sharpe_recent, n_recent, win_rate_recent, pf_recent, window}, historical_metrics
// {sharpe_full, sharpe_mean, sharpe_std, z_score_sharpe, win_rate_full}, alerts [{level, msg,
// msg_code}], rolling {dates, sharpe, win_rate, cumulative_pnl}}; the reason and the alerts come
// as text and as their message codes. Sharpe is per trade: mean / sample standard deviation of net
// results. The recent window is the middle window; its Sharpe is compared with the rolling
// Sharpe of the same window over the whole history (z score). The series hold at most 500
// evenly spaced points, the last trade always among them.
nlohmann::json lifecycle(const store::TradeFrame& frame, const LifecycleSettings& settings);

}  // namespace kovra::engine::analysis
