// Trading on and around market holidays. The built-in list follows the published holiday rules
// of the New York Stock Exchange (New Year's Day, Martin Luther King Jr. Day, Washington's
// Birthday, Good Friday, Memorial Day, Juneteenth from 2022, Independence Day, Labor Day,
// Thanksgiving, Christmas; a Sunday holiday is kept on the Monday, a Saturday one on the Friday,
// except New Year's Day) and the English bank holidays of Easter Monday and Boxing Day, on
// which London closes. Holidays the user records in the economic calendar (events whose name
// says "holiday") are added to it.
#include <algorithm>
#include <map>
#include <set>

#include "analysis/daily/daily_analyses.hpp"
#include "analysis/daily/daily_rows.hpp"
#include "common/day_text.hpp"
#include "common/json_number.hpp"
#include "common/time_text.hpp"
#include "store/calendar_events.hpp"
#include "store/store_access.hpp"

namespace kovra::engine::analysis::daily {

namespace {

int weekday(std::int64_t day) { return static_cast<int>((day % 7 + 7 + 3) % 7); }  // 0 = Monday

// The n-th (1-based) given weekday of a month; n = 0 gives the last.
std::int64_t nth_weekday(int year, unsigned month, int wd, int n) {
  if (n == 0) {
    const std::int64_t next =
        month == 12 ? days_from_civil(year + 1, 1, 1) : days_from_civil(year, month + 1, 1);
    std::int64_t day = next - 1;
    while (weekday(day) != wd) --day;
    return day;
  }
  std::int64_t day = days_from_civil(year, month, 1);
  while (weekday(day) != wd) ++day;
  return day + 7 * (n - 1);
}

// Gregorian Easter Sunday (the anonymous algorithm of Meeus, Jones and Butcher).
std::int64_t easter(int y) {
  const int a = y % 19, b = y / 100, c = y % 100, d = b / 4, e = b % 4, f = (b + 8) / 25;
  const int g = (b - f + 1) / 3, h = (19 * a + b - d - g + 15) % 30, i = c / 4, k = c % 4;
  const int l = (32 + 2 * e + 2 * i - h - k) % 7, m = (a + 11 * h + 22 * l) / 451;
  const int month = (h + l - 7 * m + 114) / 31, day = (h + l - 7 * m + 114) % 31 + 1;
  return days_from_civil(y, static_cast<unsigned>(month), static_cast<unsigned>(day));
}

// A fixed-date holiday kept on the nearest weekday (Saturday to Friday, Sunday to Monday).
std::int64_t observed(int year, unsigned month, unsigned day) {
  const std::int64_t d = days_from_civil(year, month, day);
  return weekday(d) == 5 ? d - 1 : (weekday(d) == 6 ? d + 1 : d);
}

struct Count {
  Tally t;
  std::int64_t days = 0;
};

}  // namespace

std::vector<Holiday> built_in_holidays(int first, int last) {
  std::vector<Holiday> out;
  const auto add = [&](std::int64_t day, MessageCode name, const char* text, const char* impact) {
    out.push_back({day, text, impact, "built_in", name});
  };
  for (int y = first; y <= last; ++y) {
    const std::int64_t ny = days_from_civil(y, 1, 1);
    if (weekday(ny) != 5)
      add(weekday(ny) == 6 ? ny + 1 : ny, MessageCode::DailyHolidayNewYear, "元旦", "high");
    add(nth_weekday(y, 1, 0, 3), MessageCode::DailyHolidayMartinLutherKing, "马丁·路德·金纪念日",
        "medium");
    add(nth_weekday(y, 2, 0, 3), MessageCode::DailyHolidayWashington, "华盛顿诞辰日", "medium");
    add(easter(y) - 2, MessageCode::DailyHolidayGoodFriday, "耶稣受难日", "high");
    add(easter(y) + 1, MessageCode::DailyHolidayEasterMonday, "复活节星期一", "low");
    add(nth_weekday(y, 5, 0, 0), MessageCode::DailyHolidayMemorial, "阵亡将士纪念日", "medium");
    if (y >= 2022) add(observed(y, 6, 19), MessageCode::DailyHolidayJuneteenth, "六月节", "medium");
    add(observed(y, 7, 4), MessageCode::DailyHolidayIndependence, "独立日", "medium");
    add(nth_weekday(y, 9, 0, 1), MessageCode::DailyHolidayLabor, "劳动节", "medium");
    add(nth_weekday(y, 11, 3, 4), MessageCode::DailyHolidayThanksgiving, "感恩节", "medium");
    add(observed(y, 12, 25), MessageCode::DailyHolidayChristmas, "圣诞节", "high");
    const std::int64_t boxing = days_from_civil(y, 12, 26);
    add(weekday(boxing) >= 5 ? days_from_civil(y, 12, 28) : boxing, MessageCode::DailyHolidayBoxing,
        "节礼日", "low");
  }
  return out;
}

Json holiday_performance(const DailyFrame& d, const std::vector<Holiday>& list) {
  const store::TradeFrame& f = d.frame;
  if (f.empty()) return unavailable(no_trades());
  // One entry per date; a date named twice keeps its first name and its highest impact.
  std::map<std::int64_t, const Holiday*> holidays;
  const auto rank = [](const std::string& impact) {
    return impact == "high" ? 2 : (impact == "medium" ? 1 : 0);
  };
  for (const Holiday& h : list) {
    auto [it, fresh] = holidays.try_emplace(h.day, &h);
    if (!fresh && rank(h.impact) > rank(it->second->impact)) it->second = &h;
  }
  const auto is_holiday = [&](std::int64_t day) { return holidays.contains(day); };
  // Open or close on the day before or after a holiday, or held across one.
  const auto near_holiday = [&](std::int64_t od, std::int64_t cd) {
    auto it = holidays.lower_bound(od - 1);
    return it != holidays.end() && it->first <= cd + 1;
  };

  Count on, around, base;
  std::map<std::int64_t, Tally> by_holiday;
  std::int64_t first_day = INT64_MAX, last_day = INT64_MIN;
  for (std::size_t i = 0; i < f.size(); ++i) {
    const std::int64_t od = d.open_day(i), cd = d.close_day(i);
    first_day = std::min(first_day, od);
    last_day = std::max(last_day, od);
    if (is_holiday(od)) {
      on.t.add(f.profit_net[i]);
      by_holiday[od].add(f.profit_net[i]);
    } else if (near_holiday(od, cd)) {
      around.t.add(f.profit_net[i]);
    } else {
      base.t.add(f.profit_net[i]);
    }
  }
  // Weekdays of each kind over the span traded, for the trades per day.
  for (std::int64_t day = first_day; day <= last_day && day - first_day < 400 * 366; ++day) {
    if (weekday(day) >= 5) continue;
    if (is_holiday(day)) {
      ++on.days;
    } else if (is_holiday(day - 1) || is_holiday(day + 1)) {
      ++around.days;
    } else {
      ++base.days;
    }
  }
  const auto pack = [](const Count& c) {
    Json j = c.t.pack("trades");
    j["weekdays"] = c.days;
    j["trades_per_day"] =
        c.days > 0 ? json_number(static_cast<double>(c.t.count) / static_cast<double>(c.days))
                   : Json(nullptr);
    return j;
  };
  Json detail = Json::array();
  for (const auto& [day, t] : by_holiday) {
    const Holiday& h = *holidays.at(day);
    detail.push_back(Json{
        {"date", format_day(day)},
        {"name", h.name},
        {"name_code", h.name_code ? message_json(message(*h.name_code, h.name)) : Json(nullptr)},
        {"impact", h.impact},
        {"source", h.source},
        {"trades", t.count},
        {"win_rate", json_number(t.win_rate())},
        {"avg_pnl", json_number(t.avg())},
        {"total_pnl", json_number(t.sum)}});
  }
  std::optional<Message> verdict, advice;
  const Tally& h = on.t;
  const Json rates = {{"holiday_pct", json_number(h.win_rate())},
                      {"base_pct", json_number(base.t.win_rate())}};
  if (h.count == 0 && around.t.count == 0) {
    verdict = good_note(MessageCode::DailyHolidayNone, "没有在市场假日当天或前后一天交易。");
  } else if (h.count > 0 && h.win_rate() + 10.0 < base.t.win_rate()) {
    verdict = bad_note(
        MessageCode::DailyHolidayWeak,
        "假日交易胜率 " + pct_text(h.win_rate()) + "，平日为 " + pct_text(base.t.win_rate()) + "。",
        rates);
    advice = message(MessageCode::DailyHolidayWeakAdvice, "假日流动性稀薄：减小仓位或暂停交易。");
  } else {
    Json figures = rates;
    figures["on"] = h.count;
    figures["around"] = around.t.count;
    verdict = message(MessageCode::DailyHolidaySome,
                      "假日当天 " + std::to_string(h.count) + " 笔交易，假日前后一天 " +
                          std::to_string(around.t.count) + " 笔；假日胜率 " +
                          pct_text(h.win_rate()) + "，平日 " + pct_text(base.t.win_rate()) + "。",
                      std::move(figures));
  }
  Json out = {{"available", true},
              {"summary", pack(on)},
              {"around_holiday", pack(around)},
              {"non_holiday_baseline", pack(base)},
              {"n_holidays_with_trades", by_holiday.size()},
              {"holidays_detail", std::move(detail)},
              {"holiday_source",
               "NYSE holiday rules, English bank holidays (Easter Monday, Boxing Day) and "
               "holidays recorded in the economic calendar"}};
  put_note(out, "verdict", verdict);
  put_note(out, "advice", advice);
  return out;
}

}  // namespace kovra::engine::analysis::daily

namespace kovra::engine::analysis {

namespace {

// The built-in holidays of the years traded, and the calendar events recorded as holidays.
Result<Json> holidays_of(MethodContext& ctx, const AnalysisData& data, const Json&) {
  KOVRA_TRY(const auto d, daily::clock_of(ctx, data));
  const store::TradeFrame& f = d.frame;
  std::vector<daily::Holiday> list;
  if (!f.empty()) {
    std::int64_t lo = INT64_MAX, hi = INT64_MIN;
    for (std::size_t i = 0; i < f.size(); ++i) {
      lo = std::min(lo, d.open_day(i));
      hi = std::max(hi, d.close_day(i));
    }
    const int first = civil_from_days(lo - 1).year, last = civil_from_days(hi + 1).year;
    if (last - first > 200)
      return invalid_params("the selection's trades span more than 200 years");
    list = daily::built_in_holidays(first, last);
  }
  KOVRA_TRY(auto conn, methods::connect(ctx));
  KOVRA_TRY(const auto events, store::list_calendar_events(conn.db()));
  for (const auto& e : events) {
    const std::string name = e.value("event", std::string());
    const auto start = parse_date_start(e.value("date", std::string()));
    if (start && daily::names_holiday(name)) {
      list.push_back(
          {epoch_day(*start), name, e.value("impact", std::string("medium")), "calendar"});
    }
  }
  // Recorded holidays take precedence over a built-in one of the same date.
  std::stable_partition(list.begin(), list.end(),
                        [](const daily::Holiday& h) { return h.source == "calendar"; });
  return daily::holiday_performance(d, list);
}

}  // namespace

KOVRA_ANALYSIS_ROWS(daily_holidays) {
  return {{"daily.holiday_performance", methods::over_selection(holidays_of), linear_bench()}};
}

}  // namespace kovra::engine::analysis
