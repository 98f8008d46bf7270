// The trade calendar: results by the account's own calendar day, one day's trades, and the
// comparison of days with recorded economic events against the other days.
#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>

#include "frame/account_clock.hpp"
#include "store/trade_frame.hpp"

namespace kovra::engine::analysis {

// Day records of the month `year`-`month` (the latest month with trades when not given), the
// months that have trades (newest first) and the month's summary.
nlohmann::json calendar_daily(const store::TradeFrame& frame, const DayOffsets& offsets,
                              std::optional<int> year, std::optional<int> month);

// The trades closed on `day` (days since 1970-01-01 in each trade's account day).
nlohmann::json calendar_day_trades(const store::TradeFrame& frame, const DayOffsets& offsets,
                                   std::int64_t day);

// `events` as stored ({id, date, event, impact, currency, notes}); trades on days with an event
// against trades on the other days.
nlohmann::json calendar_events(const store::TradeFrame& frame, const DayOffsets& offsets,
                               const nlohmann::json& events);

}  // namespace kovra::engine::analysis
