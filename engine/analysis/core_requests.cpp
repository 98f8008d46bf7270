#include "analysis/core_requests.hpp"

#include <cmath>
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

// The JSON road writes a figure that is not finite as null, which the core reads as NaN.
double figure_or_nan(double v) {
  return std::isfinite(v) ? v : std::numeric_limits<double>::quiet_NaN();
}

}  // namespace

compute::basic::Request basic_request(const AnalysisData& d) {
  using compute::basic::MetricsEvent;
  const store::TradeFrame& f = d.frame();
  const std::size_t n = f.size();
  const bool with_events = sends_events(d);
  compute::basic::Request r;
  r.initial_balance = d.initial_balance;
  r.profits = f.profit_net;
  auto& durations = r.duration_secs.emplace(n);
  auto& r_multiples = r.r_multiples.emplace(n);
  auto& close_times = r.close_times.emplace(n);
  auto& open_times = r.open_times.emplace(n);
  std::vector<MetricsEvent> trade_events(with_events ? n : 0);
  fill_rows(n, [&](std::size_t begin, std::size_t end) {
    for (std::size_t i = begin; i < end; ++i) {
      durations[i] = static_cast<double>(f.close_time[i] - f.open_time[i]);
      r_multiples[i] = figure_or_nan(r_multiple(f, i));
      close_times[i] = format_utc(f.close_time[i]);
      open_times[i] = format_utc(f.open_time[i]);
      if (with_events) {
        trade_events[i] = MetricsEvent{close_times[i], "trade", std::string(f.ticket(i)),
                                       f.account_of(i), f.profit_net[i]};
      }
    }
  });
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
  const store::TradeFrame& f = d.frame();
  const std::size_t n = f.size();
  compute::sessions::Request r;
  r.profit_net = f.profit_net;
  r.weekday.resize(n);
  r.hour.resize(n);
  auto& sessions = r.entry_session.emplace(n);
  fill_rows(n, [&](std::size_t begin, std::size_t end) {
    for (std::size_t i = begin; i < end; ++i) {
      const std::int64_t t = f.open_time[i];
      r.weekday[i] = weekday_monday0(t);
      r.hour[i] = hour_of_day(t);
      sessions[i] = market_session(t);
    }
  });
  return r;
}

compute::monthly::Request monthly_request(const AnalysisData& d) {
  const store::TradeFrame& f = d.frame();
  const std::size_t n = f.size();
  compute::monthly::Request r;
  r.initial_balance = d.initial_balance;
  r.profit_net = f.profit_net;
  r.year.resize(n);
  r.month.resize(n);
  r.month_period.resize(n);
  r.week_period.resize(n);
  fill_rows(n, [&](std::size_t begin, std::size_t end) {
    PeriodLabels labels;
    for (std::size_t i = begin; i < end; ++i) {
      const auto& l = labels.of(f.close_time[i]);
      r.year[i] = l.year;
      r.month[i] = l.month;
      r.month_period[i] = l.month_period;
      r.week_period[i] = l.week_period;
    }
  });
  return r;
}

}  // namespace kovra::engine::analysis
