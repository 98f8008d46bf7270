/*
 * Turns the loaded trades into the JSON parameters of a core method. prepare_core_params starts
 * from the selection's balance, lets the series function of the method's row in the family table
 * add its columns, and merges the caller's settings last, so that these win. Many series are
 * row-aligned lists made by per_trade; several functions build the typed request of the same
 * method and write its columns out, which keeps both roads on the same data. core_settings does
 * the first and last step alone, for typed runs that get the columns separately.
 */
#include "analysis/core_params.hpp"

#include <future>

#include "analysis/core_family_rows.hpp"
#include "analysis/core_requests.hpp"
#include "analysis/core_series.hpp"
#include "analysis/core_trade_columns.hpp"
#include "analysis/excursions.hpp"
#include "analysis/instrument.hpp"
#include "analysis/portfolio_requests.hpp"
#include "analysis/trade_series.hpp"
#include "common/json_number.hpp"
#include "common/time_text.hpp"

namespace kovra::engine::analysis {

using Json = nlohmann::json;

namespace {

// Calls f once per trade in frame order, so lists built here line up by index. What f returns
// decides the JSON type, and an empty frame gives an empty array, not null.
template <typename F>
Json per_trade(const AnalysisData& d, F&& f) {
  const std::size_t n = d.frame().size();
  Json::array_t out;
  out.reserve(n);
  for (std::size_t i = 0; i < n; ++i) out.emplace_back(f(i));
  return Json(std::move(out));
}

Json profit_series(const AnalysisData& d) {
  return per_trade(d, [&f = d.frame()](std::size_t i) { return f.profit_net[i]; });
}

// The times are in seconds: a trade opened at 100 and closed at 160 gives 60.0.
Json duration_series(const AnalysisData& d) {
  return per_trade(d, [&f = d.frame()](std::size_t i) {
    return static_cast<double>(f.close_time[i] - f.open_time[i]);
  });
}

// json_number turns a figure that is not finite into null, so the list keeps one entry per trade
// even then.
Json r_multiple_series(const AnalysisData& d) {
  return per_trade(d, [&f = d.frame()](std::size_t i) { return json_number(r_multiple(f, i)); });
}

// times must hold at least as many entries as the frame has trades, since the index runs over the
// frame.
Json time_texts(const AnalysisData& d, const std::vector<std::int64_t>& times) {
  return per_trade(d, [&times](std::size_t i) { return format_utc(times[i]); });
}

// T has to be named when a vector is passed, because it cannot be deduced through the conversion
// to a span.
template <class T>
Json json_list(std::span<const T> values) {
  Json::array_t out(values.begin(), values.end());
  return Json(std::move(out));
}

// The psychology and coach methods read the same behaviour columns; each gets the ones it uses.
void behaviour(Json& p, const AnalysisData& d, bool psychology) {
  const BehaviourColumns c = behaviour_columns(d);
  p["profit_net"] = profit_series(d);
  p["lots"] = d.frame().lots;
  p["duration_sec"] = c.duration_sec;
  p["gap_minutes"] = c.gap_minutes;
  p["open_hour"] = c.open_hour;
  if (psychology) {
    p["open_weekday"] = c.open_weekday;
    p["open_dom"] = c.open_dom;
    p["intraday_idx"] = c.intraday_idx;
    p["daily_count_pnl_corr"] = c.daily_count_pnl_corr;
  } else {
    p["symbol"] = c.symbol;
  }
}

// The caller's own settings (bins, seeds, windows ...) come through; the selection does not.
void merge_caller(Json& p, const Json& caller) {
  for (const auto& [key, value] : caller.items()) {
    if (key == "account_id" || key == "project_id" || key == "filter") continue;
    // A null balance counts as not given, so the selection's own figure stays in place.
    if (key == "initial_balance" && value.is_null()) continue;
    // Assignment overwrites: a caller that sends its own "lots" replaces the column taken from the
    // frame.
    p[key] = value;
  }
}

}  // namespace

namespace series {

void basic(Json& p, std::string_view, const AnalysisData& d, const Json&) {
  const store::TradeFrame& f = d.frame();
  // The series are independent; on a large selection they are built side by side.
  const auto policy = f.size() > 20000 ? std::launch::async : std::launch::deferred;
  // Deferred tasks run on this thread at their get(); above 20000 trades each task runs on a
  // thread of its own. The futures are local and wait for their running tasks when destroyed, so
  // no task outlives the data it refers to, even if something throws.
  auto open_times = std::async(policy, [&d, &f] { return time_texts(d, f.open_time); });
  auto numeric = std::async(policy, [&d] {
    return std::array<Json, 3>{profit_series(d), duration_series(d), r_multiple_series(d)};
  });
  // The events write their own close times so that they need not wait for the list below.
  const bool with_events = sends_events(d);
  auto events = std::async(policy, [&f, with_events] {
    Json::array_t out;
    if (!with_events) return out;
    out.reserve(f.size());
    for (std::size_t i = 0; i < f.size(); ++i) {
      Json::object_t e;
      e.emplace("account_id", f.account_of(i));
      e.emplace("amount", f.profit_net[i]);
      e.emplace("ticket", std::string(f.ticket(i)));
      e.emplace("time", format_utc(f.close_time[i]));
      out.emplace_back(std::move(e));
    }
    return out;
  });
  // Built on the calling thread, so that it overlaps with the running tasks in the parallel case.
  Json close_times = time_texts(d, f.close_time);
  if (with_events) {
    // get() also rethrows whatever the task threw. Without events it is not called, and a deferred
    // task then never runs at all.
    p["trade_events"] = Json(events.get());
    // Cash flows go out only beside trade events, and an empty list leaves the key out.
    if (!d.cash_flows.empty()) {
      Json flows = Json::array();
      for (const auto& c : d.cash_flows) {
        flows.push_back({{"time", format_utc(c.time)}, {"amount", c.amount}});
      }
      p["cash_flow_events"] = std::move(flows);
    }
  }
  p["close_times"] = std::move(close_times);
  p["open_times"] = open_times.get();
  auto [profits, durations, r_multiples] = numeric.get();
  p["profits"] = std::move(profits);
  p["duration_secs"] = std::move(durations);
  p["r_multiples"] = std::move(r_multiples);
  // The key is left out when there are no reports, so the series adds no empty entry.
  if (Json reports = report_summaries(d); !reports.empty()) p["report_summaries"] = reports;
}

void sessions(Json& p, std::string_view, const AnalysisData& d, const Json&) {
  const store::TradeFrame& f = d.frame();
  p["profit_net"] = profit_series(d);
  // All three labels come from the open time, not the close; weekday counts Monday as 0.
  p["weekday"] = per_trade(d, [&f](std::size_t i) { return weekday_monday0(f.open_time[i]); });
  p["hour"] = per_trade(d, [&f](std::size_t i) { return hour_of_day(f.open_time[i]); });
  p["entry_session"] = per_trade(d, [&f](std::size_t i) { return market_session(f.open_time[i]); });
}

// One pass over the close times fills four lists, each aligned by index with profit_net, so a
// trade belongs to the month and week in which it closed.
void monthly(Json& p, std::string_view, const AnalysisData& d, const Json&) {
  p["profit_net"] = profit_series(d);
  Json years = Json::array(), months = Json::array(), mp = Json::array(), wp = Json::array();
  PeriodLabels labels;
  for (const std::int64_t close : d.frame().close_time) {
    const auto& l = labels.of(close);
    years.push_back(l.year);
    months.push_back(l.month);
    mp.push_back(l.month_period);
    wp.push_back(l.week_period);
  }
  p["year"] = std::move(years);
  p["month"] = std::move(months);
  p["month_period"] = std::move(mp);
  p["week_period"] = std::move(wp);
}

void risk_metrics(Json& p, std::string_view, const AnalysisData& d, const Json&) {
  const store::TradeFrame& f = d.frame();
  p["profit_net"] = profit_series(d);
  p["r_multiple"] = r_multiple_series(d);
  // Seconds become nanoseconds: 2 gives 2000000000. A signed 64-bit integer holds this up to about
  // 9.22 billion seconds, in the year 2262.
  p["close_ns"] = per_trade(d, [&f](std::size_t i) { return f.close_time[i] * 1000000000LL; });
  const DailyPnl daily = daily_pnl(f);
  Json returns = Json::array();
  // These are per day, not per trade, so the list does not line up with profit_net.
  for (double r : daily_returns(daily, d.initial_balance)) returns.push_back(r);
  p["daily_returns"] = std::move(returns);
  p["elapsed_years"] = elapsed_years(f);
}

void excursions(Json& p, std::string_view, const AnalysisData& d, const Json&) {
  ExcursionSeries s = excursion_series(d);
  p["mfe_pips"] = std::move(s.mfe);
  p["mae_pips"] = std::move(s.mae);
  p["pips"] = std::move(s.pips);
  p["sl_pips"] = std::move(s.sl);
}

// The simulation and scenario methods' series: the columns of their typed requests, written out.
void position_sizing(Json& p, std::string_view, const AnalysisData& d, const Json&) {
  // Empty settings are enough, as only the columns are read here; the caller's own are merged in
  // later. The code below relies on the request builder having filled lots.
  const auto r = position_sizing_request(d, Json::object());
  p["profit_net"] = json_list(r.request.profit_net);
  p["lots"] = json_list(*r.request.lots);
}

void whatif(Json& p, std::string_view, const AnalysisData& d, const Json&) {
  const auto r = whatif_request(d, Json::object());
  p["profit_net"] = json_list(r.request.profit_net);
  // The label columns sit in the holder r beside the request, so they are read from there and not
  // through r.request.
  p["open_hour"] = json_list<std::int64_t>(r.open_hour);
  p["close_weekday"] = json_list<std::int64_t>(r.close_weekday);
  p["close_month"] = json_list<std::int64_t>(r.close_month);
  p["side"] = json_list<std::string>(r.side);
}

void equity_control(Json& p, std::string_view, const AnalysisData& d, const Json&) {
  const auto r = equity_control_request(d, Json::object());
  p["profit_net"] = json_list(r.request.profit_net);
  p["close_day"] = json_list<std::int64_t>(r.close_day);
  p["close_month"] = json_list<std::string>(r.close_month);
  p["elapsed_years"] = r.request.elapsed_years;
}

void stress_scenarios(Json& p, std::string_view, const AnalysisData& d, const Json&) {
  const auto r = stress_scenarios_request(d, Json::object());
  p["profit_net"] = json_list(r.request.profit_net);
  p["symbol"] = json_list<std::string>(r.symbol);
  p["lots"] = json_list(*r.request.lots);
  p["commission"] = json_list(*r.request.commission);
  p["daily_pnl"] = json_list<double>(r.daily_pnl);
  Json by_symbol = Json::object();
  // One list per symbol; a symbol met twice would keep its last list only.
  for (const auto& s : r.daily_pnl_by_symbol) by_symbol[s.symbol] = json_list(s.values);
  p["daily_pnl_by_symbol"] = std::move(by_symbol);
}

void distribution_plus(Json& p, std::string_view, const AnalysisData& d, const Json&) {
  const store::TradeFrame& f = d.frame();
  p["profit_net"] = profit_series(d);
  p["duration_sec"] = json_list<double>(holding_seconds(f));
  p["lots"] = per_trade(d, [&f](std::size_t i) { return f.lots[i]; });
  p["open_hour"] = Json(open_hours(f));
  p["open_minute"] = json_list<double>(open_minutes(f));
  p["r_multiple"] = json_list<double>(known_r_multiples(f));
  p["sl_pips"] = json_list<double>(stop_loss_pips(f));
  p["tp_pips"] = json_list<double>(take_profit_pips(f));
  p["wait_hours"] = json_list<double>(wait_hours(f));
}

void robustness_suite(Json& p, std::string_view, const AnalysisData& d, const Json&) {
  const store::TradeFrame& f = d.frame();
  p["profit_net"] = profit_series(d);
  p["lots"] = per_trade(d, [&f](std::size_t i) { return f.lots[i]; });
  p["commission"] = per_trade(d, [&f](std::size_t i) { return f.commission[i]; });
  p["open_time_hour"] = Json(open_hours(f));
  PipValues pip = pip_values_per_lot(f);
  p["pip_value_per_lot"] = json_list<double>(pip.per_lot);
  p["pip_value_source"] = pip.source;
  p["pip_value_derived_symbols"] = pip.derived_symbols;
}

void psychology(Json& p, std::string_view, const AnalysisData& d, const Json&) {
  behaviour(p, d, true);
}

void coach(Json& p, std::string_view, const AnalysisData& d, const Json&) {
  behaviour(p, d, false);
}

void distribution(Json& p, std::string_view, const AnalysisData& d, const Json& caller) {
  const Json by = caller.is_object() ? caller.value("by", Json("profit")) : Json("profit");
  // A `by` that is no text stays the caller's, for the core to report.
  const std::string basis = by.is_string() ? by.get<std::string>() : "profit";
  // With by = 5 the values are those of "profit"; the next line writes "profit" too, and the later
  // merge_caller puts the 5 back.
  p["values"] = distribution_values(d, basis);
  p["by"] = basis;
}

void walk_forward(Json& p, std::string_view, const AnalysisData& d, const Json&) {
  p["profit_net"] = profit_series(d);
  p["close_time_iso"] = Json(close_time_texts(d.frame()));
}

void profit_net_only(Json& p, std::string_view, const AnalysisData& d, const Json&) {
  p["profit_net"] = profit_series(d);
}

void profits_only(Json& p, std::string_view, const AnalysisData& d, const Json&) {
  p["profits"] = profit_series(d);
}

void rolling(Json& p, std::string_view, const AnalysisData& d, const Json&) {
  p["profit_net"] = profit_series(d);
  p["times"] = Json(close_time_texts(d.frame()));
}

void drawdown_behavior(Json& p, std::string_view, const AnalysisData& d, const Json&) {
  const store::TradeFrame& f = d.frame();
  p["profit_net"] = profit_series(d);
  p["lots"] = per_trade(d, [&f](std::size_t i) { return f.lots[i]; });
  p["duration_sec"] = json_list<double>(holding_seconds(f));
}

void profit_and_lots(Json& p, std::string_view, const AnalysisData& d, const Json&) {
  p["profit_net"] = profit_series(d);
  p["lots"] = per_trade(d, [&f = d.frame()](std::size_t i) { return f.lots[i]; });
}

void risk_of_ruin(Json& p, std::string_view, const AnalysisData& d, const Json&) {
  p["profit_net"] = profit_series(d);
  p["r_multiple"] = r_multiple_series(d);
}

void compounding(Json& p, std::string_view, const AnalysisData& d, const Json&) {
  add_compounding_series(p, d);
}

void portfolio_master(Json& p, std::string_view, const AnalysisData& d, const Json& caller) {
  add_portfolio_series(p, d, caller);
}

}  // namespace series

// The order decides who wins. With a caller of bins = 20, account_id = 7 and a null
// initial_balance, the result holds the selection's balance, the series and bins = 20. A method
// with no family gets no series, just the balance and the settings.
Json prepare_core_params(std::string_view method, const AnalysisData& d, const Json& caller) {
  Json p = Json::object();
  p["initial_balance"] = d.initial_balance;
  if (const CoreFamily* family = core_family(method)) family->series(p, method, d, caller);
  merge_caller(p, caller);
  return p;
}

// Follows the same merge rules as prepare_core_params, so a caller's own balance wins on both
// roads.
Json core_settings(const AnalysisData& d, const Json& caller) {
  Json p = Json::object();
  p["initial_balance"] = d.initial_balance;
  merge_caller(p, caller);
  return p;
}

}  // namespace kovra::engine::analysis
