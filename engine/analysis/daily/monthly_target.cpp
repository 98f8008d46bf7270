// Progress towards a profit target for the current calendar month: the month's net result so
// far, the pace per trading day it took and the pace the rest of the month needs. Trading days
// left are the weekdays from today to the month's end; a day has passed as a trading day when
// a trade closed on it.
#include <cmath>
#include <set>

#include "analysis/daily/daily_analyses.hpp"
#include "analysis/daily/daily_rows.hpp"
#include "common/day_text.hpp"
#include "common/json_number.hpp"
#include "common/time_text.hpp"

namespace kovra::engine::analysis::daily {

namespace {

// Adds up the month's closed results, counts the distinct days they closed on, and projects that
// pace over the weekdays left to decide whether and when the target is met. Days are whole numbers
// since 1970-01-01, which month_start and next_month_start turn into month bounds and weekday
// tests for Monday to Friday. Parameters pass through target_of first, then target_run hands the
// checked target to monthly_target_eta. Each trade is judged by its own account's date, while the
// days left and the projected date follow one shared clock.
bool weekday(std::int64_t day) { return (day % 7 + 7 + 3) % 7 < 5; }

std::int64_t month_start(std::int64_t day) {
  const CivilDate c = civil_from_days(day);
  return days_from_civil(c.year, c.month, 1);
}

// Gives an exclusive end: the day loop stops before it, so month lengths and leap years need no
// handling of their own. December has to roll into January of the next year.
std::int64_t next_month_start(std::int64_t day) {
  const CivilDate c = civil_from_days(day);
  return c.month == 12 ? days_from_civil(c.year + 1, 1, 1)
                       : days_from_civil(c.year, c.month + 1, 1);
}

}  // namespace

// An empty frame is not turned away: it yields zero achieved and no days passed, and the verdict
// then says that nothing has closed yet, unless the target is zero and so already reached.
Json monthly_target_eta(const DailyFrame& d, double target) {
  const store::TradeFrame& f = d.frame;
  std::int64_t tz = 0;
  // Without one offset common to the accounts, today, the month's end and the timezone label fall
  // back to offset zero.
  if (!d.single_offset(tz)) tz = 0;
  const std::int64_t today = epoch_day(d.now + tz);
  const std::int64_t end = next_month_start(today);

  double achieved = 0.0;
  std::set<std::int64_t> trade_days;
  for (std::size_t i = 0; i < f.size(); ++i) {
    // Around midnight two accounts can be on different dates, even in different months, so the
    // window is worked out per row from the account's own today.
    const std::int64_t own_today = d.today(f.account[i]);
    const std::int64_t day = d.close_day(i);
    if (day >= month_start(own_today) && day <= own_today) {
      achieved += f.profit_net[i];
      // A set, so three trades closed on one day count as one day passed. A close on a weekend
      // counts too.
      trade_days.insert(day);
    }
  }
  std::int64_t days_left = 0;
  // Today is included: from Wednesday the 29th of a 31-day month, 29, 30 and 31 give 3 days.
  for (std::int64_t day = today; day < end; ++day) days_left += weekday(day) ? 1 : 0;

  const auto passed = static_cast<std::int64_t>(trade_days.size());
  const double remaining = target - achieved;
  const bool reached = remaining <= 0;
  // The output shows null when no day has passed, while pace_value holds 0 so that the arithmetic
  // below needs no special case.
  const Json pace =
      passed > 0 ? json_number(achieved / static_cast<double>(passed)) : Json(nullptr);
  const double pace_value = passed > 0 ? achieved / static_cast<double>(passed) : 0.0;
  Json required = nullptr;
  // With 2000 missing and 8 weekdays left this is 250 a day. When the month ends on a weekend that
  // has already begun, no weekday is left and the whole remainder is asked for, which also avoids
  // dividing by zero.
  if (!reached)
    required = json_number(days_left > 0 ? remaining / static_cast<double>(days_left) : remaining);
  // For example, 1000 made in 5 days is a pace of 200; with 10 weekdays left the projection is
  // 1000 + 2000, which just meets a target of 3000.
  const bool on_track =
      reached || (passed > 0 && achieved + pace_value * static_cast<double>(days_left) >= target);

  // The weekday on which the current pace would close the gap.
  Json eta = nullptr;
  if (!reached && pace_value > 0) {
    const double needed = std::ceil(remaining / pace_value);
    // The cap bounds the day-by-day walk below and keeps the cast to an integer in range when a
    // tiny pace makes the quotient huge; past it the date stays null.
    if (needed <= 3650) {
      std::int64_t count = 0, day = today;
      for (;; ++day) {
        // Today is the first weekday counted, so 3 needed days from a Thursday end on Monday. The
        // count rises only on weekdays because && skips the increment otherwise.
        if (weekday(day) && ++count >= static_cast<std::int64_t>(needed)) break;
      }
      eta = format_day(day);
    }
  }

  Message verdict;
  if (reached) {
    verdict = good_note(
        MessageCode::DailyTargetReached,
        "已达成目标：本月 " + money_text(achieved, true) + " / " + money_text(target) + "。",
        {{"achieved_signed", json_number(achieved)}, {"target_money", json_number(target)}});
  } else if (passed == 0) {
    // No trade has counted here, so achieved is 0 and the target itself is the gap to report.
    verdict = message(MessageCode::DailyTargetNoTrades,
                      "本月暂无已平仓交易；距目标还差 " + money_text(target) + "，剩余 " +
                          std::to_string(days_left) + " 个交易日。",
                      {{"target_money", json_number(target)}, {"days", days_left}});
  } else if (on_track) {
    verdict = eta.is_null()
                  ? good_note(MessageCode::DailyTargetOnTrackMonthEnd,
                              "进度达标：按每个交易日 " + money_text(pace_value, true) +
                                  " 的当前速度，月底前可达成目标。",
                              {{"pace_signed", json_number(pace_value)}})
                  : good_note(MessageCode::DailyTargetOnTrack,
                              "进度达标：按每个交易日 " + money_text(pace_value, true) +
                                  " 的当前速度，将于 " + eta.get<std::string>() + " 前达成目标。",
                              {{"pace_signed", json_number(pace_value)}, {"eta_date", eta}});
  } else {
    verdict = bad_note(
        MessageCode::DailyTargetBehind,
        "落后于目标：还差 " + money_text(remaining) + "，每个交易日需要 " +
            (required.is_null() ? std::string("-") : money_text(required.get<double>(), true)) +
            "，当前速度为 " + money_text(pace_value, true) + "。",
        {{"remaining_money", json_number(remaining)},
         {"required_signed", required},
         {"pace_signed", json_number(pace_value)}});
  }
  // The achieved share is null for a target of zero, which the parameter range allows, as there is
  // nothing to divide by.
  Json out = {{"available", true},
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
              {"timezone", offset_label(tz)}};
  put_note(out, "verdict", verdict);
  return out;
}

}  // namespace kovra::engine::analysis::daily

namespace kovra::engine::analysis {

namespace {

Result<double> target_of(const Json& p) {
  KOVRA_TRY(auto period, methods::optional_text(p, "period"));
  // An empty string gets its own refusal, whatever optional_text makes of it.
  if (p.contains("period") && p["period"].is_string() && p["period"].get<std::string>().empty())
    return invalid_params("period must be \"this_month\"");
  if (period && *period != "this_month") return invalid_params("period must be \"this_month\"");
  return methods::number(p, "target_amount", 3000.0, 0.0, 1e12);
}
Json target_run(const daily::DailyFrame& d, double target) {
  return daily::monthly_target_eta(d, target);
}

}  // namespace

KOVRA_ANALYSIS_ROWS(daily_monthly_target) {
  return {{"daily.monthly_target_eta",
           methods::over_selection(target_of, daily::clocked<double, target_run>),
           linear_bench(R"({"target_amount": 3000.0, "period": "this_month"})")}};
}

}  // namespace kovra::engine::analysis
