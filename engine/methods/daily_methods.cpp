// The daily analyses: each reads its bounded settings, then the selection's trade frame with
// its accounts' UTC offsets, and hands both to its computation in analysis/daily/.
#include <unordered_map>

#include "analysis/analysis_data.hpp"
#include "analysis/daily/daily_analyses.hpp"
#include "common/text.hpp"
#include "common/time_text.hpp"
#include "methods/account_days.hpp"
#include "methods/method_groups.hpp"
#include "methods/over_selection.hpp"
#include "methods/params.hpp"
#include "methods/store_access.hpp"
#include "store/calendar_events.hpp"
#include "store/trade_comments.hpp"

namespace kovra::engine::methods {

namespace {

namespace daily = analysis::daily;

// Bounds of the settings: lists the pages draw, and spans a calendar can hold.
constexpr std::int64_t kMaxListed = 100;     // n of the best and worst trades
constexpr std::int64_t kMaxScatter = 20000;  // scatter points
constexpr std::int64_t kMaxRecent = 5000;    // timeline and replay rows
constexpr std::int64_t kMaxDays = 3650;      // a custom period
constexpr double kMaxGapMinutes = 10080.0;   // one week
// One day, in minutes.
constexpr std::int64_t kMaxWindowMinutes = 1440;

// Joins the frame with its accounts' UTC offsets and the current time, which is what lets a
// computation place a trade on a day of its own account. The bodies below go through here, so a
// failure to get the offsets ends the call before any computation runs.
Result<daily::DailyFrame> clock_of(MethodContext& ctx, const analysis::AnalysisData& data) {
  KOVRA_TRY(auto offsets, day_offsets(ctx, data.selection.account_ids));
  return daily::DailyFrame(data.frame(), offsets, now_unix_seconds());
}

// A body over the frame seen through the accounts' clocks.
template <class Settings, Json (*Run)(const daily::DailyFrame&, Settings)>
Result<Json> clocked(MethodContext& ctx, const analysis::AnalysisData& data, const Settings& s) {
  KOVRA_TRY(const auto d, clock_of(ctx, data));
  return Run(d, s);
}

// For computations without settings: the raw parameters are ignored. Run is a template argument,
// so each instance is an ordinary function that over_selection can take without a capture.
template <Json (*Run)(const daily::DailyFrame&)>
Result<Json> plain(MethodContext& ctx, const analysis::AnalysisData& data, const Json&) {
  KOVRA_TRY(const auto d, clock_of(ctx, data));
  return Run(d);
}

// An absent or null period leaves the default of SummarySettings in place, and that default has to
// pass the same list check as a caller's value. The range of n_days is applied whatever the
// period, so a bad n_days is refused even beside "today".
Result<daily::SummarySettings> summary_settings(const Json& p) {
  daily::SummarySettings s;
  auto it = p.find("period");
  if (it != p.end() && !it->is_null()) {
    if (!it->is_string()) return invalid_params("period must be a string");
    s.period = it->get<std::string>();
  }
  if (s.period != "today" && s.period != "this_week" && s.period != "this_month" &&
      s.period != "custom") {
    return invalid_params("period must be \"today\", \"this_week\", \"this_month\" or \"custom\"");
  }
  KOVRA_TRY(s.n_days, integer(p, "n_days", 30, 1, kMaxDays));
  return s;
}
Json summary_run(const daily::DailyFrame& d, daily::SummarySettings s) {
  return daily::period_summary(d, s);
}

Result<std::int64_t> listed_n(const Json& p) { return integer(p, "n", 10, 1, kMaxListed); }
Json top_worst_run(const daily::DailyFrame& d, std::int64_t n) {
  return daily::top_worst_trades(d, n);
}

// The period is accepted only for the one value it can have; leaving it out means the same. The
// target itself may be 0.
Result<double> target_of(const Json& p) {
  KOVRA_TRY(auto period, optional_text(p, "period"));
  // An empty string gets its own check, apart from the comparison below. The contains test must
  // come first, because reading a missing key of a const JSON object with [] is undefined.
  if (p.contains("period") && p["period"].is_string() && p["period"].get<std::string>().empty())
    return invalid_params("period must be \"this_month\"");
  if (period && *period != "this_month") return invalid_params("period must be \"this_month\"");
  return number(p, "target_amount", 3000.0, 0.0, 1e12);
}
Json target_run(const daily::DailyFrame& d, double target) {
  return daily::monthly_target_eta(d, target);
}

// Shared by the holding-time and lot rows. Its floor is 0, unlike the other limits here, so a
// caller can ask for no scatter points.
Result<std::int64_t> scatter_limit(const Json& p) {
  return integer(p, "scatter_limit", 1000, 0, kMaxScatter);
}
Json holding_run(const daily::DailyFrame& d, std::int64_t limit) {
  return daily::holding_time_split(d, limit);
}
Json lots_run(const daily::DailyFrame& d, std::int64_t limit) {
  return daily::lot_pnl_scatter(d, limit);
}

Result<double> gap_threshold(const Json& p) {
  return number(p, "gap_threshold_minutes", 60.0, 0.0, kMaxGapMinutes);
}
Json whipsaw_run(const daily::DailyFrame& d, double gap) { return daily::whipsaw_detect(d, gap); }

Result<std::int64_t> recent_limit(const Json& p) {
  return integer(p, "recent_limit", 200, 1, kMaxRecent);
}
Json streak_run(const daily::DailyFrame& d, std::int64_t limit) {
  return daily::streak_timeline(d, limit);
}

Result<daily::ReplaySettings> replay_settings(const Json& p) {
  daily::ReplaySettings s;
  KOVRA_TRY(s.speed, integer(p, "speed", 30, 1, 1000));
  KOVRA_TRY(s.trade_limit, integer(p, "trade_limit", 500, 1, kMaxRecent));
  return s;
}
// The starting balance belongs to the selection, not to the replay's own settings, so it is filled
// in here after replay_settings has run. The settings come by value so that this changes only the
// local copy.
Result<Json> replay(MethodContext& ctx, const analysis::AnalysisData& data,
                    daily::ReplaySettings s) {
  s.initial_balance = data.initial_balance;
  KOVRA_TRY(const auto d, clock_of(ctx, data));
  return daily::replay_timeline(d, s);
}

// The lower bounds keep leverage and contract size above zero, and a sample has at least two
// points.
Result<daily::MarginSettings> margin_settings(const Json& p) {
  daily::MarginSettings s;
  KOVRA_TRY(s.leverage, number(p, "leverage", 100.0, 1.0, 10000.0));
  KOVRA_TRY(s.contract_size, number(p, "contract_size", 100000.0, 1e-6, 1e9));
  KOVRA_TRY(s.sample_limit, integer(p, "sample_limit", 500, 2, kMaxRecent));
  return s;
}
Result<Json> margin(MethodContext& ctx, const analysis::AnalysisData& data,
                    daily::MarginSettings s) {
  s.initial_balance = data.initial_balance;
  // The first report that names a currency decides it for the whole selection: with reports "",
  // "EUR", "USD" the result is "EUR". If none names one, the default of MarginSettings stays.
  for (const auto& r : data.reports) {
    if (!r.currency.empty()) {
      s.account_currency = r.currency;
      break;
    }
  }
  KOVRA_TRY(const auto d, clock_of(ctx, data));
  return daily::margin_timeline(d, s);
}

// Close reasons from the trades' comments, kept with the frame once read.
struct CommentsUnread {
  // Carries a store failure out of the column maker in close_reasons, whose return value can only
  // be a finished column. It is caught in that same function and becomes an ordinary failed
  // Result.
  Failure failure;
};

// Gives one close reason for each frame row, at the same index. The column is kept under the key
// "daily.close_reasons" with the frame it describes, so the row order of the frame and of the
// column must stay the same.
Result<std::vector<daily::CloseReason>> close_reasons(MethodContext& ctx,
                                                      const analysis::AnalysisData& data) {
  const store::TradeFrame& f = data.frame();
  const auto make = [&]() {
    // Rows for which no comment is found below keep None.
    std::vector<daily::CloseReason> out(f.size(), daily::CloseReason::None);
    if (!data.frame_list) {  // a selection held as records carries its comments
      // Matches by position, so record i must describe frame row i; the double bound keeps both
      // reads inside their vectors.
      for (std::size_t i = 0; i < f.size() && i < data.trades().size(); ++i)
        out[i] = daily::close_reason_of_comment(data.trades()[i].comment);
      return out;
    }
    auto conn = connect(ctx);
    if (!conn) throw CommentsUnread{conn.error()};
    auto rows = store::selection_comments(conn->db(), data.selection);
    if (!rows) throw CommentsUnread{rows.error()};
    // The stored comments are identified by trade id, not by row, so this index places them. With
    // frame ids 7, 9, 4 a comment for id 9 goes to out[1]. If an id came twice, emplace would keep
    // its first row.
    std::unordered_map<std::int64_t, std::size_t> row_of;
    row_of.reserve(f.size());
    for (std::size_t i = 0; i < f.size(); ++i) row_of.emplace(f.id[i], i);
    for (const auto& [id, comment] : *rows) {
      auto it = row_of.find(id);
      // A comment whose trade is not in the frame is passed over.
      if (it != row_of.end()) out[it->second] = daily::close_reason_of_comment(comment);
    }
    return out;
  };
  try {
    // A failed read leaves the column unmade, so the next call reads again.
    return f.derived.get<daily::CloseReason>("daily.close_reasons", make);
  } catch (const CommentsUnread& e) {
    return e.failure;
  }
}

// Reads the reasons first: they line up by index with the rows of the frame that d is built on.
Result<Json> exit_reasons(MethodContext& ctx, const analysis::AnalysisData& data, const Json&) {
  KOVRA_TRY(const auto reasons, close_reasons(ctx, data));
  KOVRA_TRY(const auto d, clock_of(ctx, data));
  return daily::exit_reason_breakdown(d, reasons);
}

// The built-in holidays of the years traded, and the calendar events recorded as holidays.
bool names_holiday(const std::string& name) {
  // Only the English word is matched without regard to case, so "Bank Holiday" counts. The cast
  // matters because std::tolower is undefined for negative values, which bytes of UTF-8 text can
  // be as plain char. The other character is searched as bytes in the untouched name.
  std::string lower;
  for (char c : name)
    lower.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
  return lower.find("holiday") != std::string::npos ||
         name.find("\xE5\x81\x87") != std::string::npos;  // 假
}

// Builds one list from two sources, built-in dates and the user's calendar, and hands it to
// holiday_performance. An empty frame skips the built-in part, since it has no years to cover, but
// still reads the calendar.
Result<Json> holidays(MethodContext& ctx, const analysis::AnalysisData& data, const Json&) {
  KOVRA_TRY(const auto d, clock_of(ctx, data));
  const store::TradeFrame& f = d.frame;
  std::vector<daily::Holiday> list;
  if (!f.empty()) {
    // The extreme starting values are replaced by the first row, which is why this runs only for a
    // frame that has rows.
    std::int64_t lo = INT64_MAX, hi = INT64_MIN;
    for (std::size_t i = 0; i < f.size(); ++i) {
      lo = std::min(lo, d.open_day(i));
      hi = std::max(hi, d.close_day(i));
    }
    // A day is added at each end so that a trade next to New Year also brings in the neighbouring
    // year: an earliest open day of 1 January 2024 gives first = 2023.
    const int first = civil_from_days(lo - 1).year, last = civil_from_days(hi + 1).year;
    // Bounds the list built next, as one trade with a far-off date would otherwise stretch it over
    // a huge range of years. A difference of exactly 200 still passes.
    if (last - first > 200)
      return invalid_params("the selection's trades span more than 200 years");
    list = daily::built_in_holidays(first, last);
  }
  KOVRA_TRY(auto conn, connect(ctx));
  KOVRA_TRY(const auto events, store::list_calendar_events(conn.db()));
  for (const auto& e : events) {
    const std::string name = e.value("event", std::string());
    const auto start = parse_date_start(e.value("date", std::string()));
    // An event needs both a readable date and a holiday name; others are skipped without failing
    // the call.
    if (start && names_holiday(name)) {
      list.push_back(
          {epoch_day(*start), name, e.value("impact", std::string("medium")), "calendar"});
    }
  }
  // Recorded holidays take precedence over a built-in one of the same date.
  std::stable_partition(list.begin(), list.end(),
                        [](const daily::Holiday& h) { return h.source == "calendar"; });
  // The order of the list carries meaning here: the calendar's entries stand first, each group in
  // its earlier order.
  return daily::holiday_performance(d, list);
}

Result<std::int64_t> event_window(const Json& p) {
  return integer(p, "window_minutes", 60, 1, kMaxWindowMinutes);
}
// Turns the stored calendar into events for the computation, which also receives the window in
// minutes.
Result<Json> economic_events(MethodContext& ctx, const analysis::AnalysisData& data,
                             const std::int64_t& window) {
  KOVRA_TRY(const auto d, clock_of(ctx, data));
  KOVRA_TRY(auto conn, connect(ctx));
  KOVRA_TRY(const auto stored, store::list_calendar_events(conn.db()));
  std::vector<daily::EconomicEvent> events;
  events.reserve(stored.size());
  for (const auto& e : stored) {
    daily::EconomicEvent ev;
    ev.id = e.value("id", std::int64_t{0});
    ev.name = e.value("event", std::string());
    ev.date = e.value("date", std::string());
    ev.currency = e.value("currency", std::string());
    ev.impact = e.value("impact", std::string("medium"));
    // A date without a readable minute does not drop the event: it goes on with timed left at its
    // default, and the computation can tell it from one with a real time.
    if (auto t = parse_date_minute(ev.date)) {
      ev.time = *t;
      ev.timed = true;
    }
    // The same name test as in holidays() divides the calendar, so an event named as a holiday is
    // not also counted as an economic event.
    if (!names_holiday(ev.name)) events.push_back(std::move(ev));
  }
  return daily::economic_event_impact(d, events, window);
}

}  // namespace

// A row with two functions reads its settings with the first and passes them to the second, so
// their types must agree. A row with one function gets the raw parameters as its third argument.
MethodRows daily_method_rows() {
  return {
      {"daily.summary",
       over_selection(summary_settings, clocked<daily::SummarySettings, summary_run>)},
      {"daily.rolling_trend", over_selection(plain<daily::rolling_trend>)},
      {"daily.top_worst_trades", over_selection(listed_n, clocked<std::int64_t, top_worst_run>)},
      {"daily.monthly_target_eta", over_selection(target_of, clocked<double, target_run>)},
      {"daily.holding_time_split",
       over_selection(scatter_limit, clocked<std::int64_t, holding_run>)},
      {"daily.exit_reason_breakdown", over_selection(exit_reasons)},
      {"daily.entry_price_percentile", over_selection(plain<daily::entry_price_percentile>)},
      {"daily.lot_pnl_scatter", over_selection(scatter_limit, clocked<std::int64_t, lots_run>)},
      {"daily.cooling_period", over_selection(plain<daily::cooling_period>)},
      {"daily.whipsaw_detect", over_selection(gap_threshold, clocked<double, whipsaw_run>)},
      {"daily.streak_timeline", over_selection(recent_limit, clocked<std::int64_t, streak_run>)},
      {"daily.replay_timeline", over_selection(replay_settings, replay)},
      {"daily.overnight_weekend", over_selection(plain<daily::overnight_weekend>)},
      {"daily.holiday_performance", over_selection(holidays)},
      {"daily.margin_timeline", over_selection(margin_settings, margin)},
      {"daily.economic_event_impact", over_selection(event_window, economic_events)},
  };
}

}  // namespace kovra::engine::methods
