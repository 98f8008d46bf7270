// What the compute-core inputs of the JSON parameters and of the typed requests share, so that both
// roads carry the very same values.
#include "core_bridge/core_series.hpp"

#include <cmath>
#include <cstdio>

#include "common/json_number.hpp"
#include "common/time_text.hpp"
#include "frame/instrument.hpp"
#include "frame/trade_series.hpp"

namespace kovra::engine::analysis {

using Json = nlohmann::json;

namespace {

// Turns a loaded selection into parts of a core request: whether events are sent, one list of
// figures, the report summaries and period labels. The three functions over AnalysisData do not
// depend on one another, so their order is free. PeriodLabels keeps the last day's labels between
// calls, so one object suits one pass in one thread.
constexpr std::size_t kMaxEvents = 250000;

std::string month_label(const CivilDate& c) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%04d-%02u", c.year, c.month);
  return buf;
}

std::string week_label(std::int64_t unix_seconds) {
  const std::int64_t day = epoch_day(unix_seconds);
  // weekday_monday0 counts Monday as 0, so the subtraction lands on the week's Monday: day 20000,
  // a Friday (4), gives 19996, and the label ends six days later on Sunday 20002.
  const std::int64_t monday = day - weekday_monday0(unix_seconds);
  return format_utc(monday * 86400).substr(0, 10) + "/" +
         format_utc((monday + 6) * 86400).substr(0, 10);
}

}  // namespace

bool sends_events(const AnalysisData& d) {
  return d.frame().size() + d.cash_flows.size() <= kMaxEvents;
}

std::vector<double> distribution_values(const AnalysisData& d, std::string_view by) {
  const store::TradeFrame& f = d.frame();
  const PipSizes pip_sizes(f);
  std::vector<double> out;
  out.reserve(f.size());
  for (std::size_t i = 0; i < f.size(); ++i) {
    // Net profit is the figure for "profit" and also for any `by` not matched below.
    double v = f.profit_net[i];
    if (by == "pips") v = trade_pips(f, i, pip_sizes);
    if (by == "r_multiple") v = r_multiple(f, i);
    if (by == "duration_h") v = static_cast<double>(f.close_time[i] - f.open_time[i]) / 3600.0;
    // Dropping a row shifts the later ones, so positions in the result are not frame rows.
    if (std::isfinite(v)) out.push_back(v);
  }
  return out;
}

Json report_summaries(const AnalysisData& d) {
  Json out = Json::array();
  if (d.reports.empty() || d.reports.size() > 3) return out;
  for (const auto& r : d.reports) {
    Json s = {{"report_type", r.report_type}, {"report_label", r.report_label}};
    Json drawdown = Json::object();
    if (r.max_drawdown) drawdown["max_drawdown_abs"] = json_number(*r.max_drawdown);
    if (r.max_drawdown_pct) drawdown["max_drawdown_pct"] = json_number(*r.max_drawdown_pct);
    if (!drawdown.empty()) s["report_drawdown"] = drawdown;
    if (r.initial_deposit) s["initial_balance"] = json_number(*r.initial_deposit);
    Json metrics = Json::object();
    if (r.sharpe_ratio) metrics["sharpe_ratio"] = json_number(*r.sharpe_ratio);
    if (r.initial_deposit && r.net_profit) {
      // Needs both figures: a deposit of 10000 with a net profit of -250 gives 9750.
      metrics["balance"] = json_number(*r.initial_deposit + *r.net_profit);
    }
    // Written even when empty, unlike the drawdown object above.
    s["report_metrics"] = metrics;
    out.push_back(std::move(s));
  }
  return out;
}

const PeriodLabels::Labels& PeriodLabels::of(std::int64_t unix_seconds) {
  const std::int64_t day = epoch_day(unix_seconds);
  // known_ is needed because day_ starts at 0, which is itself a real day.
  if (known_ && day == day_) return labels_;
  const CivilDate c = civil_from_days(day);
  labels_ = Labels{c.year, c.month, month_label(c), week_label(unix_seconds)};
  day_ = day;
  known_ = true;
  // The reference is to the member, so a later call for another day overwrites what the caller
  // sees.
  return labels_;
}

}  // namespace kovra::engine::analysis
