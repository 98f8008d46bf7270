// Drawdown views and equity curves on the standardized, report and account-path bases.
#include "basic_views.hpp"

#include <cmath>
#include <set>

#include "basic_paths.hpp"
#include "kovra/numeric.hpp"

namespace kovra::compute::basic {
namespace {

// Presents the same trades on three capital bases: the analysis balance, the balance of a report,
// and the account's own cash flows. build_drawdown_views runs first and decides for each basis
// whether it is available; build_equity_curves then reads those views to draw the matching curves,
// so a basis refused there has no points here. The standardized basis is always available and
// takes its figures from the trade metrics, while the other two replay events through the balance
// paths. An unavailable basis is still written, with a label and a reason.
constexpr std::string_view kStandardizedLabel = "策略标准化";
constexpr std::string_view kStandardizedNote =
    "按当前分析基准资金和已平仓交易净盈亏计算，适合策略横向比较。";
constexpr std::string_view kReportLabel = "MT4报告原文口径";
constexpr std::string_view kAccountLabel = "账户资金路径";

// The static list lets both branches return a reference without copying or dangling. When the
// optional is set, the result refers into it and must not outlive it.
const std::vector<EventRef>& or_empty(const std::optional<std::vector<EventRef>>& v) {
  static const std::vector<EventRef> kNone;
  return v ? *v : kNone;
}

Json unavailable(std::string_view label, std::string_view reason) {
  return Json{{"available", false}, {"label", label}, {"reason", reason}};
}

Json notes(std::string_view text) { return Json::array({text}); }

// The first positive cash flow of every account, or of the list when no account is named.
std::optional<double> replacement_capital(const Timeline& timeline,
                                          const std::vector<EventRef>& flows) {
  const EventSource& source = *timeline.flows;
  bool any_account = false;
  for (EventRef ev : flows) any_account = any_account || !source.account_of(ev.index).empty();
  if (any_account) {
    std::set<std::string_view> counted;
    // Negative zero is the exact neutral start of a sum. If no flow qualifies, it is returned as
    // it is and fails the caller's test for a positive capital.
    double capital = -0.0;
    for (EventRef ev : flows) {
      const std::string_view account = source.account_of(ev.index);
      const double amount = source.amount[ev.index];
      // The insert comes last so that only a positive, named flow uses up its account. Flows A
      // -100, A 500, A 300, B 200 give 700. Once one flow names an account, flows without one are
      // left out.
      if (amount > 0 && !account.empty() && counted.insert(account).second) capital += amount;
    }
    return capital;
  }
  // With no accounts named, the list counts as one account and only its first positive flow is
  // used.
  for (EventRef ev : flows) {
    if (source.amount[ev.index] > 0) return source.amount[ev.index];
  }
  return std::nullopt;
}

std::string text_or(const Json& obj, std::string_view key, std::string_view fallback) {
  auto it = obj.find(key);
  if (it != obj.end() && it->is_string()) return it->get<std::string>();
  return std::string(fallback);
}

// The fallback also covers an equity written as null, which happens for a balance that is not
// finite.
double last_equity_or(const Json& points, bool last, double fallback) {
  if (points.empty()) return fallback;
  const Json& p = last ? points.back() : points.front();
  auto it = p.find("equity");
  return it != p.end() && it->is_number() ? it->get<double>() : fallback;
}

Json report_curve(const Inputs& r, const Json& ro) {
  const std::string label = text_or(ro, "label", "报告原文口径");
  const auto& trades = or_empty(r.trade_events);
  auto avail = ro.find("available");
  // The flag must be the JSON value true; a missing flag or another type leads to the unavailable
  // result.
  if (avail != ro.end() && *avail == true && !trades.empty()) {
    auto ib = ro.find("initial_balance");
    std::optional<double> f = ib == ro.end() ? std::nullopt : value_as_f64(*ib);
    // The balance comes from the report view, so it is checked again before a curve is built on
    // it. Zero, negative or non-finite capital gives its own reason, apart from that of a missing
    // report.
    if (f && std::isfinite(*f) && *f > 0) {
      Json points = event_equity_points(r.timeline, trades, *f, true);
      // Reduction keeps the last point, so the final balance can be read from the reduced list.
      const double final_balance = last_equity_or(points, true, *f);
      return Json{{"available", true},
                  {"label", label},
                  {"basis", text_or(ro, "basis", "report_initial_balance")},
                  {"initial_balance", json_f64(*f)},
                  {"final_balance", json_f64(final_balance)},
                  {"points", std::move(points)},
                  {"notes", notes("按报告初始资金叠加已平仓交易盈亏绘制。")}};
    }
    return Json{{"available", false},
                {"label", label},
                {"reason", "报告摘要没有可用初始资金，无法绘制报告资金曲线。"},
                {"points", Json::array()}};
  }
  return Json{{"available", false},
              {"label", label},
              {"reason", text_or(ro, "reason", "当前范围没有可用报告摘要。")},
              {"points", Json::array()}};
}

Json account_curve(const Inputs& r, const Json& ap) {
  const auto& trades = or_empty(r.trade_events);
  const auto& flows = or_empty(r.cash_flow_events);
  auto avail = ap.find("available");
  // Both lists are required: without cash flows the path from 0 would show only summed profits,
  // not an account balance.
  if (avail != ap.end() && *avail == true && !trades.empty() && !flows.empty()) {
    // The path starts at 0 without a start point, so the first point already includes the first
    // event. Deposit 1000, then trades of -50 and 30 give 1000, 950, 980, with 1000 as the initial
    // and 980 as the final balance.
    Json points = event_equity_points(r.timeline, merge_event_timelines(r.timeline, trades, flows),
                                      0.0, false);
    const double first = last_equity_or(points, false, 0.0);
    const double last = last_equity_or(points, true, 0.0);
    return Json{{"available", true},
                {"label", kAccountLabel},
                {"basis", "cash_flows_plus_trades"},
                {"initial_balance", json_f64(first)},
                {"final_balance", json_f64(last)},
                {"points", std::move(points)},
                {"notes", notes("按出入金/转账和交易盈亏的时间顺序绘制，适合真实账户查看。")}};
  }
  // Label and reason carry over from the view where it has them, so curve and view explain the gap
  // alike.
  return Json{{"available", false},
              {"label", text_or(ap, "label", kAccountLabel)},
              {"reason", text_or(ap, "reason", "当前范围没有可用资金流水。")},
              {"points", Json::array()}};
}

}  // namespace

Json build_drawdown_views(const Inputs& r, const TradeMetrics& m) {
  const auto& trades = or_empty(r.trade_events);
  const auto& flows = or_empty(r.cash_flow_events);
  Json views;
  views["standardized"] = Json{{"available", true},
                               {"label", kStandardizedLabel},
                               {"basis", "analysis_initial_balance"},
                               {"initial_balance", json_f64(r.initial_balance)},
                               {"max_drawdown_abs", json_f64(m.max_drawdown_abs)},
                               {"max_drawdown_pct", json_f64(m.max_drawdown_pct)},
                               {"notes", notes(kStandardizedNote)}};
  // The two event-based views need both lists. Without them a supplied report view is still passed
  // on, and only the account path is lost.
  if (trades.empty() || flows.empty()) {
    views["report_original"] =
        r.report_view ? *r.report_view
                      : unavailable(kReportLabel,
                                    "当前范围没有可用报告摘要或资金流水，无法显示报告原文回撤。");
    std::string_view reason = "当前范围没有可用交易流水，无法重建账户资金路径。";
    if (!trades.empty()) {
      // A report view without this field yields null, which does not equal the tester type, so the
      // general reason is given.
      const bool tester = r.report_view && r.report_view->value("source_report_type", Json()) ==
                                               Json("mt4_strategy_tester");
      reason = tester ? "回测样本没有真实入金/出金流水；账户资金路径仅适用于真实账户报告。"
                      : "当前范围没有可用资金流水，无法计算真实余额路径。";
    }
    views["account_path"] = unavailable(kAccountLabel, reason);
    return views;
  }
  if (r.report_view) {
    views["report_original"] = *r.report_view;
  } else {
    std::optional<double> capital = replacement_capital(r.timeline, flows);
    // Rounding comes before the test for a positive value, so a capital that rounds to 0 is
    // refused instead of serving as the base for percentages.
    if (capital) capital = round2_away(*capital);
    if (!capital || !(*capital > 0)) {
      views["report_original"] = unavailable(kReportLabel, "未找到报告摘要或正向初始资金流水。");
    } else {
      Json v{{"available", true},
             {"label", "报告初始资金口径"},
             {"basis", "first_positive_cash_flow"},
             {"initial_balance", json_f64(*capital)},
             {"notes", notes("未读取到报告摘要时，用首笔正向资金作为初始资金并叠加交易盈亏。")}};
      // Only the trades are replayed, because the cash flow is already in the starting capital;
      // merging the flows would count it twice.
      add_balance_path_stats(r.timeline, balance_path_drawdown(r.timeline, trades, *capital, true),
                             v);
      views["report_original"] = std::move(v);
    }
  }
  Json ap{
      {"available", true},
      {"label", kAccountLabel},
      {"basis", "cash_flows_plus_trades"},
      {"notes",
       notes("按出入金/"
             "转账和交易盈亏的时间顺序重建余额路径；出金本身不计作回撤，但会影响后续承载能力。")}};
  // Starts at 0 because the deposits themselves are in the merged list. With trades_only false
  // they raise the peak together with the balance, and a withdrawal does not register as a fall.
  add_balance_path_stats(
      r.timeline,
      balance_path_drawdown(r.timeline, merge_event_timelines(r.timeline, trades, flows), 0.0,
                            false),
      ap);
  views["account_path"] = std::move(ap);
  return views;
}

// views should come from build_drawdown_views for the same inputs, as its flags and initial
// balances steer the curves. m.equity must not be empty, since its first and last values are read
// directly.
Json build_equity_curves(const Inputs& r, const TradeMetrics& m, const Json& views,
                         const Json& standardized_points) {
  Json curves;
  curves["standardized"] = Json{{"available", true},
                                {"label", kStandardizedLabel},
                                {"basis", "analysis_initial_balance"},
                                {"initial_balance", json_f64(m.equity.front())},
                                {"final_balance", json_f64(m.equity.back())},
                                {"points", standardized_points},
                                {"notes", notes(kStandardizedNote)}};
  // A missing view is replaced by an empty object, which has no available flag and so ends in the
  // unavailable result with default texts.
  curves["report_original"] = report_curve(r, views.value("report_original", Json::object()));
  curves["account_path"] = account_curve(r, views.value("account_path", Json::object()));
  return curves;
}

}  // namespace kovra::compute::basic
