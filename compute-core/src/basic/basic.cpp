// "basic.compute_metrics": core trade statistics, drawdown views and equity curves of a selection.
#include <cmath>

#include "basic_inputs.hpp"
#include "basic_metrics.hpp"
#include "basic_paths.hpp"
#include "basic_views.hpp"
#include "kovra/numeric.hpp"
#include "method_rows.hpp"
#include "typed_rows.hpp"

namespace kovra::compute {
namespace basic {
namespace {

// Written both at the top level of the result and inside the standardized Sharpe view, for empty
// and computed results alike, so one constant keeps these labels in step.
constexpr std::string_view kSharpeBasis = "calendar_daily_realized_returns_annualized_252";
constexpr std::string_view kCalmarBasis = "strategy_cagr_over_standardized_max_drawdown";

// Totals the balance events in one pass. Amounts 500, -200 and 0 give count 3, positive total 500,
// negative total -200 and net 300, with the -200 event as the last negative one: a zero amount
// counts as an event but enters neither signed total. An absent list and an empty list give the
// same short object, without the totals or times.
Json build_cashflow_summary(const Inputs& r) {
  const auto& flows = r.cash_flow_events;
  if (!flows || flows->empty()) return Json{{"available", false}, {"count", 0}};
  // Negative zero is the exact neutral element of floating-point addition: -0.0 + x gives x even
  // when x is -0.0, while starting from 0.0 would turn that sum into 0.0. A total that nothing is
  // added to stays -0.0.
  double positive = -0.0, negative = -0.0, net = -0.0;
  std::optional<EventRef> last_negative;
  for (EventRef ev : *flows) {
    const double amount = r.timeline.amount(ev);
    if (amount > 0) positive += amount;
    if (amount < 0) {
      negative += amount;
      // Overwritten on each negative amount, so it ends as the last one in list order, whatever
      // its size or time.
      last_negative = ev;
    }
    net += amount;
  }
  // The first and last times are those of the list's ends; nothing is sorted here, so they are the
  // earliest and latest only if the events arrive in time order. The two last_negative members are
  // null together when no amount is below zero.
  return Json{{"available", true},
              {"count", flows->size()},
              {"positive_total", json_f64(positive)},
              {"negative_total", json_f64(negative)},
              {"net_total", json_f64(net)},
              {"first_time", r.timeline.printed(flows->front())},
              {"last_time", r.timeline.printed(flows->back())},
              {"last_negative_amount",
               last_negative ? json_f64(r.timeline.amount(*last_negative)) : Json(nullptr)},
              {"last_negative_time",
               last_negative ? Json(r.timeline.printed(*last_negative)) : Json(nullptr)}};
}

// Pairs the Sharpe ratio computed from the trades with the one read from an imported report. The
// two are never merged or compared: the first is always present and marked preferred, the second
// depends only on the state of `mt5`.
Json build_sharpe_views(double sharpe, const Mt5Sharpe& mt5) {
  Json standardized{{"available", true},
                    {"label", "标准化日收益夏普"},
                    {"basis", kSharpeBasis},
                    {"value", json_f64(sharpe)},
                    {"return_frequency", "calendar_day_utc"},
                    {"equity_basis", "closed_trade_realized_pnl"},
                    {"zero_return_policy", "fill_calendar_days_without_closed_trades"},
                    {"annualization_factor", 252.0},
                    {"risk_free_rate", 0.0},
                    {"std_ddof", 1}};
  Json report{{"label", "MT5 报告夏普"}, {"basis", "mt5_report_original"}};
  // Each state adds "available" and "applicable" to the label and basis already set. A "reason"
  // appears only when there is no value, and "value" only when there is one, so a reader should
  // test "available" first.
  switch (mt5.state) {
    case Mt5Sharpe::State::kNotApplicable:
      report.update(
          Json{{"available", false}, {"applicable", false}, {"reason", "report_summary_missing"}});
      break;
    case Mt5Sharpe::State::kMissing:
      report.update(
          Json{{"available", false}, {"applicable", true}, {"reason", "report_metric_missing"}});
      break;
    case Mt5Sharpe::State::kValue:
      report.update(Json{
          {"available", true},
          {"applicable", true},
          {"value", json_f64(mt5.value)},
          {"notes", Json::array({"直接读取导入 MT5 报告中的夏普比率，不使用交易明细重新推算。"})}});
      break;
  }
  return Json{{"preferred", "standardized"},
              {"standardized", std::move(standardized)},
              {"mt5_report", std::move(report)}};
}

// Takes no request, so each call without trades gets this same object, balances of 10000 included.
// Its top-level keys mirror those of metrics_result; a key added to one belongs in the other as
// well, or callers would see the shape change with the trade count.
Json empty_metrics_result() {
  Json r;
  for (const char* k :
       {"trade_count", "wins", "losses", "breakeven", "max_win_streak", "max_loss_streak"}) {
    // Integer zeros for the counts, while the loop below stores 0.0: the JSON library keeps
    // integers and floating-point numbers as distinct types, and they print differently.
    r[k] = 0;
  }
  for (const char* k : {"win_rate",
                        "gross_profit",
                        "gross_loss",
                        "net_profit",
                        "profit_factor",
                        "payoff_ratio",
                        "expectancy",
                        "avg_win",
                        "avg_loss",
                        "largest_win",
                        "largest_loss",
                        "max_drawdown_abs",
                        "max_drawdown_pct",
                        "sharpe",
                        "sortino",
                        "cagr",
                        "recovery_factor",
                        "max_win_streak_pnl",
                        "max_loss_streak_pnl",
                        "avg_duration_hours",
                        "avg_r_multiple",
                        "r_multiple_coverage",
                        "analysis_span_days"}) {
    r[k] = 0.0;
  }
  r["profit_factor_is_infinite"] = false;
  r["annualization_available"] = false;
  r["calmar_available"] = false;
  // Null rather than 0, matching what metrics_result writes when the ratio has no value.
  r["calmar"] = nullptr;
  r["initial_balance"] = 10000.0;
  r["final_balance"] = 10000.0;
  r["equity_curve"] = Json::array();
  r["equity_curves"] = Json{{"standardized",
                             {{"available", true},
                              {"label", "策略标准化"},
                              {"basis", "analysis_initial_balance"},
                              {"initial_balance", 10000.0},
                              {"final_balance", 10000.0},
                              {"points", Json::array()}}}};
  r["drawdown_views"] = Json{{"standardized",
                              {{"available", true},
                               {"label", "策略标准化"},
                               {"basis", "analysis_initial_balance"},
                               {"initial_balance", 10000.0},
                               {"max_drawdown_abs", 0.0},
                               {"max_drawdown_pct", 0.0}}}};
  r["cashflow_summary"] = Json{{"available", false}, {"count", 0}};
  r["sharpe_basis"] = kSharpeBasis;
  r["calmar_basis"] = kCalmarBasis;
  r["sharpe_views"] = build_sharpe_views(0.0, Mt5Sharpe{});
  r["annualization_confidence"] = "insufficient";
  r["annualization_reason"] = "insufficient_trades";
  r["annualization_min_days"] = 90.0;
  return r;
}

// Lays out figures that are already computed; only the curves, drawdown views and cash-flow
// summary are built here. The build order matters: the curves read both the views and the points,
// so those two come first.
Json metrics_result(const Inputs& req, const TradeMetrics& m) {
  Json points = build_equity_curve_points(req.close_times, req.open_times, m.equity);
  Json views = build_drawdown_views(req, m);
  Json curves = build_equity_curves(req, m, views, points);
  Json r;
  r["trade_count"] = m.trade_count;
  r["wins"] = m.wins;
  r["losses"] = m.losses;
  r["breakeven"] = m.breakeven;
  r["win_rate"] = json_f64(m.win_rate);
  r["gross_profit"] = json_f64(m.gross_profit);
  r["gross_loss"] = json_f64(m.gross_loss);
  r["net_profit"] = json_f64(m.net_profit);
  r["profit_factor"] = json_f64(m.profit_factor);
  r["profit_factor_is_infinite"] = m.profit_factor_is_infinite;
  // Null marks a ratio that does not exist, as distinct from one that is zero.
  r["payoff_ratio"] = m.payoff_ratio ? json_f64(*m.payoff_ratio) : Json(nullptr);
  r["expectancy"] = json_f64(m.expectancy);
  r["avg_win"] = json_f64(m.avg_win);
  r["avg_loss"] = json_f64(m.avg_loss);
  r["largest_win"] = json_f64(m.largest_win);
  r["largest_loss"] = json_f64(m.largest_loss);
  r["max_drawdown_abs"] = json_f64(m.max_drawdown_abs);
  r["max_drawdown_pct"] = json_f64(m.max_drawdown_pct);
  r["sharpe"] = json_f64(m.sharpe);
  r["sharpe_basis"] = kSharpeBasis;
  r["sharpe_views"] = build_sharpe_views(m.sharpe, req.mt5_sharpe);
  r["sortino"] = json_f64(m.sortino);
  r["cagr"] = json_f64(m.cagr);
  r["recovery_factor"] = json_f64(m.recovery_factor);
  r["max_win_streak"] = m.max_win_streak;
  r["max_win_streak_pnl"] = json_f64(m.max_win_streak_pnl);
  r["max_loss_streak"] = m.max_loss_streak;
  r["max_loss_streak_pnl"] = json_f64(m.max_loss_streak_pnl);
  r["avg_duration_hours"] = json_f64(m.avg_duration_hours);
  r["avg_r_multiple"] = json_f64(m.avg_r_multiple);
  r["r_multiple_coverage"] = json_f64(m.r_multiple_coverage);
  r["initial_balance"] = json_f64(req.initial_balance);
  // Reading the last element requires a non-empty equity series; compute_checked turns away
  // requests without trades before this is reached.
  r["final_balance"] = json_f64(m.equity.back());
  // Moved only now, after build_equity_curves has read the points; moving them earlier would hand
  // it an emptied value. The same holds for the views below.
  r["equity_curve"] = std::move(points);
  r["equity_curves"] = std::move(curves);
  r["drawdown_views"] = std::move(views);
  r["cashflow_summary"] = build_cashflow_summary(req);
  r["analysis_span_days"] = json_f64(m.analysis_span_days);
  r["annualization_available"] = m.annualization_available;
  r["annualization_confidence"] = m.annualization_confidence;
  r["annualization_reason"] =
      m.annualization_reason ? Json(*m.annualization_reason) : Json(nullptr);
  r["annualization_min_days"] = 90.0;
  // This value and the flag below come from the same optional, so the flag is true exactly when a
  // ratio was produced.
  r["calmar"] = m.calmar ? json_f64(*m.calmar) : Json(nullptr);
  r["calmar_available"] = m.calmar.has_value();
  r["calmar_basis"] = kCalmarBasis;
  return r;
}

}  // namespace
}  // namespace basic

namespace basic {
namespace {

// The checked request's view, then the figures.
Json compute_checked(const Inputs& inputs) {
  // Must come before compute_trade_metrics, so that the figures and the equity series are only
  // worked out for at least one trade.
  if (inputs.profits.empty()) return empty_metrics_result();
  return metrics_result(inputs, compute_trade_metrics(inputs));
}

// Views an optional vector without copying it. Absent stays absent, while a present but empty
// vector becomes a present, empty span, so the two cases remain distinguishable. The span is valid
// only while the vector lives and is not reallocated.
template <class T>
std::optional<std::span<const T>> span_of(const std::optional<std::vector<T>>& v) {
  if (!v) return std::nullopt;
  return std::span<const T>(*v);
}

std::optional<EventColumns> columns_of(const std::optional<EventLists>& v) {
  if (!v) return std::nullopt;
  return EventColumns{v->time, v->amount, v->ticket, v->account_id};
}

}  // namespace

// The initializers are positional, so their order has to follow the member order of Request. The
// column spans point into this object, which must therefore outlive the returned request and keep
// its vectors unchanged.
Request Columns::request() const {
  return Request{profits,
                 initial_balance,
                 span_of(close_times),
                 span_of(open_times),
                 span_of(duration_secs),
                 span_of(r_multiples),
                 columns_of(trade_events),
                 columns_of(cash_flow_events),
                 report_summaries};
}

// Entry for callers that hold columns. The checks run before build_inputs, so a failing request
// returns its error with nothing built; from there it shares compute_checked with the JSON road,
// which gives both the same figures.
JsonResult compute_metrics(const Request& request) {
  if (auto e = check_typed_request(request)) return *e;
  Inputs inputs;
  build_inputs(request, inputs);
  return compute_checked(inputs);
}

}  // namespace basic

namespace {

// The JSON form is decoded into its own request, which holds the event lists and report summaries
// as they come.
Check read_compute_metrics(const Json& params, basic::DecodedRequest& decoded, basic::Request&) {
  // A fault recorded inside `decoded` is held back rather than returned at once, because the
  // values decoded before it still have to be checked. The last parameter stays unnamed: the
  // decoded request carries everything compute_decoded needs.
  KOVRA_TRY(decoded, basic::decode_request(params));
  if (const auto& fault = decoded.fault) {
    // A value that failed its check before the fault is the first failure.
    if (auto e = basic::check_request(decoded.request, fault->stage, fault->event_steps)) return e;
    return fault->error;
  }
  return basic::check_request(decoded.request);
}

// Makes no checks of its own and relies on read_compute_metrics having accepted the same decoded
// request first.
JsonResult compute_decoded(const basic::DecodedRequest& decoded, const basic::Request&) {
  basic::Inputs inputs;
  basic::build_inputs(decoded.request, inputs);
  return basic::compute_checked(inputs);
}

// Binds the method name to both roads: read_compute_metrics followed by compute_decoded for JSON
// parameters, and basic::compute_metrics for a typed request.
constexpr TypedRow<basic::DecodedRequest, basic::Request> kBasicRows[] = {
    {"basic.compute_metrics",
     "profits",
     read_compute_metrics,
     basic::compute_metrics,
     {},
     {.always_engine = true, .engine_name = "metrics.basic"},
     compute_decoded},
};

}  // namespace

// The table has static storage, so the returned span stays valid after the function returns.
std::span<const MethodEntry> basic_method_rows() {
  static constexpr auto kEntries = method_entries<kBasicRows>();
  return kEntries;
}

}  // namespace kovra::compute
