// The daily analyses of a selection: period reports, execution habits, behaviour patterns and
// risk exposure. Each reads the selection's trade frame through its accounts' clocks and
// answers the result object its page reads; a result the data cannot support carries
// `available` false and its reason. Money is the trades' net profit in the account currency,
// shares and rates are percent, holding times minutes or hours as the key names.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "analysis/daily/daily_common.hpp"

namespace kovra::engine::analysis::daily {

// Reports.
struct SummarySettings {
  std::string period = "this_week";  // today, this_week, this_month, custom
  std::int64_t n_days = 30;          // the span of "custom", in days ending today
};
Json period_summary(const DailyFrame& d, const SummarySettings& s);
Json rolling_trend(const DailyFrame& d);
Json top_worst_trades(const DailyFrame& d, std::int64_t n);
Json monthly_target_eta(const DailyFrame& d, double target);

// Execution habits.
Json holding_time_split(const DailyFrame& d, std::int64_t scatter_limit);
// How each trade was closed as its stored close reason says (from its comment).
enum class CloseReason : std::uint8_t { None = 0, TakeProfit = 1, StopLoss = 2 };
CloseReason close_reason_of_comment(std::string_view comment);
Json exit_reason_breakdown(const DailyFrame& d, const std::vector<CloseReason>& reasons);
Json entry_price_percentile(const DailyFrame& d);
Json lot_pnl_scatter(const DailyFrame& d, std::int64_t scatter_limit);

// Behaviour patterns.
Json cooling_period(const DailyFrame& d);
Json whipsaw_detect(const DailyFrame& d, double gap_threshold_minutes);
Json streak_timeline(const DailyFrame& d, std::int64_t recent_limit);
struct ReplaySettings {
  std::int64_t speed = 30;
  std::int64_t trade_limit = 500;
  double initial_balance = 10000.0;
};
Json replay_timeline(const DailyFrame& d, const ReplaySettings& s);

// Risk exposure.
Json overnight_weekend(const DailyFrame& d);
struct Holiday {
  std::int64_t day;  // days since 1970-01-01
  std::string name;
  std::string impact;  // high, medium, low
  std::string source;  // "built_in" or "calendar"
  // A built-in holiday's name as a code; one the user recorded is shown as written.
  std::optional<MessageCode> name_code = std::nullopt;
};
// The built-in market holidays of the years `first_year`..`last_year` (see holidays.cpp).
std::vector<Holiday> built_in_holidays(int first_year, int last_year);
Json holiday_performance(const DailyFrame& d, const std::vector<Holiday>& holidays);
struct MarginSettings {
  double leverage = 100.0;
  double initial_balance = 10000.0;
  double contract_size = 100000.0;
  std::int64_t sample_limit = 500;
  std::string account_currency;  // empty when no report names it
};
Json margin_timeline(const DailyFrame& d, const MarginSettings& s);
struct EconomicEvent {
  std::int64_t id = 0;
  std::string name;
  std::string date;       // as stored
  std::int64_t time = 0;  // Unix seconds UTC of the release
  bool timed = false;     // false: the event was recorded with a date only
  std::string currency;
  std::string impact;  // high, medium, low
};
Json economic_event_impact(const DailyFrame& d, const std::vector<EconomicEvent>& events,
                           std::int64_t window_minutes);

}  // namespace kovra::engine::analysis::daily
