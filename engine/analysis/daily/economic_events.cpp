// Results of trades opened near the economic events the user records in the calendar: the
// trades opened within the window before and after each event's release time (UTC), by
// importance, against trades opened away from every event. Events recorded with a date only
// have no release time and cannot frame a window of minutes.
#include <algorithm>
#include <numeric>

#include "analysis/daily/daily_analyses.hpp"
#include "analysis/daily/daily_rows.hpp"
#include "common/json_number.hpp"
#include "common/time_text.hpp"
#include "store/calendar_events.hpp"
#include "store/store_access.hpp"

namespace kovra::engine::analysis::daily {

namespace {

constexpr std::size_t kListed = 200;
// The order matches the index level_of returns; both also index the coverage arrays and tallies
// below.
constexpr const char* kLevels[3] = {"high", "medium", "low"};

// Any text other than "high" or "low" counts as medium, so the result is always a valid index from
// 0 to 2.
int level_of(const std::string& impact) {
  if (impact == "high") return 0;
  if (impact == "low") return 2;
  return 1;
}

}  // namespace

// Sorts the trades by open time, finds each event's window in them by binary search, and marks the
// windows in difference arrays. One later pass over the trades turns those marks into the tallies
// per importance and the baseline.
Json economic_event_impact(const DailyFrame& d, const std::vector<EconomicEvent>& events,
                           std::int64_t window_minutes) {
  const store::TradeFrame& f = d.frame;
  if (f.empty()) return unavailable(no_trades());
  std::vector<const EconomicEvent*> timed;
  for (const EconomicEvent& e : events) {
    if (e.timed) timed.push_back(&e);
  }
  // Tested before `timed.empty()`, which is also true for an empty list and would give the wrong
  // reason.
  if (events.empty()) {
    return unavailable(message(MessageCode::DailyEventsNone,
                               "尚未记录经济事件。请在经济日历中添加带发布时间的事件。"));
  }
  if (timed.empty()) {
    return unavailable(message(MessageCode::DailyEventsUntimed,
                               "已记录的经济事件只有日期、没有发布时间（YYYY-MM-DD HH:MM，UTC），"
                               "无法按分钟匹配交易。"));
  }
  std::stable_sort(timed.begin(), timed.end(), [](const EconomicEvent* a, const EconomicEvent* b) {
    return a->time < b->time;
  });
  // The frame is in close order, so the rows are ordered again by open time. `opens` holds the
  // times in that same order: position k in it belongs to row `by_open[k]`.
  std::vector<std::size_t> by_open(f.size());
  std::iota(by_open.begin(), by_open.end(), std::size_t{0});
  std::stable_sort(by_open.begin(), by_open.end(),
                   [&](std::size_t a, std::size_t b) { return f.open_time[a] < f.open_time[b]; });
  std::vector<std::int64_t> opens(f.size());
  for (std::size_t k = 0; k < f.size(); ++k) opens[k] = f.open_time[by_open[k]];

  const std::int64_t w = window_minutes * 60;
  // Coverage of each importance level over the trades in open order, as difference arrays.
  std::vector<std::int64_t> cover[3];
  // One slot more than there are trades, because a window reaching the last trade writes its end
  // mark at index f.size().
  for (auto& c : cover) c.assign(f.size() + 1, 0);
  std::vector<std::int64_t> any(f.size() + 1, 0);
  Json windows = Json::array();
  std::size_t with_trades = 0;
  std::vector<Json> rows;
  for (const EconomicEvent* e : timed) {
    // The window includes both ends: with a release at 10000 and w = 3600, opens from 6400 to
    // 13600 belong to it. A trade opened in the very second of the release lies at or beyond `mid`
    // and counts as after.
    const auto lo = static_cast<std::size_t>(
        std::lower_bound(opens.begin(), opens.end(), e->time - w) - opens.begin());
    const auto mid = static_cast<std::size_t>(
        std::lower_bound(opens.begin(), opens.end(), e->time) - opens.begin());
    const auto hi = static_cast<std::size_t>(
        std::upper_bound(opens.begin(), opens.end(), e->time + w) - opens.begin());
    // An event with no trade in its window gets no row in the list, but still counts in
    // `n_events_timed`.
    if (lo == hi) continue;
    ++with_trades;
    const int level = level_of(e->impact);
    // Plus one at the start and minus one just past the end make the running sum at k the number
    // of windows covering trade k. For lo = 2 and hi = 5 it is 1 at positions 2, 3 and 4.
    ++cover[level][lo];
    --cover[level][hi];
    ++any[lo];
    --any[hi];
    // These tallies belong to one event, so a trade near two events appears in the rows of both.
    Tally before, after;
    for (std::size_t k = lo; k < mid; ++k) before.add(f.profit_net[by_open[k]]);
    for (std::size_t k = mid; k < hi; ++k) after.add(f.profit_net[by_open[k]]);
    rows.push_back(Json{{"event_id", e->id},
                        {"event_name", e->name},
                        {"event_time", e->date},
                        {"currency", e->currency},
                        {"impact", kLevels[level]},
                        {"before", before.pack("trades")},
                        {"after", after.pack("trades")}});
  }
  // The latest events first dropped last: the list keeps the most recent kListed.
  const std::size_t skip = rows.size() > kListed ? rows.size() - kListed : 0;
  // The rows follow release time, so skipping from the front drops the oldest: of 250 rows the
  // first 50 go. `with_trades` still counts them all.
  for (std::size_t k = skip; k < rows.size(); ++k) windows.push_back(std::move(rows[k]));

  Tally level_tally[3], baseline;
  std::int64_t run[3] = {0, 0, 0}, run_any = 0;
  for (std::size_t k = 0; k < f.size(); ++k) {
    const double p = f.profit_net[by_open[k]];
    run_any += any[k];
    for (int l = 0; l < 3; ++l) {
      run[l] += cover[l][k];
      // Testing for more than zero adds a trade once per importance level, however many windows of
      // that level overlap on it. It can still count under several levels, so the level counts may
      // add up to more than the number of trades.
      if (run[l] > 0) level_tally[l].add(p);
    }
    // The baseline takes only trades outside the windows of every level.
    if (run_any == 0) baseline.add(p);
  }
  Json by_importance = Json::object();
  for (int l = 0; l < 3; ++l) by_importance[kLevels[l]] = level_tally[l].pack("trades");

  std::optional<Message> verdict, advice;
  const Tally& high = level_tally[0];
  const std::string minutes = std::to_string(window_minutes);
  const Json rates = {{"minutes", window_minutes},
                      {"high_pct", json_number(high.win_rate())},
                      {"base_pct", json_number(baseline.win_rate())}};
  if (with_trades == 0) {
    verdict = message(MessageCode::DailyEventsNoneNear,
                      "已记录事件前后 " + minutes + " 分钟内没有开仓的交易。",
                      {{"minutes", window_minutes}});
  } else if (high.count > 0 && baseline.count > 0 && high.win_rate() < 40.0 &&
             high.win_rate() + 10.0 < baseline.win_rate()) {
    // Needs a high-importance win rate under 40 that is also more than 10 points below the
    // baseline. 35 against 50 qualifies; 35 against 45 does not, as the difference is exactly 10,
    // nor does 42 against 70.
    verdict = bad_note(MessageCode::DailyEventsHighDrop,
                       "高重要性事件前后胜率降至 " + pct_text(high.win_rate()) + "（其他时段 " +
                           pct_text(baseline.win_rate()) + "）。",
                       rates);
    advice = message(MessageCode::DailyEventsHighDropAdvice,
                     "高重要性数据发布前后 " + minutes + " 分钟内保持空仓，或减小仓位。",
                     {{"minutes", window_minutes}});
  } else {
    // Copies the rates so that the event count can be added for this message alone.
    Json figures = rates;
    figures["count"] = with_trades;
    verdict = message(MessageCode::DailyEventsSome,
                      std::to_string(with_trades) + " 个事件前后 " + minutes +
                          " 分钟内有交易；高重要性事件胜率 " + pct_text(high.win_rate()) +
                          "，其他时段 " + pct_text(baseline.win_rate()) + "。",
                      std::move(figures));
  }
  Json out = {{"available", true},
              {"window_minutes", window_minutes},
              {"by_importance", std::move(by_importance)},
              {"n_events", events.size()},
              {"n_events_timed", timed.size()},
              {"n_events_with_trades", with_trades},
              {"windows", std::move(windows)}};
  put_note(out, "verdict", verdict);
  put_note(out, "advice", advice);
  // The key is left out altogether when every trade lies in some window, so a reader must allow
  // for its absence.
  if (baseline.count > 0) out["no_event_baseline"] = baseline.pack("trades");
  return out;
}

}  // namespace kovra::engine::analysis::daily

namespace kovra::engine::analysis {

namespace {

Result<std::int64_t> event_window(const Json& p) {
  return methods::integer(p, "window_minutes", 60, 1, daily::kMaxWindowMinutes);
}
Result<Json> economic_events_of(MethodContext& ctx, const AnalysisData& data,
                                const std::int64_t& window) {
  KOVRA_TRY(const auto d, daily::clock_of(ctx, data));
  KOVRA_TRY(auto conn, methods::connect(ctx));
  KOVRA_TRY(const auto stored, store::list_calendar_events(conn.db()));
  std::vector<daily::EconomicEvent> events;
  events.reserve(stored.size());
  for (const auto& e : stored) {
    daily::EconomicEvent ev;
    ev.id = e.value("id", std::int64_t{0});
    ev.name = e.value("event", std::string());
    ev.date = e.value("date", std::string());
    ev.currency = e.value("currency", std::string());
    // An event stored without an importance is treated as medium.
    ev.impact = e.value("impact", std::string("medium"));
    // A date that does not parse to a minute leaves `timed` false. The event then counts in
    // `n_events` but gets no window.
    if (auto t = parse_date_minute(ev.date)) {
      ev.time = *t;
      ev.timed = true;
    }
    // Holidays are dropped before the analysis, so they are missing from `n_events` too, and a
    // calendar holding nothing else is answered as having no events recorded.
    if (!daily::names_holiday(ev.name)) events.push_back(std::move(ev));
  }
  return daily::economic_event_impact(d, events, window);
}

}  // namespace

KOVRA_ANALYSIS_ROWS(daily_economic_events) {
  return {{"daily.economic_event_impact", methods::over_selection(event_window, economic_events_of),
           linear_bench(R"({"window_minutes": 60})")}};
}

}  // namespace kovra::engine::analysis
