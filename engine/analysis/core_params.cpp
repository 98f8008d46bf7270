#include "analysis/core_params.hpp"

#include <array>
#include <future>

#include "analysis/core_series.hpp"
#include "analysis/excursions.hpp"
#include "analysis/instrument.hpp"
#include "analysis/trade_series.hpp"
#include "common/json_number.hpp"
#include "common/time_text.hpp"

namespace kovra::engine::analysis {

using Json = nlohmann::json;

namespace {

// Engine methods whose computation the core holds, and the core method that does it.
constexpr std::array<std::pair<std::string_view, std::string_view>, 15> kEngineToCore = {{
    {"metrics.basic", "basic.compute_metrics"},
    {"metrics.distribution", "distribution.compute"},
    {"metrics.sessions", "sessions.compute"},
    {"metrics.monthly_returns", "monthly_returns.compute"},
    {"advanced.risk_metrics", "risk_metrics.compute"},
    {"advanced.mfe_mae", "mfe_mae.full"},
    {"strategy.rolling_win_rate", "rolling.compute"},
    {"strategy.monthly_autocorrelation", "monthly_autocorr.compute"},
    {"strategy.frequency_trend", "frequency_trend.compute"},
    {"strategy.monthly_full", "monthly_full.compute"},
    {"strategy.drawdown_behavior", "drawdown_behavior.compute"},
    {"strategy.compounding", "compounding.compute"},
    {"ps.simulate", "position_sizing.simulate"},
    {"ps.compare_all", "position_sizing.compare_all"},
    {"ps.risk_of_ruin", "risk_of_ruin.compute_ror_full"},
}};

bool starts_with(std::string_view s, std::string_view p) { return s.substr(0, p.size()) == p; }

template <typename F>
Json per_trade(const AnalysisData& d, F&& f) {
  Json::array_t out;
  out.reserve(d.trades().size());
  for (const auto& t : d.trades()) out.emplace_back(f(t));
  return Json(std::move(out));
}

Json profit_series(const AnalysisData& d) {
  return per_trade(d, [](const store::TradeRecord& t) { return t.profit_net; });
}

void add_basic_series(Json& p, const AnalysisData& d) {
  // The series are independent; on a large selection they are built side by side.
  const auto policy = d.trades().size() > 20000 ? std::launch::async : std::launch::deferred;
  auto open_times = std::async(
      policy, [&d] { return per_trade(d, [](const auto& t) { return format_utc(t.open_time); }); });
  auto numeric = std::async(policy, [&d] {
    return std::array<Json, 3>{
        profit_series(d),
        per_trade(d, [](const auto& t) { return static_cast<double>(t.close_time - t.open_time); }),
        per_trade(d, [](const auto& t) { return json_number(r_multiple(t)); })};
  });
  // The events write their own close times so that they need not wait for the list below.
  const bool with_events = sends_events(d);
  auto events = std::async(policy, [&d, with_events] {
    Json::array_t out;
    if (!with_events) return out;
    out.reserve(d.trades().size());
    for (const auto& t : d.trades()) {
      Json::object_t e;
      e.emplace("account_id", t.account_id);
      e.emplace("amount", t.profit_net);
      e.emplace("ticket", t.ticket);
      e.emplace("time", format_utc(t.close_time));
      out.emplace_back(std::move(e));
    }
    return out;
  });
  Json close_times = per_trade(d, [](const auto& t) { return format_utc(t.close_time); });
  if (with_events) {
    p["trade_events"] = Json(events.get());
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
  if (Json reports = report_summaries(d); !reports.empty()) p["report_summaries"] = reports;
}

Json distribution_values(const AnalysisData& d, std::string_view by) {
  Json out = Json::array();
  for (const auto& t : d.trades()) {
    double v = t.profit_net;
    if (by == "pips") v = trade_pips(t);
    if (by == "r_multiple") v = r_multiple(t);
    if (by == "duration_h") v = static_cast<double>(t.close_time - t.open_time) / 3600.0;
    if (std::isfinite(v)) out.push_back(v);  // trades without the figure are left out
  }
  return out;
}

void add_session_series(Json& p, const AnalysisData& d) {
  p["profit_net"] = profit_series(d);
  p["weekday"] = per_trade(d, [](const auto& t) { return weekday_monday0(t.open_time); });
  p["hour"] = per_trade(d, [](const auto& t) { return hour_of_day(t.open_time); });
  p["entry_session"] = per_trade(d, [](const auto& t) { return market_session(t.open_time); });
}

void add_monthly_series(Json& p, const AnalysisData& d) {
  p["profit_net"] = profit_series(d);
  Json years = Json::array(), months = Json::array(), mp = Json::array(), wp = Json::array();
  PeriodLabels labels;
  for (const auto& t : d.trades()) {
    const auto& l = labels.of(t.close_time);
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

void add_risk_series(Json& p, const AnalysisData& d) {
  p["profit_net"] = profit_series(d);
  p["r_multiple"] = per_trade(d, [](const auto& t) { return json_number(r_multiple(t)); });
  p["close_ns"] = per_trade(d, [](const auto& t) { return t.close_time * 1000000000LL; });
  const DailyPnl daily = daily_pnl(d.trades());
  Json returns = Json::array();
  for (double r : daily_returns(daily, d.initial_balance)) returns.push_back(r);
  p["daily_returns"] = std::move(returns);
  double years = 0.0;
  if (!d.trades().empty()) {
    std::int64_t first = d.trades().front().open_time;
    for (const auto& t : d.trades()) first = std::min(first, t.open_time);
    years = static_cast<double>(d.trades().back().close_time - first) / (365.25 * 86400.0);
    years = std::fmax(0.0, std::fmin(1000.0, years));
  }
  p["elapsed_years"] = years;
}

void add_excursion_series(Json& p, const AnalysisData& d) {
  ExcursionSeries s = excursion_series(d);
  p["mfe_pips"] = std::move(s.mfe);
  p["mae_pips"] = std::move(s.mae);
  p["pips"] = std::move(s.pips);
  p["sl_pips"] = std::move(s.sl);
}

void add_generic_series(Json& p, const AnalysisData& d) {
  p["profit_net"] = profit_series(d);
  p["profits"] = p["profit_net"];
  p["close_times"] = per_trade(d, [](const auto& t) { return format_utc(t.close_time); });
  p["open_times"] = per_trade(d, [](const auto& t) { return format_utc(t.open_time); });
  p["close_ns"] = per_trade(d, [](const auto& t) { return t.close_time * 1000000000LL; });
  p["symbols"] = per_trade(d, [](const auto& t) { return t.symbol; });
  p["sides"] = per_trade(d, [](const auto& t) { return t.side; });
  p["lots"] = per_trade(d, [](const auto& t) { return t.lots; });
  p["pips"] = per_trade(d, [](const auto& t) { return json_number(trade_pips(t)); });
  p["r_multiple"] = per_trade(d, [](const auto& t) { return json_number(r_multiple(t)); });
  p["duration_secs"] =
      per_trade(d, [](const auto& t) { return static_cast<double>(t.close_time - t.open_time); });
}

}  // namespace

std::optional<std::string> core_method_for(std::string_view engine_method) {
  for (const auto& [engine, core] : kEngineToCore) {
    if (engine == engine_method) return std::string(core);
  }
  return std::nullopt;
}

Json prepare_core_params(std::string_view method, const AnalysisData& d, const Json& caller) {
  Json p = Json::object();
  p["initial_balance"] = d.initial_balance;
  if (method == "basic.compute_metrics") {
    add_basic_series(p, d);
  } else if (method == "distribution.compute") {
    const std::string by = caller.value("by", std::string("profit"));
    p["values"] = distribution_values(d, by);
    p["by"] = by;
  } else if (method == "sessions.compute") {
    add_session_series(p, d);
  } else if (method == "monthly_returns.compute" || method == "monthly_autocorr.compute" ||
             method == "frequency_trend.compute" || method == "monthly_full.compute") {
    add_monthly_series(p, d);
  } else if (method == "risk_metrics.compute") {
    add_risk_series(p, d);
  } else if (starts_with(method, "mfe_mae.")) {
    add_excursion_series(p, d);
  } else {
    add_generic_series(p, d);
  }
  // The caller's own settings (bins, seeds, windows ...) come through; the selection does not.
  for (const auto& [key, value] : caller.items()) {
    if (key == "account_id" || key == "project_id" || key == "filter") continue;
    if (key == "initial_balance" && value.is_null()) continue;
    p[key] = value;
  }
  return p;
}

}  // namespace kovra::engine::analysis
