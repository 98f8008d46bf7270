// The trading calendar: each day's result in the trader's own day, a day's trades, and the
// user's events beside the days they fall on.
#include "analysis/calendar.hpp"

#include <set>
#include <vector>

#include "analysis/analysis_rows.hpp"
#include "common/day_text.hpp"
#include "common/json_number.hpp"
#include "common/params.hpp"
#include "common/time_text.hpp"
#include "frame/account_days.hpp"
#include "frame/analysis_data.hpp"
#include "frame/frame_rows.hpp"
#include "frame/over_selection.hpp"
#include "store/calendar_events.hpp"
#include "store/store_access.hpp"

namespace kovra::engine::analysis {

using Json = nlohmann::json;

namespace {

// Sums of a group of trades, added left to right in close order.
struct Tally {
  // Trades with a result of exactly 0 raise the count but neither wins nor losses, so wins +
  // losses may be less than count.
  std::int64_t count = 0;
  std::int64_t wins = 0;
  std::int64_t losses = 0;
  double net = 0.0;
  void add(double p) {
    ++count;
    net += p;
    if (p > 0) ++wins;
    if (p < 0) ++losses;
  }
  // The share is taken over all trades, break-even ones included: 2 wins, 1 loss and 1 zero give
  // 50, not 66.7. An empty tally gives 0 instead of dividing by zero.
  double win_rate() const {
    return count > 0 ? static_cast<double>(wins) / static_cast<double>(count) * 100.0 : 0.0;
  }
  Json stats() const {
    return Json{{"trade_count", count},
                {"net_profit", json_number(net)},
                {"win_rate", json_number(win_rate())},
                {"avg_profit", json_number(count > 0 ? net / static_cast<double>(count) : 0.0)}};
  }
};

// The class follows the sign of the day's net sum, not its win rate: two wins of 10 and one loss
// of 50 make a "loss" day.
Json day_record(std::int64_t day, const Tally& t) {
  return Json{{"date", format_day(day)},
              {"net_profit", json_number(t.net)},
              {"trade_count", t.count},
              {"wins", t.wins},
              {"losses", t.losses},
              {"win_rate", json_number(t.win_rate())},
              {"color_class", t.net > 0 ? "win" : (t.net < 0 ? "loss" : "flat")}};
}

}  // namespace

// Works in two passes: all trades of the frame are grouped by day first, then the days of one
// month are cut out. The list of months therefore covers the whole frame whichever month is asked
// for.
Json calendar_daily(const store::TradeFrame& f, const DayOffsets& offsets, std::optional<int> year,
                    std::optional<int> month) {
  // Each trade is added to its day in frame order. A trade mostly closes on the day of the trade
  // before it, so that day's entry is kept at hand instead of searched for; no column of days is
  // made.
  const std::vector<std::int64_t> offset_of = account_offsets(f, offsets);
  // The order of the keys matters: the month below is read as one range of it, and its days come
  // out ascending.
  std::map<std::int64_t, Tally> by_day;
  auto at = by_day.end();
  for (std::size_t i = 0; i < f.size(); ++i) {
    // The account's offset is added before the time is cut into days, so a close late in the
    // evening can count for the next day, and one instant can fall on different days for two
    // accounts.
    const std::int64_t day = epoch_day(f.close_time[i] + offset_of[f.account[i]]);
    // When a day comes up again after another one, try_emplace returns its existing entry and the
    // tally goes on. Inserting into a map leaves iterators valid, so the kept one stays usable.
    if (at == by_day.end() || at->first != day) at = by_day.try_emplace(day).first;
    at->second.add(f.profit_net[i]);
  }

  // Pairs sort by year, then month, and repeat days of a month collapse into one entry; walking
  // the set backwards gives the newest month first.
  std::set<std::pair<int, unsigned>> months;
  for (const auto& [day, _] : by_day) {
    const CivilDate c = civil_from_days(day);
    months.insert({c.year, c.month});
  }
  Json pairs = Json::array();
  for (auto it = months.rbegin(); it != months.rend(); ++it) {
    pairs.push_back(Json{{"year", it->first}, {"month", it->second}});
  }
  int y = 0;
  unsigned m = 0;
  // A year without a month, or the reverse, falls through to the latest month here; month_of
  // rejects that combination before it gets this far.
  if (year && month) {
    y = *year;
    m = static_cast<unsigned>(*month);
  } else if (!months.empty()) {
    y = months.rbegin()->first;
    m = months.rbegin()->second;
  }

  Json day_list = Json::array();
  Tally month_total;
  std::int64_t winning = 0, losing = 0;
  Json best = nullptr, worst = nullptr;
  double best_net = 0.0, worst_net = 0.0;
  // With no trades and no month given, m is still 0: the range is skipped, year and month become
  // null, and the day list stays empty.
  if (m >= 1 && m <= 12) {
    const std::int64_t first = days_from_civil(y, m, 1);
    // The range is half open, up to the first day of the following month, so no month length is
    // needed. December continues into January of the next year.
    const std::int64_t next = m == 12 ? days_from_civil(y + 1, 1, 1) : days_from_civil(y, m + 1, 1);
    for (auto it = by_day.lower_bound(first); it != by_day.end() && it->first < next; ++it) {
      const Tally& t = it->second;
      Json rec = day_record(it->first, t);
      // The day's tally is merged field by field, because add() would count the whole day as a
      // single trade.
      month_total.count += t.count;
      month_total.wins += t.wins;
      month_total.losses += t.losses;
      month_total.net += t.net;
      if (t.net > 0) ++winning;
      if (t.net < 0) ++losing;
      // The null test lets the first day set both records whatever its sign: days of -50 and -20
      // give -20 as best and -50 as worst. The strict comparisons keep the earlier day on a tie.
      if (best.is_null() || t.net > best_net) {
        best = rec;
        best_net = t.net;
      }
      if (worst.is_null() || t.net < worst_net) {
        worst = rec;
        worst_net = t.net;
      }
      // The record is moved only after the best and worst day have taken their copies.
      day_list.push_back(std::move(rec));
    }
  }
  // Has to be read before day_list is moved into the result below.
  const auto trade_days = static_cast<std::int64_t>(day_list.size());
  return Json{{"year", m >= 1 && m <= 12 ? Json(y) : Json(nullptr)},
              {"month", m >= 1 && m <= 12 ? Json(m) : Json(nullptr)},
              {"year_month_pairs", std::move(pairs)},
              {"days", std::move(day_list)},
              {"summary",
               {{"total_trade_days", trade_days},
                {"winning_days", winning},
                {"losing_days", losing},
                {"flat_days", trade_days - winning - losing},
                {"trade_count", month_total.count},
                {"net_profit", json_number(month_total.net)},
                {"win_rate", json_number(month_total.win_rate())},
                {"best_day", best},
                {"worst_day", worst}}}};
}

// Scans every row and does not stop after the day has passed: the rows are in close order, but
// accounts with different offsets can make their local days go back and forth.
Json calendar_day_trades(const store::TradeFrame& f, const DayOffsets& offsets, std::int64_t day) {
  const auto days = local_close_days(f, offsets);
  Json trades = Json::array();
  Tally t;
  for (std::size_t i = 0; i < f.size(); ++i) {
    if (days[i] != day) continue;
    trades.push_back(frame_trade_json(f, i));
    t.add(f.profit_net[i]);
  }
  return Json{{"date", format_day(day)},
              {"trades", std::move(trades)},
              {"summary",
               {{"trade_count", t.count},
                {"net_profit", json_number(t.net)},
                {"win_rate", json_number(t.win_rate())}}}};
}

Json calendar_events(const store::TradeFrame& f, const DayOffsets& offsets, const Json& events) {
  std::set<std::int64_t> event_days;
  for (const auto& e : events) {
    // An event whose date does not parse marks no day, yet it is still returned in the list.
    // Several events on one day mark it once.
    if (auto start = parse_date_start(e.value("date", std::string()))) {
      event_days.insert(epoch_day(*start));
    }
  }
  const auto days = local_close_days(f, offsets);
  Tally on_event, normal;
  // Each trade goes to exactly one of the two groups, so their counts add up to the frame's size.
  // A group without trades reports zeros.
  for (std::size_t i = 0; i < f.size(); ++i) {
    (event_days.contains(days[i]) ? on_event : normal).add(f.profit_net[i]);
  }
  return Json{{"available", true},
              {"events", events},
              {"stats", {{"event_days", on_event.stats()}, {"normal_days", normal.stats()}}}};
}

namespace {

// A missing key and an explicit null both mean "not given". This is settled before the range
// check, so that the default of 0 cannot pass for a year or month.
Result<std::optional<int>> optional_int(const Json& p, const char* key, int min, int max) {
  if (!p.contains(key) || p[key].is_null()) return std::optional<int>();
  KOVRA_TRY(auto v, methods::integer(p, key, 0, min, max));
  return std::optional<int>(static_cast<int>(v));
}

struct Month {
  std::optional<int> year, month;
};

// Hands on either both values or neither, which is what calendar_daily expects when it chooses
// between the given month and the latest one.
Result<Month> month_of(const Json& p) {
  KOVRA_TRY(auto year, optional_int(p, "year", 1970, 9999));
  KOVRA_TRY(auto month, optional_int(p, "month", 1, 12));
  if (year.has_value() != month.has_value()) {
    return invalid_params("year and month must be given together");
  }
  return Month{year, month};
}

Result<Json> daily_pnl(MethodContext& ctx, const AnalysisData& data, const Month& m) {
  KOVRA_TRY(auto offsets, methods::day_offsets(ctx, data.selection.account_ids));
  return calendar_daily(data.frame(), offsets, m.year, m.month);
}

// The length test refuses shortened dates before they reach the parser; the result is a plain day
// number, compared directly with the trades' local days.
Result<std::int64_t> day_of(const Json& p) {
  KOVRA_TRY(auto date, methods::required_text(p, "date"));
  const auto start = date.size() >= 10 ? parse_date_start(date) : std::nullopt;
  if (!start) return invalid_params("date must be a date YYYY-MM-DD");
  return epoch_day(*start);
}

Result<Json> day_trades(MethodContext& ctx, const AnalysisData& data, const std::int64_t& day) {
  KOVRA_TRY(auto offsets, methods::day_offsets(ctx, data.selection.account_ids));
  return calendar_day_trades(data.frame(), offsets, day);
}

// Offsets, connection and event list are each fetched in turn, and the first failure is returned
// as the method's error before anything is computed.
Result<Json> events(MethodContext& ctx, const AnalysisData& data, const Json&) {
  KOVRA_TRY(auto offsets, methods::day_offsets(ctx, data.selection.account_ids));
  KOVRA_TRY(auto conn, methods::connect(ctx));
  KOVRA_TRY(auto list, store::list_calendar_events(conn.db()));
  return calendar_events(data.frame(), offsets, list);
}

}  // namespace

KOVRA_ANALYSIS_ROWS(calendar) {
  return {
      {"calendar.daily_pnl", methods::over_selection(month_of, daily_pnl), linear_bench()},
      {"calendar.day_trades", methods::over_selection(day_of, day_trades),
       linear_bench(R"({"date": "2020-01-02"})")},
      {"calendar.events", methods::over_selection(events), linear_bench()},
  };
}

}  // namespace kovra::engine::analysis
