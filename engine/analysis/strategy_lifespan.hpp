// The recent stability trend of a strategy: the rolling Sharpe ratio of its daily net results,
// the slope of that ratio over the recent rolling points and the mechanical days until it would
// reach zero on that slope.
#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>

#include "store/trade_frame.hpp"

namespace kovra::engine::analysis {

inline constexpr std::int64_t kLifespanMinWindowDays = 5;
inline constexpr std::int64_t kLifespanMaxWindowDays = 365;

// Trading days are UTC days with at least one close. At each trading day the window holds the
// trading days of the last `window_days` calendar days; its Sharpe ratio is the mean over the
// sample standard deviation of their net results times sqrt(252) (zero risk-free rate; at least
// 5 trading days and some variation). {available, window_days, trading_days,
// current_rolling_sharpe, average_rolling_sharpe, trend_slope_per_day (Sharpe per calendar day,
// least squares over the last 90 points), days_until_sharpe_zero (null unless the ratio is positive
// and falling), rolling_history: [{date, sharpe}] (the last 250 points), verdict, advice,
// forecast_disclaimer}; available false with `reason` "no_valid_close_time", "not_enough_days" or
// "rolling_window_too_small".
nlohmann::json strategy_lifespan(const store::TradeFrame& frame, std::int64_t window_days);

}  // namespace kovra::engine::analysis
