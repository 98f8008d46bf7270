// Trade figures per trading session: the market sessions of the day, or sessions the user
// names by their UTC opening hours, with chosen dates (holidays) left out.
#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "common/result.hpp"
#include "store/trade_frame.hpp"

namespace kovra::engine::analysis {

struct CustomSession {
  std::string name;
  int start_minute = 0;  // UTC minute of the day the session opens, 0..1439
  int end_minute = 0;  // the minute it closes (exclusive); before the start: it runs past midnight
};

struct SessionSettings {
  std::string metric = "win_rate";
  std::vector<CustomSession> custom;  // empty: the market sessions
  std::set<std::int64_t> holidays;    // epoch days whose trades are left out (by open time)
};

// Reads `metric` (win_rate, net_profit, profit_factor, avg_profit or trade_count),
// `custom_sessions` (null or at most 24 {name, start, end} with "HH:MM" UTC times) and
// `holidays` (null or at most 1000 "YYYY-MM-DD" dates).
Result<SessionSettings> session_settings(const nlohmann::json& params);

// {metric, session_source ("market" or "custom"), sessions: [{key, label, count, wins,
// win_rate (percent), net_profit, gross_profit, gross_loss, profit_factor, avg_profit, value,
// start, end}], best_session, worst_session (by `value`, null without trades),
// holiday_trades_excluded, unassigned_trades}. A trade is placed by its open time; with custom
// sessions that overlap, it counts in each session it falls in.
nlohmann::json session_stats(const store::TradeFrame& frame, const SessionSettings& settings);

}  // namespace kovra::engine::analysis
