// The basic metrics' equity views over cash-flow events: the balance path, the points and the
// drawdown on each basis.
#include <gtest/gtest.h>

#include "call.hpp"

namespace kovra::compute {
namespace {

using nlohmann::json;
using testing::call_ok;

constexpr const char* kMethod = "basic.compute_metrics";

// An empty ticket or account is left out of the event altogether, not sent as an empty string.
json ev(const char* time, double amount, const char* ticket = "", const char* account = "") {
  json e{{"time", time}, {"amount", amount}};
  if (*ticket) e["ticket"] = ticket;
  if (*account) e["account_id"] = account;
  return e;
}

// Times one second apart, so the index can be read back from the text: 1999 seconds is 00:33:19.
// They stay in rising order for up to 86400 entries, after which the hour wraps to 00.
json times(std::size_t n) {
  json t = json::array();
  for (std::size_t i = 0; i < n; ++i) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "2024-01-01T%02zu:%02zu:%02zu", (i / 3600) % 24, (i / 60) % 60,
                  i % 60);
    t.push_back(buf);
  }
  return t;
}

TEST(EquityCurve, StartTimeAndPoints) {
  // Without close times the profits cannot be placed: the curve is the opening balance alone, at
  // the 1970 marker.
  json none = call_ok(kMethod, {{"profits", {5, 6}}});
  EXPECT_EQ(none["equity_curve"].dump(), R"([{"equity":10000.0,"time":"1970-01-01T00:00:00Z"}])");
  // The first open time is the marker and is passed over, so the curve starts at the second
  // trade's open. The balances then run 10000, 10005, 10011.
  json marker_first =
      call_ok(kMethod, {{"profits", {5, 6}},
                        {"open_times", {"1970-01-01T00:00:00Z", "2024-01-02T08:00:00"}},
                        {"close_times", {"2024-01-02T09:00:00", "2024-01-03T09:00:00"}}});
  EXPECT_EQ(
      marker_first["equity_curve"].dump(),
      R"([{"equity":10000.0,"time":"2024-01-02T08:00:00"},{"equity":10005.0,"time":"2024-01-02T09:00:00"},)"
      R"({"equity":10011.0,"time":"2024-01-03T09:00:00"}])");
  EXPECT_EQ(marker_first["equity_curves"]["standardized"]["points"], marker_first["equity_curve"]);
  // When the marker is the only time there is, it becomes the start time after all.
  json close_only = call_ok(kMethod, {{"profits", {5}}, {"close_times", {"1970-01-01T00:00:00Z"}}});
  EXPECT_EQ(close_only["equity_curve"][0]["time"], "1970-01-01T00:00:00Z");
}

TEST(EquityCurve, ReducedToTwoThousandPoints) {
  // 1999 trades give 2000 points, kept; 2000 trades give 2001 points, reduced.
  json flat1999 =
      call_ok(kMethod, {{"profits", std::vector<int>(1999, 0)}, {"close_times", times(1999)}});
  EXPECT_EQ(flat1999["equity_curve"].size(), 2000U);
  // 2001 points are one too many. Point 0 is the start and point i belongs to close i - 1, which
  // is how the times below give away the indexes that were kept.
  json flat =
      call_ok(kMethod, {{"profits", std::vector<int>(2000, 0)}, {"close_times", times(2000)}});
  const json& pts = flat["equity_curve"];
  ASSERT_EQ(pts.size(), 2000U);
  EXPECT_EQ(pts[0]["time"], "2024-01-01T00:00:00");     // start time falls back to the first close
  EXPECT_EQ(pts[1999]["time"], "2024-01-01T00:33:19");  // the last point stays
  // Equal values: every area is zero and each bucket keeps its first index (j = b + 1 here).
  EXPECT_EQ(pts[1]["time"], "2024-01-01T00:00:00");
  // With both ends fixed, 1999 inner points share 1998 places. Indexes 1 to 1998 are kept, so the
  // one dropped is the next to last, at 00:33:18.
  EXPECT_EQ(pts[1998]["time"], "2024-01-01T00:33:17");

  // A spike is always kept.
  std::vector<double> p(5000, 0.0);
  // The gain is undone by the next trade, so 10500 occurs at a single point among 5001; a
  // reduction that took every second or third point could miss it.
  p[3000] = 500;
  p[3001] = -500;
  json spike = call_ok(kMethod, {{"profits", p}, {"close_times", times(5000)}});
  bool found = false;
  for (const json& pt : spike["equity_curve"]) found = found || pt["equity"] == 10500.0;
  EXPECT_TRUE(found);
  EXPECT_EQ(spike["equity_curve"].size(), 2000U);
}

TEST(DrawdownViews, WithoutEvents) {
  json r = call_ok(kMethod, {{"profits", {1, -1}}});
  // The full dump also proves that an unavailable view carries only its label and reason, with no
  // figures that could be taken for real ones.
  EXPECT_EQ(
      r["drawdown_views"]["report_original"].dump(),
      R"({"available":false,"label":"MT4报告原文口径","reason":"当前范围没有可用报告摘要或资金流水，无法显示报告原文回撤。"})");
  EXPECT_EQ(r["drawdown_views"]["account_path"]["reason"],
            "当前范围没有可用交易流水，无法重建账户资金路径。");
  EXPECT_EQ(
      r["equity_curves"]["report_original"].dump(),
      R"({"available":false,"label":"MT4报告原文口径","points":[],"reason":"当前范围没有可用报告摘要或资金流水，无法显示报告原文回撤。"})");
  EXPECT_EQ(r["equity_curves"]["account_path"]["points"].dump(), "[]");
  // Without flows the totals and times are left out, not set to zero.
  EXPECT_EQ(r["cashflow_summary"].dump(), R"({"available":false,"count":0})");
  // The standardized view needs no events: the balance goes from 10001 back to 10000.
  EXPECT_EQ(r["drawdown_views"]["standardized"]["max_drawdown_abs"].dump(), "1.0");
}

TEST(DrawdownViews, TesterReportWithoutCashFlows) {
  // The label is padded with ordinary spaces and an ideographic space (U+3000); both kinds must be
  // trimmed.
  json summary{{"report_type", "mt4_strategy_tester"},
               {"report_label", "  回测报告 \u3000"},
               {"report_drawdown", {{"relative_drawdown_pct", 12.5}}}};
  json r = call_ok(kMethod,
                   {{"profits", {1, -1}},
                    {"trade_events", {ev("2024-03-01T00:00:00", 1), ev("2024-03-02T00:00:00", -1)}},
                    {"report_summaries", {summary}}});
  const json& ro = r["drawdown_views"]["report_original"];
  EXPECT_EQ(ro["label"], "回测报告");
  // The report's relative percentage is used as the maximum drawdown. It states no amount, so none
  // is derived from it.
  EXPECT_EQ(ro["max_drawdown_pct"].dump(), "12.5");
  EXPECT_FALSE(ro.contains("max_drawdown_abs"));
  EXPECT_EQ(ro["source_report_type"], "mt4_strategy_tester");
  EXPECT_EQ(ro["report_detection_confidence"], "low");
  // A tester report gets its own explanation here; without one, missing cash flows give the
  // message checked in ReplacementCapital.
  EXPECT_EQ(r["drawdown_views"]["account_path"]["reason"],
            "回测样本没有真实入金/出金流水；账户资金路径仅适用于真实账户报告。");
  // No initial balance in the view: the report curve cannot be drawn.
  EXPECT_EQ(r["equity_curves"]["report_original"]["reason"],
            "报告摘要没有可用初始资金，无法绘制报告资金曲线。");
  // The report present is of another type, so for the MT5 ratio it counts as no report at all.
  EXPECT_EQ(r["sharpe_views"]["mt5_report"]["reason"], "report_summary_missing");
}

TEST(DrawdownViews, ReportCurveStartsOneSecondEarlier) {
  // The drawdown is given as text on purpose; it must come out as the number 250.5.
  json summary{{"report_drawdown", {{"max_drawdown_abs", "250.5"}}},
               {"initial_balance", 10000},
               {"report_metrics", {{"balance", 10100}}}};
  json r = call_ok(
      kMethod, {{"profits", {150, -50}},
                {"trade_events", {ev("2024-03-01T00:00:00", 150), ev("2024-03-02T00:00:00", -50)}},
                {"report_summaries", {summary}}});
  const json& curve = r["equity_curves"]["report_original"];
  // One second before the first event is 29 February, as 2024 is a leap year. The opening balance
  // thus gets a point of its own ahead of the first trade.
  EXPECT_EQ(curve["points"][0].dump(), R"({"equity":10000.0,"time":"2024-02-29T23:59:59Z"})");
  // 10000 + 150 - 50 agrees with the balance the summary states.
  EXPECT_EQ(curve["final_balance"].dump(), "10100.0");
  EXPECT_EQ(curve["basis"], "mt4_report_summary");
  // The report's figure is passed on although the curve itself falls only by 50, so the two need
  // not agree.
  EXPECT_EQ(r["drawdown_views"]["report_original"]["max_drawdown_abs"].dump(), "250.5");
  EXPECT_EQ(r["drawdown_views"]["report_original"]["final_balance"].dump(), "10100.0");
}

TEST(DrawdownViews, AccountPathFromCashFlowsAndTrades) {
  json r = call_ok(
      kMethod,
      {{"profits", {-200, 100}},
       {"trade_events", {ev("2024-01-02T00:00:00", -200), ev("2024-01-04T00:00:00", 100)}},
       {"cash_flow_events", {ev("2024-01-01T00:00:00", 1000), ev("2024-01-03T00:00:00", -500)}}});
  // The balance runs 1000, 800, 300, 400. The withdrawal lowers the peak by the same 500, so it
  // does not count as a loss: the drawdown stays at 200 of 1000, or 20 percent, and the final peak
  // is 500.
  const json& ap = r["drawdown_views"]["account_path"];
  EXPECT_EQ(ap["max_drawdown_abs"].dump(), "200.0");
  EXPECT_EQ(ap["max_drawdown_pct"].dump(), "20.0");
  EXPECT_EQ(ap["trough_balance"].dump(), "800.0");
  EXPECT_EQ(ap["final_balance"].dump(), "400.0");
  EXPECT_EQ(ap["peak_balance"].dump(), "500.0");
  EXPECT_EQ(ap["trough_time"], "2024-01-02T00:00:00");
  EXPECT_EQ(ap["peak_time"],
            "2024-01-01T00:00:00");  // the withdrawal leaves the balance below the peak
  const json& ac = r["equity_curves"]["account_path"];
  // The curve begins with the balance after the first deposit, and has one point for each of the
  // four events without a separate start point.
  EXPECT_EQ(ac["initial_balance"].dump(), "1000.0");
  EXPECT_EQ(ac["final_balance"].dump(), "400.0");
  EXPECT_EQ(ac["points"].size(), 4U);
  // Without a report the first deposit stands in for the report's initial balance.
  const json& ro = r["drawdown_views"]["report_original"];
  // Only the trades move this balance: 1000 - 200 + 100 = 900. Adding the cash flows too would
  // count the deposit twice.
  EXPECT_EQ(ro["basis"], "first_positive_cash_flow");
  EXPECT_EQ(ro["initial_balance"].dump(), "1000.0");
  EXPECT_EQ(ro["final_balance"].dump(), "900.0");
  EXPECT_EQ(ro["trough_time"], "2024-01-02T00:00:00");
  EXPECT_EQ(r["equity_curves"]["report_original"]["basis"], "first_positive_cash_flow");
  // Totals by sign are kept apart, so 1000 and -500 remain visible beside their net of 500.
  const json& cs = r["cashflow_summary"];
  EXPECT_EQ(
      cs.dump(),
      R"({"available":true,"count":2,"first_time":"2024-01-01T00:00:00","last_negative_amount":-500.0,)"
      R"("last_negative_time":"2024-01-03T00:00:00","last_time":"2024-01-03T00:00:00","negative_total":-500.0,)"
      R"("net_total":500.0,"positive_total":1000.0})");
}

TEST(DrawdownViews, ReplacementCapital) {
  // Only the flows vary; one trade is always present, so the capital found in the view depends on
  // the flows alone.
  auto capital = [](json flows) {
    json r = call_ok(kMethod, {{"profits", {1}},
                               {"trade_events", {ev("2024-02-01T00:00:00", 1)}},
                               {"cash_flow_events", flows}});
    return r["drawdown_views"]["report_original"];
  };
  // The first deposit of each account counts: 5000 for A and 3000 for B. The later 2000 into A is
  // a top-up and adds nothing to the starting capital.
  EXPECT_EQ(
      capital({ev("2024-01-01T00:00:00", 5000, "1", "A"), ev("2024-01-02T00:00:00", 3000, "2", "B"),
               ev("2024-01-03T00:00:00", 2000, "3", "A")})["initial_balance"]
          .dump(),
      "8000.0");
  // The leading withdrawal is skipped, and the deposit is rounded to two decimals.
  EXPECT_EQ(capital({ev("2024-01-01T00:00:00", -5),
                     ev("2024-01-02T00:00:00", 1234.565)})["initial_balance"]
                .dump(),
            "1234.57");
  // A withdrawal alone offers no capital to start from, so the view gives a reason in place of
  // figures.
  EXPECT_EQ(capital({ev("2024-01-01T00:00:00", -5)})["reason"],
            "未找到报告摘要或正向初始资金流水。");
  // Trades without any flows leave the account path unavailable, with a reason other than the one
  // given when trade events are missing too.
  json no_flows =
      call_ok(kMethod, {{"profits", {1}}, {"trade_events", {ev("2024-02-01T00:00:00", 1)}}});
  EXPECT_EQ(no_flows["drawdown_views"]["account_path"]["reason"],
            "当前范围没有可用资金流水，无法计算真实余额路径。");
  EXPECT_EQ(no_flows["cashflow_summary"].dump(), R"({"available":false,"count":0})");
}

TEST(Events, OrderedByTextThenTicketThenKind) {
  // The space form sorts before the T form although it is later in time; equal keys keep order.
  json r = call_ok(kMethod, {{"profits", {1, 2, 3}},
                             {"trade_events",
                              {ev("2024-03-01T09:00:00", 1, "b"), ev("2024-03-01 10:00:00", 2),
                               ev("2024-03-01T09:00:00", 3, "a")}},
                             {"cash_flow_events",
                              {ev("2024-03-01T09:00:00", 100, "a"), ev("2024-03-05T00:00:00", 7),
                               ev("2024-03-05T00:00:00", -7)}}});
  // Each step between the running balances equals one event's amount, so this list reveals the
  // order of the events. A space sorts below the letter T, which puts the 10:00 event first; at
  // the same time and ticket the cash flow precedes the trade.
  json amounts = json::array();
  for (const json& p : r["equity_curves"]["account_path"]["points"]) amounts.push_back(p["equity"]);
  // 2 (space form), cash 100 at ticket a, trade 3 at ticket a, trade 1 at ticket b, then +7, -7.
  EXPECT_EQ(amounts.dump(), "[2.0,102.0,105.0,106.0,113.0,106.0]");
  // The two flows of 5 March have equal keys; since their order is kept, the -7 is the last one.
  EXPECT_EQ(r["cashflow_summary"]["last_negative_amount"].dump(), "-7.0");
  EXPECT_EQ(r["cashflow_summary"]["negative_total"].dump(), "-7.0");
}

TEST(SharpeViews, Mt5ReportRatio) {
  // The report type has outer spaces, capitals and a second word, and must still be recognized as
  // MT5.
  auto mt5 = [](json metrics) {
    json summary{{"report_type", " MT5 Account "}, {"report_metrics", metrics}};
    return call_ok(kMethod,
                   {{"profits", {1, -1}}, {"report_summaries", {summary}}})["sharpe_views"];
  };
  json v = mt5({{"sharpe_ratio", 1.25}});
  EXPECT_EQ(v["mt5_report"]["value"].dump(), "1.25");
  EXPECT_EQ(v["mt5_report"]["available"], true);
  // The standardized ratio stays preferred even when the report supplies one.
  EXPECT_EQ(v["preferred"], "standardized");
  // A report whose ratio is null gives a different reason from having no such report, which is
  // report_summary_missing.
  EXPECT_EQ(mt5({{"sharpe_ratio", nullptr}})["mt5_report"]["reason"], "report_metric_missing");
  // These state how the ratio is worked out: deviation over n - 1, and a yearly factor of 252 that
  // enters as its square root, as the daily returns test computes it.
  EXPECT_EQ(v["standardized"]["std_ddof"].dump(), "1");
  EXPECT_EQ(v["standardized"]["annualization_factor"].dump(), "252.0");
}

}  // namespace
}  // namespace kovra::compute
