// Performance regimes: each trade placed by the results of the `window` trades closed before it
// opened — their t statistic (mean / (sd / √window)) of net results — into strong gain (t ≥ 1),
// mild gain (0 ≤ t < 1), mild drawdown (−1 < t < 0) or strong drawdown (t ≤ −1); how each regime
// performed, and how regimes followed one another.
#pragma once

#include <nlohmann/json.hpp>

#include "store/trade_frame.hpp"

namespace kovra::engine::analysis {

inline constexpr std::size_t kRegimeMaxTimeline = 2000;

// {available, n_trades, n_classified, window, narrative, by_regime [{regime, label_zh, trades,
// share (of all trades), net_profit, win_rate (fraction), win_rate_pct, expectancy,
// profit_factor}], transition_matrix [{from, label_zh, total, to [{regime, label_zh, count,
// probability}]}], regimes_over_time {dates, regimes}}. Trades whose history is shorter than the
// window have no regime (null). The timeline holds at most 2000 evenly spaced trades.
nlohmann::json regimes(const store::TradeFrame& frame, std::size_t window);

}  // namespace kovra::engine::analysis
