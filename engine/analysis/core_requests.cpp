#include "analysis/core_requests.hpp"

#include <cmath>
#include <future>
#include <kovra/parallel.hpp>
#include <limits>
#include <type_traits>

#include "analysis/core_series.hpp"
#include "analysis/instrument.hpp"
#include "analysis/trade_series.hpp"
#include "common/time_text.hpp"

namespace kovra::engine::analysis {

namespace {

// Calls fill(begin, end) over slices of the rows [0, n): each row is written on its own, so on a
// large selection the slices are filled side by side.
template <class Fill>
void fill_rows(std::size_t n, Fill&& fill) {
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

template <typename F>
auto per_trade(const AnalysisData& d, F&& f) {
  std::vector<std::decay_t<std::invoke_result_t<F&, const store::TradeRecord&>>> out;
  out.reserve(d.trades().size());
  for (const auto& t : d.trades()) out.push_back(f(t));
  return out;
}

// The JSON road writes a figure that is not finite as null, which the core reads as NaN.
double figure_or_nan(double v) {
  return std::isfinite(v) ? v : std::numeric_limits<double>::quiet_NaN();
}

}  // namespace

compute::basic::Request basic_request(const AnalysisData& d) {
  using compute::basic::MetricsEvent;
  // The series are built side by side, each list on its own so that its texts lie together for
  // the passes the core makes over them.
  const auto policy = d.trades().size() > 20000 ? std::launch::async : std::launch::deferred;
  auto open_times = std::async(
      policy, [&d] { return per_trade(d, [](const auto& t) { return format_utc(t.open_time); }); });
  auto close_times = std::async(policy, [&d] {
    return per_trade(d, [](const auto& t) { return format_utc(t.close_time); });
  });
  // The events are the costliest list: its two halves are filled side by side.
  const bool with_events = sends_events(d);
  std::vector<MetricsEvent> trade_events(with_events ? d.trades().size() : 0);
  const auto fill_events = [&d, &trade_events](std::size_t begin, std::size_t end) {
    for (std::size_t i = begin; i < end; ++i) {
      const store::TradeRecord& t = d.trades()[i];
      trade_events[i] =
          MetricsEvent{format_utc(t.close_time), "trade", t.ticket, t.account_id, t.profit_net};
    }
  };
  const std::size_t half = trade_events.size() / 2;
  auto first_events = std::async(policy, [&] { fill_events(0, half); });
  auto last_events = std::async(policy, [&] { fill_events(half, trade_events.size()); });
  compute::basic::Request r;
  r.initial_balance = d.initial_balance;
  r.profits = per_trade(d, [](const auto& t) { return t.profit_net; });
  r.duration_secs =
      per_trade(d, [](const auto& t) { return static_cast<double>(t.close_time - t.open_time); });
  r.r_multiples = per_trade(d, [](const auto& t) { return figure_or_nan(r_multiple(t)); });
  r.close_times = close_times.get();
  r.open_times = open_times.get();
  first_events.get();
  last_events.get();
  if (with_events) {
    r.trade_events = std::move(trade_events);
    if (!d.cash_flows.empty()) {
      std::vector<MetricsEvent> flows;
      flows.reserve(d.cash_flows.size());
      for (const auto& c : d.cash_flows) {
        flows.push_back(MetricsEvent{format_utc(c.time), "cash_flow", "", "", c.amount});
      }
      r.cash_flow_events = std::move(flows);
    }
  }
  if (nlohmann::json reports = report_summaries(d); !reports.empty()) {
    r.report_summaries = std::move(reports);
  }
  return r;
}

compute::sessions::Request sessions_request(const AnalysisData& d) {
  const auto& trades = d.trades();
  const std::size_t n = trades.size();
  compute::sessions::Request r;
  r.profit_net.resize(n);
  r.weekday.resize(n);
  r.hour.resize(n);
  auto& sessions = r.entry_session.emplace(n);
  fill_rows(n, [&](std::size_t begin, std::size_t end) {
    for (std::size_t i = begin; i < end; ++i) {
      const store::TradeRecord& t = trades[i];
      r.profit_net[i] = t.profit_net;
      r.weekday[i] = weekday_monday0(t.open_time);
      r.hour[i] = hour_of_day(t.open_time);
      sessions[i] = market_session(t.open_time);
    }
  });
  return r;
}

compute::monthly::Request monthly_request(const AnalysisData& d) {
  const auto& trades = d.trades();
  const std::size_t n = trades.size();
  compute::monthly::Request r;
  r.initial_balance = d.initial_balance;
  r.profit_net.resize(n);
  r.year.resize(n);
  r.month.resize(n);
  r.month_period.resize(n);
  r.week_period.resize(n);
  fill_rows(n, [&](std::size_t begin, std::size_t end) {
    PeriodLabels labels;
    for (std::size_t i = begin; i < end; ++i) {
      const store::TradeRecord& t = trades[i];
      const auto& l = labels.of(t.close_time);
      r.profit_net[i] = t.profit_net;
      r.year[i] = l.year;
      r.month[i] = l.month;
      r.month_period[i] = l.month_period;
      r.week_period[i] = l.week_period;
    }
  });
  return r;
}

}  // namespace kovra::engine::analysis
