// The trader's holding-time style: each trade's holding time puts it in a class (scalp under 30
// minutes, day trade under one day, swing under five days, position trade beyond), the class
// holding most trades names the style, and its share is the consistency.
#pragma once

#include <nlohmann/json.hpp>
#include <string_view>

#include "store/trade_frame.hpp"

namespace kovra::engine::analysis {

// "scalper", "day_trader", "swing" or "position" for a holding time in minutes.
std::string_view style_of_minutes(double minutes);

// {available, style, style_label, consistency_score (fraction), duration {median_min, p25_min,
// p75_min, min, max} (minutes), frequency {days_active (UTC days with a close), trades_per_day},
// duration_distribution [{label, count, share}], n_trades, timed_trades}. The style is "mixed"
// when no class holds half of the timed trades. Unavailable with fewer than five trades that
// have an open time not after their close.
nlohmann::json trading_style(const store::TradeFrame& f);

}  // namespace kovra::engine::analysis
