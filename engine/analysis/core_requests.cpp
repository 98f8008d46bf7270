/*
 * Builds the typed requests of the core methods from the trade frame. A builder typically fills a
 * holder, out, with the columns that have to be derived, then gives the request inside it spans
 * over these and over columns of the frame. The holder therefore owns derived data that the
 * request views, and the frame in AnalysisData must outlive both. Spans are taken once a column is
 * complete, since a growing vector may move its data.
 */
#include "analysis/core_requests.hpp"

#include <cmath>
#include <kovra/parallel.hpp>
#include <limits>
#include <span>
#include <type_traits>

#include "analysis/core_series.hpp"
#include "analysis/core_trade_columns.hpp"
#include "analysis/instrument.hpp"
#include "analysis/trade_series.hpp"
#include "common/time_text.hpp"

namespace kovra::engine::analysis {

namespace {

// Calls fill(begin, end) over slices of the rows [0, n): each row is written on its own, so on a
// large selection the slices are filled side by side.
template <class Fill>
void fill_rows(std::size_t n, Fill&& fill) {
  // Up to 16384 rows are filled in one call on this thread, n = 0 included. Beyond that a range is
  // split until its parts have at most 8192 rows or the scheduler stops sooner. parallel_for
  // returns after the last slice, so what fill captures by reference stays alive.
  constexpr std::size_t kSliceRows = 8192;
  if (n <= 2 * kSliceRows) {
    fill(std::size_t{0}, n);
    return;
  }
  compute::compute_pool().execute([&] {
    tbb::parallel_for(tbb::blocked_range<std::size_t>(0, n, kSliceRows),
                      [&](const tbb::blocked_range<std::size_t>& r) { fill(r.begin(), r.end()); });
  });
}

// The JSON road writes a figure that is not finite as null, which the core reads as NaN.
double figure_or_nan(double v) {
  // Infinity becomes NaN too, so that both roads hand the core the same figure.
  return std::isfinite(v) ? v : std::numeric_limits<double>::quiet_NaN();
}

}  // namespace

BasicRequest basic_request(const AnalysisData& d) {
  const store::TradeFrame& f = d.frame();
  const std::size_t n = f.size();
  const bool with_events = sends_events(d);
  BasicRequest out;
  // Sized up front so that slices can write to their own indexes at the same time; appending from
  // several threads would be a data race.
  out.durations.resize(n);
  out.r_multiples.resize(n);
  if (with_events) {
    out.tickets.resize(n);
    out.accounts.resize(n);
  }
  fill_rows(n, [&](std::size_t begin, std::size_t end) {
    for (std::size_t i = begin; i < end; ++i) {
      out.durations[i] = static_cast<double>(f.close_time[i] - f.open_time[i]);
      out.r_multiples[i] = figure_or_nan(r_multiple(f, i));
      if (with_events) {
        out.tickets[i] = f.ticket(i);
        out.accounts[i] = f.account_of(i);
      }
    }
  });
  compute::basic::Request& r = out.request;
  r.initial_balance = d.initial_balance;
  r.profits = f.profit_net;
  r.close_times = std::span<const std::int64_t>(f.close_time);
  r.open_times = std::span<const std::int64_t>(f.open_time);
  r.duration_secs = std::span<const double>(out.durations);
  r.r_multiples = std::span<const double>(out.r_multiples);
  if (with_events) {
    r.trade_events =
        compute::basic::EventColumns{f.close_time, f.profit_net, out.tickets, out.accounts};
    if (!d.cash_flows.empty()) {
      // Both flow lists are finished before the event columns are made from them, as appending
      // could move their storage. The two empty braces stand for tickets and accounts, which are
      // not given for cash flows.
      for (const auto& c : d.cash_flows) {
        out.flow_times.push_back(c.time);
        out.flow_amounts.push_back(c.amount);
      }
      r.cash_flow_events = compute::basic::EventColumns{out.flow_times, out.flow_amounts, {}, {}};
    }
  }
  if (nlohmann::json reports = report_summaries(d); !reports.empty()) {
    r.report_summaries = std::move(reports);
  }
  return out;
}

SessionsRequest sessions_request(const AnalysisData& d) {
  const store::TradeFrame& f = d.frame();
  const std::size_t n = f.size();
  SessionsRequest out;
  out.weekday.resize(n);
  out.hour.resize(n);
  out.entry_session.resize(n);
  fill_rows(n, [&](std::size_t begin, std::size_t end) {
    for (std::size_t i = begin; i < end; ++i) {
      const std::int64_t t = f.open_time[i];
      out.weekday[i] = weekday_monday0(t);
      out.hour[i] = hour_of_day(t);
      // The session name is turned into its enum value here, so the typed request carries no text
      // for it.
      out.entry_session[i] = compute::sessions::session_of(market_session(t));
    }
  });
  compute::sessions::Request& r = out.request;
  r.profit_net = f.profit_net;
  r.weekday = out.weekday;
  r.hour = out.hour;
  r.entry_session = std::span<const compute::sessions::Session>(out.entry_session);
  return out;
}

MonthlyRequest monthly_request(const AnalysisData& d) {
  const store::TradeFrame& f = d.frame();
  const std::size_t n = f.size();
  MonthlyRequest out;
  out.year.resize(n);
  out.month.resize(n);
  fill_rows(n, [&](std::size_t begin, std::size_t end) {
    for (std::size_t i = begin; i < end; ++i) {
      // The month is that of the close: 86400 seconds is day 1, 2 January 1970, giving year 1970
      // and month 1.
      const CivilDate c = civil_from_days(epoch_day(f.close_time[i]));
      out.year[i] = c.year;
      out.month[i] = c.month;
    }
  });
  compute::monthly::Request& r = out.request;
  r.initial_balance = d.initial_balance;
  r.profit_net = f.profit_net;
  r.year = out.year;
  r.month = out.month;
  return out;
}

DistributionRequest distribution_request(const AnalysisData& d, const std::string& by,
                                         std::int64_t bins) {
  DistributionRequest out;
  // The values are stored in the holder first and handed to the request from there, so they live
  // as long as the holder does.
  out.values = distribution_values(d, by);
  out.request.values = out.values;
  out.request.by = by;
  out.request.bins = bins;
  return out;
}

RiskRequest risk_request(const AnalysisData& d) {
  const store::TradeFrame& f = d.frame();
  const std::size_t n = f.size();
  RiskRequest out;
  out.r_multiples.resize(n);
  out.close_ns.resize(n);
  fill_rows(n, [&](std::size_t begin, std::size_t end) {
    for (std::size_t i = begin; i < end; ++i) {
      out.r_multiples[i] = figure_or_nan(r_multiple(f, i));
      // Seconds to nanoseconds, the same figure as the JSON series sends as close_ns.
      out.close_ns[i] = f.close_time[i] * 1000000000LL;
    }
  });
  out.daily_returns = daily_returns(daily_pnl(f), d.initial_balance);
  compute::risk_metrics::Request& r = out.request;
  r.profit_net = f.profit_net;
  r.initial_balance = d.initial_balance;
  r.r_multiple = std::span<const double>(out.r_multiples);
  r.close_ns = std::span<const std::int64_t>(out.close_ns);
  r.daily_returns = out.daily_returns;
  r.elapsed_years = elapsed_years(f);
  return out;
}

DistributionPlusRequest distribution_plus_request(const AnalysisData& d) {
  const store::TradeFrame& f = d.frame();
  DistributionPlusRequest out;
  out.durations = holding_seconds(f);
  // open_hours gives integers, but the request takes doubles here, so the hours are converted one
  // by one.
  for (const std::int64_t h : open_hours(f)) out.open_hour.push_back(static_cast<double>(h));
  out.open_minute = open_minutes(f);
  out.r_multiples = known_r_multiples(f);
  out.sl_pips = stop_loss_pips(f);
  out.tp_pips = take_profit_pips(f);
  out.wait_hours = wait_hours(f);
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
  // The values move into the holder before a span is taken over them; source and derived_symbols
  // are separate members of pip and remain usable after this move.
  out.pip_values = std::move(pip.per_lot);
  out.open_hours = open_hours(f);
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
  // The texts are made for this call, so the holder keeps them for the span to point to.
  out.close_times = close_time_texts(d.frame());
  out.request.profit_net = d.frame().profit_net;
  out.request.close_time_iso = std::span<const std::string>(out.close_times);
  out.request.initial_balance = d.initial_balance;
  return out;
}

// No column has to be derived, so there is no holder; the request is built straight from the frame
// and its other fields keep their defaults.
compute::strategy_meta::PboRequest pbo_request(const AnalysisData& d) {
  return {.profit_net = d.frame().profit_net};
}

// Needs the starting balance besides the profits, again without a holder.
compute::strategy_degradation::Request degradation_request(const AnalysisData& d) {
  return {.profit_net = d.frame().profit_net, .initial_balance = d.initial_balance};
}

}  // namespace kovra::engine::analysis
