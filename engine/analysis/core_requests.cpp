#include "analysis/core_requests.hpp"

#include <cmath>
#include <future>
#include <limits>
#include <type_traits>

#include "analysis/core_series.hpp"
#include "analysis/instrument.hpp"
#include "analysis/trade_series.hpp"
#include "common/time_text.hpp"

namespace kovra::engine::analysis {

namespace {

template <typename F>
auto per_trade(const AnalysisData& d, F&& f) {
  std::vector<std::decay_t<std::invoke_result_t<F&, const store::TradeRecord&>>> out;
  out.reserve(d.trades().size());
  for (const auto& t : d.trades()) out.push_back(f(t));
  return out;
}

std::vector<double> profit_series(const AnalysisData& d) {
  return per_trade(d, [](const store::TradeRecord& t) { return t.profit_net; });
}

// The JSON road writes a figure that is not finite as null, which the core reads as NaN.
double figure_or_nan(double v) {
  return std::isfinite(v) ? v : std::numeric_limits<double>::quiet_NaN();
}

}  // namespace

compute::basic::Request basic_request(const AnalysisData& d) {
  using compute::basic::MetricsEvent;
  // The series are independent; on a large selection they are built side by side.
  const auto policy = d.trades().size() > 20000 ? std::launch::async : std::launch::deferred;
  auto open_times = std::async(
      policy, [&d] { return per_trade(d, [](const auto& t) { return format_utc(t.open_time); }); });
  const bool with_events = sends_events(d);
  auto events = std::async(policy, [&d, with_events] {
    std::vector<MetricsEvent> out;
    if (!with_events) return out;
    out.reserve(d.trades().size());
    for (const auto& t : d.trades()) {
      out.push_back(
          MetricsEvent{format_utc(t.close_time), "trade", t.ticket, t.account_id, t.profit_net});
    }
    return out;
  });
  compute::basic::Request r;
  r.initial_balance = d.initial_balance;
  r.profits = profit_series(d);
  r.duration_secs =
      per_trade(d, [](const auto& t) { return static_cast<double>(t.close_time - t.open_time); });
  r.r_multiples = per_trade(d, [](const auto& t) { return figure_or_nan(r_multiple(t)); });
  r.close_times = per_trade(d, [](const auto& t) { return format_utc(t.close_time); });
  r.open_times = open_times.get();
  std::vector<MetricsEvent> trade_events = events.get();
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
  compute::sessions::Request r;
  r.profit_net = profit_series(d);
  r.weekday = per_trade(
      d, [](const auto& t) { return static_cast<std::int64_t>(weekday_monday0(t.open_time)); });
  r.hour = per_trade(
      d, [](const auto& t) { return static_cast<std::int64_t>(hour_of_day(t.open_time)); });
  r.entry_session = per_trade(d, [](const auto& t) { return market_session(t.open_time); });
  return r;
}

compute::monthly::Request monthly_request(const AnalysisData& d) {
  compute::monthly::Request r;
  r.initial_balance = d.initial_balance;
  r.profit_net = profit_series(d);
  const std::size_t n = d.trades().size();
  r.year.reserve(n);
  r.month.reserve(n);
  r.month_period.reserve(n);
  r.week_period.reserve(n);
  PeriodLabels labels;
  for (const auto& t : d.trades()) {
    const auto& l = labels.of(t.close_time);
    r.year.push_back(l.year);
    r.month.push_back(l.month);
    r.month_period.push_back(l.month_period);
    r.week_period.push_back(l.week_period);
  }
  return r;
}

}  // namespace kovra::engine::analysis
