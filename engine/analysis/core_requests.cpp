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

compute::basic::Columns basic_request(const AnalysisData& d) {
  compute::basic::Columns r;
  r.initial_balance = d.initial_balance;
  r.profits = per_trade(d, [](const auto& t) { return t.profit_net; });
  r.close_times = per_trade(d, [](const auto& t) { return t.close_time; });
  r.open_times = per_trade(d, [](const auto& t) { return t.open_time; });
  r.duration_secs =
      per_trade(d, [](const auto& t) { return static_cast<double>(t.close_time - t.open_time); });
  r.r_multiples = per_trade(d, [](const auto& t) { return figure_or_nan(r_multiple(t)); });
  if (sends_events(d)) {
    compute::basic::EventLists& trades = r.trade_events.emplace();
    trades.time = *r.close_times;
    trades.amount = r.profits;
    trades.ticket = per_trade(d, [](const auto& t) { return t.ticket; });
    trades.account_id = per_trade(d, [](const auto& t) { return t.account_id; });
    if (!d.cash_flows.empty()) {
      compute::basic::EventLists& flows = r.cash_flow_events.emplace();
      for (const auto& c : d.cash_flows) {
        flows.time.push_back(c.time);
        flows.amount.push_back(c.amount);
      }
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
