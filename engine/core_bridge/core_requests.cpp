// Typed compute-core requests filled from a selection's trade frame, each family's input handed
// over without writing and reading it as JSON.
#include "core_bridge/core_requests.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <kovra/parallel.hpp>
#include <kovra/stats.hpp>
#include <limits>
#include <map>
#include <span>
#include <type_traits>
#include <unordered_map>

#include "analysis/currency_exposure.hpp"
#include "analysis/portfolio_requests.hpp"
#include "analysis/retail_figures.hpp"
#include "common/time_text.hpp"
#include "core_bridge/core_series.hpp"
#include "core_bridge/core_trade_columns.hpp"
#include "frame/fill_rows.hpp"
#include "frame/frame_work_columns.hpp"
#include "frame/instrument.hpp"
#include "frame/trade_series.hpp"

namespace kovra::engine::analysis {

// Mixes views of the frame's columns, and of work columns kept with the frame, with views of the
// flow vectors in `out`, so a caller needs both the selection's frame and the returned object
// alive while the core reads the request.
BasicRequest basic_request(const AnalysisData& d) {
  const store::TradeFrame& f = d.frame();
  const bool with_events = sends_events(d);
  BasicRequest out;
  compute::basic::Request& r = out.request;
  r.initial_balance = d.initial_balance;
  r.profits = f.profit_net;
  r.close_times = std::span<const std::int64_t>(f.close_time);
  r.open_times = std::span<const std::int64_t>(f.open_time);
  r.duration_secs = std::span<const double>(holding_seconds(f));
  r.r_multiples = std::span<const double>(r_multiples(f));
  // Trade events and cash flows go together: when sends_events says no, the flows are left out
  // too, even if the selection has some.
  if (with_events) {
    r.trade_events =
        compute::basic::EventColumns{f.close_time, f.profit_net, ticket_texts(f), account_texts(f)};
    if (!d.cash_flows.empty()) {
      for (const auto& c : d.cash_flows) {
        out.flow_times.push_back(c.time);
        out.flow_amounts.push_back(c.amount);
      }
      // The views are taken once the loop has filled both vectors, since a later push_back could
      // move their storage. A flow has no ticket or account text, hence the two empty columns.
      r.cash_flow_events = compute::basic::EventColumns{out.flow_times, out.flow_amounts, {}, {}};
    }
  }
  // nlohmann's empty() holds for null as well as for an empty array or object, so in each of those
  // cases the field keeps its default.
  if (nlohmann::json reports = report_summaries(d); !reports.empty()) {
    r.report_summaries = std::move(reports);
  }
  return out;
}

// Builds a selection of its own around a new frame of just these rows, so basic_request can be
// used unchanged. Only the frame and the balance are set; the cash flows of a wider selection do
// not come along.
nlohmann::json metrics_of_rows(const store::TradeFrame& frame, std::span<const std::size_t> rows,
                               double initial_balance) {
  AnalysisData one;
  one.frame_list = std::make_shared<const store::TradeFrame>(frame_of_rows(frame, rows));
  one.initial_balance = initial_balance;
  // The request is a temporary that lasts to the end of this statement, and `one` holds the frame
  // it views until the function returns. The metrics must therefore be complete when the call
  // returns, which a JSON result is.
  auto metrics = compute::basic::compute_metrics(basic_request(one));
  if (!metrics.has_value()) return nlohmann::json::object();
  (*metrics)["trading_day_count"] = trading_days(one.frame().close_time);
  // `*metrics` is not a plain local variable, so without the explicit move the whole JSON object
  // would be copied on return.
  return std::move(*metrics);
}

nlohmann::json shown_metrics(const nlohmann::json& metrics) {
  nlohmann::json m = metrics;
  const auto days = m.find("trading_day_count");
  // The number check comes before get<double>(), which throws on a text or null value. A count of
  // 0 or 1 nulls both ratios, 2 leaves them as they are, and metrics without a usable count come
  // back unchanged.
  if (days != m.end() && days->is_number() && days->get<double>() < 2) {
    m["sharpe"] = nullptr;
    m["sortino"] = nullptr;
  }
  return m;
}

// SessionColumns is empty, so there is nothing to fill first: the columns come from the frame or
// the work columns kept with it. Weekday, hour and session are those of the open.
SessionsRequest sessions_request(const AnalysisData& d) {
  const store::TradeFrame& f = d.frame();
  SessionsRequest out;
  compute::sessions::Request& r = out.request;
  r.profit_net = f.profit_net;
  r.weekday = open_weekdays(f);
  r.hour = open_hours(f);
  r.entry_session = std::span<const compute::sessions::Session>(entry_sessions(f));
  return out;
}

// The calendar fields go by the close, where sessions_request goes by the open: a trade opened on
// 31 January and closed on 1 February counts in February.
MonthlyRequest monthly_request(const AnalysisData& d) {
  const store::TradeFrame& f = d.frame();
  MonthlyRequest out;
  compute::monthly::Request& r = out.request;
  r.initial_balance = d.initial_balance;
  r.profit_net = f.profit_net;
  r.year = close_years(f);
  r.month = close_months(f);
  r.week_monday = close_week_mondays(f);
  return out;
}

DistributionRequest distribution_request(const AnalysisData& d, const std::string& by,
                                         std::int64_t bins) {
  DistributionRequest out;
  const std::vector<double>& profits = d.frame().profit_net;
  // Profits that are all finite are the values as they stand: read in place, not copied.
  if (by == "profit" &&
      std::all_of(profits.begin(), profits.end(), [](double x) { return std::isfinite(x); })) {
    out.request.values = profits;
  } else {
    // Reached for any other `by`, and for profits with a NaN or an infinity among them. The column
    // is stored in `out` before the request views it, so it lives as long as the returned object.
    out.values = distribution_values(d, by);
    out.request.values = out.values;
  }
  out.request.by = by;
  out.request.bins = bins;
  return out;
}

RiskRequest risk_request(const AnalysisData& d) {
  const store::TradeFrame& f = d.frame();
  RiskRequest out;
  // The only column made for this call: profits are summed by day, then turned into returns over
  // the starting balance. It has to be in place before `r.daily_returns` is pointed at it below.
  out.daily_returns = daily_returns(daily_pnl(f), d.initial_balance);
  compute::risk_metrics::Request& r = out.request;
  r.profit_net = f.profit_net;
  r.initial_balance = d.initial_balance;
  r.r_multiple = std::span<const double>(r_multiples(f));
  r.close_ns = std::span<const std::int64_t>(close_nanoseconds(f));
  r.daily_returns = out.daily_returns;
  r.elapsed_years = elapsed_years(f);
  return out;
}

// Returned without an OwnedRequest, as no column is made here; the frame alone has to outlive the
// request.
compute::montecarlo::Request montecarlo_request(const AnalysisData& d) {
  compute::montecarlo::Request r;
  r.profits = d.frame().profit_net;
  return r;
}

compute::stress_test::Request stress_test_request(const AnalysisData& d) {
  compute::stress_test::Request r;
  r.profit_net = d.frame().profit_net;
  r.lots = std::span<const double>(d.frame().lots);
  return r;
}

RuinRequest risk_of_ruin_request(const AnalysisData& d) {
  const store::TradeFrame& f = d.frame();
  RuinRequest out;
  // Sized before the rows are filled, so each range writes only its own slots and the vector never
  // grows meanwhile. figure_or_nan keeps one entry per trade, so row i here is still row i of the
  // profits.
  out.r_multiples.resize(f.size());
  fill_rows(f.size(), [&](std::size_t begin, std::size_t end) {
    for (std::size_t i = begin; i < end; ++i) out.r_multiples[i] = figure_or_nan(r_multiple(f, i));
  });
  out.request.profit_net = f.profit_net;
  out.request.r_multiple = std::span<const double>(out.r_multiples);
  return out;
}

namespace {

// Null means that `caller` is not an object or lacks the key. A key sent as JSON null gives a
// pointer to that null value, so callers that need a certain type check it themselves. The pointer
// is good while `caller` lives and is unchanged.
const nlohmann::json* caller_member(const nlohmann::json& caller, const char* key) {
  if (!caller.is_object()) return nullptr;
  const auto it = caller.find(key);
  return it == caller.end() ? nullptr : &*it;
}

}  // namespace

// The core's own figures for a trade without better ones: its fallback stop and the pip value
// per lot it assumes for every symbol.
constexpr double kDefaultSlPips = 50.0;
// With the default stop, a trade whose symbol has no pip value is taken to risk 50 x 10 = 500 a
// lot.
constexpr double kLegacyPipValue = 10.0;

SizingRequest position_sizing_request(const AnalysisData& d, const nlohmann::json& caller) {
  const store::TradeFrame& f = d.frame();
  SizingRequest out;
  compute::position_sizing::Request& r = out.request;
  r.profit_net = f.profit_net;
  r.lots = std::span<const double>(f.lots);
  r.initial_balance = d.initial_balance;
  // A model that is not text, like params that are not an object below, is passed over without an
  // error, and the request keeps its own default.
  if (const auto* model = caller_member(caller, "model"); model && model->is_string()) {
    r.model = model->get<std::string>();
  }
  if (const auto* params = caller_member(caller, "params"); params && params->is_object()) {
    r.params = *params;
  }
  // The fixed-fractional model sizes each trade by the money it risked per lot. Without it the
  // core would take one legacy pip value for every symbol (gold and yen pairs alike) and never
  // the recorded stops; a symbol with no pip value of its own still gets that legacy figure.
  double fallback_sl_pips = kDefaultSlPips;
  // Read from `r.params`, which the step above has filled, so this must stay after it.
  if (const auto* sl = caller_member(r.params, "sl_pips");
      sl && sl->is_number() && std::isfinite(sl->get<double>())) {
    // The lower bound keeps the fallback stop above zero: a caller's 0 or -20 becomes 0.1 pips,
    // and the legacy risk is then 10 x 0.1 = 1 a lot rather than nothing or a negative sum.
    fallback_sl_pips = std::clamp(sl->get<double>(), 0.1, 1e9);
  }
  const PipValues pips = pip_values_per_lot(f);
  const StopRisk stops = stop_risk_per_lot(f, pips, fallback_sl_pips);
  out.pip_values.resize(f.size());
  out.risk_per_lot.resize(f.size());
  for (std::size_t i = 0; i < f.size(); ++i) {
    // False for zero, negative and NaN pip values alike. Such a trade takes both figures from the
    // legacy value, so they agree with each other: with a stop of 30 pips it gets 10 a pip and 300
    // a lot, whatever stop_risk_per_lot found.
    const bool known = pips.per_lot[i] > 0.0;
    out.pip_values[i] = known ? pips.per_lot[i] : kLegacyPipValue;
    out.risk_per_lot[i] = known ? stops.per_lot[i] : kLegacyPipValue * fallback_sl_pips;
  }
  r.pip_value_per_lot = std::span<const double>(out.pip_values);
  r.risk_per_lot = std::span<const double>(out.risk_per_lot);
  // The counts are those of stop_risk_per_lot, not of the loop above. Trades it counts as missing
  // are reported as legacy calculations, and none as unavailable.
  r.stop_risk_coverage = nlohmann::json{{"total_count", f.size()},
                                        {"actual_count", stops.actual},
                                        {"fallback_count", stops.fallback},
                                        {"unavailable_count", 0},
                                        {"legacy_calculation_count", stops.missing}};
  return out;
}

// The hour is that of the open, the weekday and month those of the close: a trade opened on Friday
// at 23:10 and closed on Monday has hour 23 and weekday 0.
WhatIfRequest whatif_request(const AnalysisData& d, const nlohmann::json& caller) {
  const store::TradeFrame& f = d.frame();
  const std::size_t n = f.size();
  WhatIfRequest out;
  out.open_hour.resize(n);
  out.close_weekday.resize(n);
  out.close_month.resize(n);
  out.side.resize(n);
  // The four vectors already have their full length, so a range of rows can be written without
  // regard to the others. The spans below are taken only after the fill.
  fill_rows(n, [&](std::size_t begin, std::size_t end) {
    for (std::size_t i = begin; i < end; ++i) {
      out.open_hour[i] = hour_of_day(f.open_time[i]);
      out.close_weekday[i] = weekday_monday0(f.close_time[i]);
      out.close_month[i] = civil_from_days(epoch_day(f.close_time[i])).month;
      out.side[i] = f.side_of(i);
    }
  });
  compute::whatif::Request& r = out.request;
  r.profit_net = f.profit_net;
  r.open_hour = std::span<const std::int64_t>(out.open_hour);
  r.close_weekday = std::span<const std::int64_t>(out.close_weekday);
  r.close_month = std::span<const std::int64_t>(out.close_month);
  r.side = std::span<const std::string>(out.side);
  r.initial_balance = d.initial_balance;
  // Handed on as sent, whatever its JSON type; only a missing key keeps the default.
  if (const auto* t = caller_member(caller, "transforms")) r.transforms = *t;
  return out;
}

EquityRequest equity_control_request(const AnalysisData& d, const nlohmann::json& caller) {
  const store::TradeFrame& f = d.frame();
  const std::size_t n = f.size();
  EquityRequest out;
  out.close_day.resize(n);
  out.close_month.resize(n);
  fill_rows(n, [&](std::size_t begin, std::size_t end) {
    for (std::size_t i = begin; i < end; ++i) {
      out.close_day[i] = epoch_day(f.close_time[i]);
      // Uses the day number just stored, so the day and the month text of a row come from the same
      // date.
      const CivilDate c = civil_from_days(out.close_day[i]);
      char text[16];
      // Gives texts such as "2024-03", whose zero padding makes text order the same as date order
      // for four-digit years. The buffer is local to the row, so ranges share nothing.
      std::snprintf(text, sizeof text, "%04d-%02u", c.year, c.month);
      out.close_month[i] = text;
    }
  });
  compute::equity_control::Request& r = out.request;
  r.profit_net = f.profit_net;
  r.initial_balance = d.initial_balance;
  r.close_day = out.close_day;
  r.elapsed_years = elapsed_years(f);
  r.close_month = out.close_month;
  if (const auto* rules = caller_member(caller, "rules")) r.rules = *rules;
  return out;
}

namespace {

// What a "stress_scenarios.*" method reads besides the profits: each is a pass over every trade
// (the days a map or a list per symbol), so a call makes only its own.
struct StressNeeds {
  // Everything is on by default and stress_needs names only what to switch off, so a flag added
  // here is made for every method until it is switched off there.
  bool positions = true, commission = true, daily = true, symbol_days = true;
};

// Leaves the replays the positions, the correlation breakdown the days per symbol, the margin call
// the daily profits, and the liquidity drought the positions and commissions. Any other name, the
// empty default included, gets everything. A method that starts to read another column must be
// changed here too, or it will find that column absent.
StressNeeds stress_needs(std::string_view method) {
  if (method == "stress_scenarios.replay_one" || method == "stress_scenarios.replay_all")
    return {.commission = false, .daily = false, .symbol_days = false};
  if (method == "stress_scenarios.correlation_breakdown")
    return {.positions = false, .commission = false, .daily = false};
  if (method == "stress_scenarios.margin_call")
    return {.positions = false, .commission = false, .symbol_days = false};
  if (method == "stress_scenarios.liquidity_drought")
    return {.positions = false, .daily = false, .symbol_days = false};
  return {};
}

// Each symbol's totals of the days it closed trades on, in day order, symbols in the order of
// their texts, as the JSON object keeps its keys.
void add_symbol_days(const store::TradeFrame& f, StressColumns& out) {
  const std::size_t n = f.size();
  // Days per symbol by the frame's symbol ids (no text compared per trade).
  // The frame is in close order, so each symbol's days come in order too and its totals are
  // kept as a list, the last day added to; out of order, they are gathered by day first.
  std::vector<std::vector<double>> totals_of(f.symbols.size());
  // Equal close times count as in order. Only the helper of the chosen path is sized; the other
  // stays empty.
  const bool in_order = std::is_sorted(f.close_time.begin(), f.close_time.end());
  std::vector<std::int64_t> last_day(in_order ? f.symbols.size() : 0);
  std::vector<std::map<std::int64_t, double>> by_day(in_order ? 0 : f.symbols.size());
  for (std::size_t i = 0; i < n; ++i) {
    // A NaN or infinite profit would spoil its day's total. A day with no other trade gets no
    // entry, and a symbol with no other trade is left out of the result.
    if (!std::isfinite(f.profit_net[i])) continue;
    const std::uint32_t id = f.symbol[i];
    const std::int64_t day = epoch_day(f.close_time[i]);
    if (!in_order) {
      by_day[id][day] += f.profit_net[i];
      continue;
    }
    // The empty check is needed because `last_day` starts at 0, which is itself a real day (1
    // January 1970). Closes on days 10, 10 and 12 with 5, -2 and 4 give the totals 3 and 4; day 11
    // adds no zero.
    if (totals_of[id].empty() || last_day[id] != day) {
      totals_of[id].push_back(0.0);  // a day's total starts from +0, as in the map
      last_day[id] = day;
    }
    totals_of[id].back() += f.profit_net[i];
  }
  // Runs only for the unordered path, as `by_day` is empty otherwise. The map yields its days
  // ascending, so both paths leave lists in the same order.
  for (std::size_t id = 0; id < by_day.size(); ++id)
    for (const auto& [day, total] : by_day[id]) totals_of[id].push_back(total);
  std::vector<std::uint32_t> ids;
  for (std::uint32_t id = 0; id < totals_of.size(); ++id)
    if (!totals_of[id].empty()) ids.push_back(id);
  // Symbol ids need not follow the order of the texts, so the ids are sorted by the text each
  // stands for.
  std::sort(ids.begin(), ids.end(), [&](std::uint32_t a, std::uint32_t b) {
    return f.symbols.text(a) < f.symbols.text(b);
  });
  // `totals_of` ends with this function, so the lists move into `out` before the rows below refer
  // to them. Both loops walk `ids` in the same order, which is what pairs list k with its symbol.
  for (std::uint32_t id : ids) out.symbol_days.push_back(std::move(totals_of[id]));
  std::size_t k = 0;
  for (std::uint32_t id : ids) {
    out.daily_pnl_by_symbol.push_back({f.symbols.text(id), out.symbol_days[k++]});
  }
}

}  // namespace

StressRequest stress_scenarios_request(const AnalysisData& d, const nlohmann::json& caller,
                                       std::string_view method) {
  const store::TradeFrame& f = d.frame();
  const StressNeeds needs = stress_needs(method);
  StressRequest out;
  compute::stress_scenarios::Request& r = out.request;
  r.profit_net = f.profit_net;
  if (needs.symbol_days) {
    add_symbol_days(f, out);
    r.daily_pnl_by_symbol =
        std::span<const compute::stress_scenarios::SymbolDays>(out.daily_pnl_by_symbol);
  }
  if (needs.daily) {
    // The figures are kept in `out` because daily_pnl returns a result made for this call; a view
    // straight into that result would dangle after the statement.
    out.daily_pnl = daily_pnl(f).pnl;
    r.daily_pnl = std::span<const double>(out.daily_pnl);
  }
  if (needs.positions) {
    // The ids index the names in the next line, so both must come from the same frame.
    r.symbol_id = std::span<const std::uint32_t>(f.symbol);
    r.symbol_names = f.symbols.texts();
    r.lots = std::span<const double>(f.lots);
    if (!d.account_currency.empty() && d.account_currency != "USD") {
      out.lot_value = lot_values(f, d.account_currency);
      r.lot_value = std::span<const double>(out.lot_value);
    }
  }
  if (needs.commission) r.commission = std::span<const double>(f.commission);
  r.initial_balance = d.initial_balance;
  // A scenario that is not text is ignored and the request's default stays.
  if (const auto* s = caller_member(caller, "scenario"); s && s->is_string()) {
    r.scenario = s->get<std::string>();
  }
  return out;
}

DistributionPlusRequest distribution_plus_request(const AnalysisData& d) {
  const store::TradeFrame& f = d.frame();
  DistributionPlusRequest out;
  // Unlike the requests that view the holding seconds in the frame, this one keeps a column of its
  // own in `out`.
  out.durations = holding_seconds(f);
  // The frame keeps hours as small integers, while this request reads doubles, so they are
  // converted one by one.
  for (const std::int64_t h : open_hours(f)) out.open_hour.push_back(static_cast<double>(h));
  out.open_minute = open_minutes(f);
  out.r_multiples = known_r_multiples(f);
  out.sl_pips = stop_loss_pips(f);
  out.tp_pips = take_profit_pips(f);
  out.wait_hours = wait_hours(f);
  // From here on the vectors in `out` must not grow or be reassigned, as the spans below point
  // into their storage.
  compute::distribution_plus::Request& r = out.request;
  r.profit_net = f.profit_net;
  r.duration_sec = std::span<const double>(out.durations);
  r.lots = std::span<const double>(f.lots);
  r.open_hour = std::span<const double>(out.open_hour);
  r.open_minute = std::span<const double>(out.open_minute);
  r.r_multiple = std::span<const double>(out.r_multiples);
  r.sl_pips = std::span<const double>(out.sl_pips);
  r.tp_pips = std::span<const double>(out.tp_pips);
  r.wait_hours = std::span<const double>(out.wait_hours);
  return out;
}

RobustnessRequest robustness_request(const AnalysisData& d) {
  const store::TradeFrame& f = d.frame();
  RobustnessRequest out;
  PipValues pip = pip_values_per_lot(f);
  // Only this member is moved out; the source and the derived symbols are still intact when they
  // are read further down.
  out.pip_values = std::move(pip.per_lot);
  // Widens the hours to the 64-bit integers the request reads. The two calls give iterators of one
  // range only because open_hours returns the column kept with the frame, not a new one each time.
  out.open_hours.assign(open_hours(f).begin(), open_hours(f).end());
  compute::robustness::SuiteRequest& r = out.request;
  r.profit_net = f.profit_net;
  r.initial_balance = d.initial_balance;
  r.lots = std::span<const double>(f.lots);
  r.commission = std::span<const double>(f.commission);
  r.pip_value_per_lot = std::span<const double>(out.pip_values);
  r.pip_value_source = std::move(pip.source);
  r.pip_value_derived_symbols = pip.derived_symbols;
  r.open_time_hour = std::span<const std::int64_t>(out.open_hours);
  return out;
}

WalkForwardRequest walk_forward_request(const AnalysisData& d) {
  WalkForwardRequest out;
  // The core writes the few segment bounds it reports from the frame's own close times.
  out.request.profit_net = d.frame().profit_net;
  out.request.close_time_unix = std::span<const std::int64_t>(d.frame().close_time);
  out.request.initial_balance = d.initial_balance;
  return out;
}

ExcursionRequest excursion_request(const AnalysisData& d) {
  ExcursionRequest out;
  // Assigns just the columns part of `out`, leaving `request` alone. It comes first because the
  // views in the next line point into those columns.
  static_cast<ExcursionSeries&>(out) = excursion_series(d);
  out.request = {.mfe_pips = out.mfe, .mae_pips = out.mae, .pips = out.pips, .sl_pips = out.sl};
  return out;
}

// No columns are made here or in degradation_request, so both return the core's plain request,
// valid as long as the frame.
compute::strategy_meta::PboRequest pbo_request(const AnalysisData& d) {
  return {.profit_net = d.frame().profit_net};
}

compute::strategy_degradation::Request degradation_request(const AnalysisData& d) {
  return {.profit_net = d.frame().profit_net, .initial_balance = d.initial_balance};
}

namespace {

// Each trade's 1-based place among the trades opened on its UTC day, counted in trade order.
std::vector<std::int64_t> places_within_day(const store::TradeFrame& f) {
  const std::size_t n = f.size();
  std::vector<std::int64_t> out(n);
  // The days opened on lie close together: counted in a list over their span, unless a stray
  // date stretches it far beyond the number of trades.
  std::int64_t first_day = 0, last_day = -1;
  // On an empty frame minmax_element returns the end iterator, which must not be read.
  if (n > 0) {
    const auto [lo, hi] = std::minmax_element(f.open_time.begin(), f.open_time.end());
    first_day = epoch_day(*lo);
    last_day = epoch_day(*hi);
  }
  // The list is used while the span stays in proportion to the trades: 100 trades allow a span
  // below 4 x 100 + 1024 = 1424 days. One stray date decades away goes to the map instead of a
  // long, nearly empty list.
  if (n > 0 && static_cast<std::uint64_t>(last_day - first_day) < 4 * std::uint64_t{n} + 1024) {
    // One more than the difference, as both end days count: days 5 to 7 need 3 slots.
    std::vector<std::int64_t> opened_on(static_cast<std::size_t>(last_day - first_day) + 1, 0);
    // Runs in one pass from the first row, since each place depends on the rows before it. Opens
    // on days 5, 5, 6, 5 give 1, 2, 1, 3. The place follows the row order, not the time of the
    // open.
    for (std::size_t i = 0; i < n; ++i)
      out[i] = ++opened_on[static_cast<std::size_t>(epoch_day(f.open_time[i]) - first_day)];
  } else {
    // Gives the same places as the list: a day not seen before starts at 0 and is raised to 1.
    std::unordered_map<std::int64_t, std::int64_t> opened_on;
    for (std::size_t i = 0; i < n; ++i) out[i] = ++opened_on[epoch_day(f.open_time[i])];
  }
  return out;
}

double daily_count_pnl_corr(const store::TradeFrame& f) {
  const DailyPnl daily = daily_pnl(f);
  std::vector<double> counts, profits;
  for (std::size_t k = 0; k < daily.days.size(); ++k) {
    // The daily figures hold every calendar day between the first and last close. Days without a
    // close would add pairs of 0 and 0 and shift the correlation.
    if (daily.trades[k] == 0) continue;
    counts.push_back(daily.trades[k]);
    profits.push_back(daily.pnl[k]);
  }
  const double r = compute::stats::pearson(counts, profits);
  // Pearson's r is undefined with too few days or when a side does not vary, such as one close on
  // each day; that is reported as 0, not NaN.
  return std::isfinite(r) ? r : 0.0;
}

}  // namespace

// A column not asked for stays an empty vector, so whoever reads the result has to go by the same
// `needs`.
BehaviourColumns behaviour_columns(const AnalysisData& d, BehaviourNeeds needs) {
  const store::TradeFrame& f = d.frame();
  const std::size_t n = f.size();
  BehaviourColumns c;
  if (needs.durations) c.duration_sec = holding_seconds(f);
  if (needs.gaps) {
    c.gap_minutes.resize(n);
    // Each row reads the close before it from the frame, not from the output, so a range may start
    // anywhere. Opening at 10:30 after a close at 10:00 gives 30; opening at 09:45, while that
    // trade still ran, gives -15. The first trade has none before it and gets 0.
    fill_rows(n, [&](std::size_t begin, std::size_t end) {
      for (std::size_t i = begin; i < end; ++i)
        c.gap_minutes[i] =
            i == 0 ? 0.0 : static_cast<double>(f.open_time[i] - f.close_time[i - 1]) / 60.0;
    });
  }
  if (needs.hours) {
    const std::vector<std::int8_t>& hours = open_hours(f);
    c.open_hour.assign(hours.begin(), hours.end());
  }
  if (needs.calendar) {
    const std::vector<std::int8_t>& weekdays = open_weekdays(f);
    c.open_weekday.assign(weekdays.begin(), weekdays.end());
    c.open_dom.resize(n);
    fill_rows(n, [&](std::size_t begin, std::size_t end) {
      for (std::size_t i = begin; i < end; ++i)
        c.open_dom[i] = civil_from_days(epoch_day(f.open_time[i])).day;
    });
    // This and the correlation below each need the frame as a whole, so they are not split into
    // row ranges.
    c.intraday_idx = places_within_day(f);
    c.daily_count_pnl_corr = daily_count_pnl_corr(f);
  }
  if (needs.symbols) {
    c.symbol.resize(n);
    fill_rows(n, [&](std::size_t begin, std::size_t end) {
      for (std::size_t i = begin; i < end; ++i) c.symbol[i] = f.symbol_of(i);
    });
  }
  return c;
}

namespace {

// The columns both behaviour requests read, of those made; the holding times are the frame's.
template <class Owned>
Owned behaviour_request(const AnalysisData& d, BehaviourNeeds needs) {
  const store::TradeFrame& f = d.frame();
  // `needs` is a copy, so the caller's own stays as it was. The holding seconds are viewed in the
  // frame below, and making them here would only duplicate the column.
  needs.durations = false;
  Owned out;
  // Fills the columns part of `out` before any view into it is taken.
  static_cast<BehaviourColumns&>(out) = behaviour_columns(d, needs);
  auto& r = out.request;
  r.profit_net = f.profit_net;
  r.lots = std::span<const double>(f.lots);
  r.duration_sec = std::span<const double>(holding_seconds(f));
  // Set only when the column was made; otherwise the request's field stays absent instead of
  // becoming a column of no rows.
  if (needs.gaps) r.gap_minutes = std::span<const double>(out.gap_minutes);
  if (needs.hours) r.open_hour = std::span<const std::int64_t>(out.open_hour);
  return out;
}

// The behaviour columns a "coach.*" method (by the core's name) reads besides the profits, lots
// and holding times.
BehaviourNeeds coach_needs(std::string_view method) {
  // Spells out the three choices that differ between coach methods; the calendar is off for all of
  // them, as coach_request hands none of it over.
  const auto only = [](bool gaps, bool hours, bool symbols) {
    return BehaviourNeeds{
        .durations = false, .gaps = gaps, .hours = hours, .calendar = false, .symbols = symbols};
  };
  if (method == "coach.optimal_sl" || method == "coach.optimal_tp" || method == "coach.sl_curve" ||
      method == "coach.optimal_holding")
    return only(false, false, false);
  if (method == "coach.symbol_blacklist") return only(false, false, true);
  if (method == "coach.session_blacklist") return only(false, true, false);
  if (method == "coach.entry_cooldown") return only(true, false, false);
  // A name not listed above gets all three, so an unknown method costs extra work but does not
  // lack a column.
  return only(true, true, true);
}

}  // namespace

PsychologyRequest psychology_request(const AnalysisData& d) {
  // Only the symbols are switched off, so the calendar columns viewed below are sure to have been
  // made.
  auto out = behaviour_request<PsychologyRequest>(d, {.symbols = false});
  compute::psychology::Request& r = out.request;
  r.open_weekday = std::span<const std::int64_t>(out.open_weekday);
  r.open_dom = std::span<const std::int64_t>(out.open_dom);
  r.intraday_idx = std::span<const std::int64_t>(out.intraday_idx);
  r.daily_count_pnl_corr = out.daily_count_pnl_corr;
  return out;
}

CoachRequest coach_request(const AnalysisData& d, std::string_view method) {
  const BehaviourNeeds needs = coach_needs(method);
  auto out = behaviour_request<CoachRequest>(d, needs);
  // behaviour_request makes the symbols but does not hand them over, so that is done here, under
  // the same `needs` that decided whether they were made.
  if (needs.symbols) out.request.symbol = std::span<const std::string_view>(out.symbol);
  return out;
}

}  // namespace kovra::engine::analysis
