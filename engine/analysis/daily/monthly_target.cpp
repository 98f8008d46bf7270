// Progress towards a profit target for the current calendar month: the month's net result so
// far, the pace per trading day it took and the pace the rest of the month needs. Trading days
// left are the weekdays from today to the month's end; a day has passed as a trading day when
// a trade closed on it.
#include <cmath>
#include <set>

#include "analysis/daily/daily_analyses.hpp"
#include "common/day_text.hpp"
#include "common/json_number.hpp"
#include "common/time_text.hpp"

namespace kovra::engine::analysis::daily {

namespace {

bool weekday(std::int64_t day) { return (day % 7 + 7 + 3) % 7 < 5; }

std::int64_t month_start(std::int64_t day) {
  const CivilDate c = civil_from_days(day);
  return days_from_civil(c.year, c.month, 1);
}

std::int64_t next_month_start(std::int64_t day) {
  const CivilDate c = civil_from_days(day);
  return c.month == 12 ? days_from_civil(c.year + 1, 1, 1)
                       : days_from_civil(c.year, c.month + 1, 1);
}

}  // namespace

Json monthly_target_eta(const DailyFrame& d, double target) {
  const store::TradeFrame& f = d.frame;
  std::int64_t tz = 0;
  if (!d.single_offset(tz)) tz = 0;
  const std::int64_t today = epoch_day(d.now + tz);
  const std::int64_t end = next_month_start(today);

  double achieved = 0.0;
  std::set<std::int64_t> trade_days;
  for (std::size_t i = 0; i < f.size(); ++i) {
    const std::int64_t own_today = d.today(f.account[i]);
    const std::int64_t day = d.close_day(i);
    if (day >= month_start(own_today) && day <= own_today) {
      achieved += f.profit_net[i];
      trade_days.insert(day);
    }
  }
  std::int64_t days_left = 0;
  for (std::int64_t day = today; day < end; ++day) days_left += weekday(day) ? 1 : 0;

  const auto passed = static_cast<std::int64_t>(trade_days.size());
  const double remaining = target - achieved;
  const bool reached = remaining <= 0;
  const Json pace =
      passed > 0 ? json_number(achieved / static_cast<double>(passed)) : Json(nullptr);
  const double pace_value = passed > 0 ? achieved / static_cast<double>(passed) : 0.0;
  Json required = nullptr;
  if (!reached)
    required = json_number(days_left > 0 ? remaining / static_cast<double>(days_left) : remaining);
  const bool on_track =
      reached || (passed > 0 && achieved + pace_value * static_cast<double>(days_left) >= target);

  // The weekday on which the current pace would close the gap.
  Json eta = nullptr;
  if (!reached && pace_value > 0) {
    const double needed = std::ceil(remaining / pace_value);
    if (needed <= 3650) {
      std::int64_t count = 0, day = today;
      for (;; ++day) {
        if (weekday(day) && ++count >= static_cast<std::int64_t>(needed)) break;
      }
      eta = format_day(day);
    }
  }

  std::string verdict;
  if (reached) {
    verdict = std::string(kGood) + "Target reached: " + money_text(achieved, true) + " of " +
              money_text(target) + " this month.";
  } else if (passed == 0) {
    verdict = "No closed trades this month yet; " + money_text(target) + " to go in " +
              std::to_string(days_left) + " trading days.";
  } else if (on_track) {
    verdict = std::string(kGood) + "On track: the current pace of " + money_text(pace_value, true) +
              " per trading day reaches the target by " +
              (eta.is_null() ? "month end" : eta.get<std::string>()) + ".";
  } else {
    verdict = std::string(kBad) + "Behind target: " + money_text(remaining) + " to go, " +
              (required.is_null() ? std::string("-") : money_text(required.get<double>(), true)) +
              " needed per trading day against a pace of " + money_text(pace_value, true) + ".";
  }
  return Json{{"available", true},
              {"period", "this_month"},
              {"month", format_day(month_start(today)).substr(0, 7)},
              {"target", json_number(target)},
              {"achieved", json_number(achieved)},
              {"achieved_pct", target > 0 ? json_number(achieved / target * 100.0) : Json(nullptr)},
              {"remaining", json_number(remaining)},
              {"on_track", on_track},
              {"current_pace_per_day", pace},
              {"required_pace_per_day", required},
              {"trading_days_passed", passed},
              {"trading_days_remaining", days_left},
              {"eta_date", eta},
              {"timezone", offset_label(tz)},
              {"verdict", verdict}};
}

}  // namespace kovra::engine::analysis::daily
