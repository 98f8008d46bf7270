// Histories whose balance falls through zero, through the engine's own analyses: no percentage is
// taken of a balance at or below zero, and every ratio of day returns agrees with the others.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core_method_fixture.hpp"

namespace kovra::engine {
namespace {

using testing::json;

constexpr std::int64_t kDay = 86400;
constexpr std::int64_t kJan1 = 1704067200;  // 2024-01-01T00:00:00Z
constexpr const char* kReason = "权益曾降到零或以下";

class EquityFloor : public testing::CoreMethodFixture {
 protected:
  // One trade a day at noon from 1 January (or on the given days after it), all of one EA, on a
  // basis of 1000.
  json account(const std::vector<double>& profits, const std::vector<std::int64_t>& days = {}) {
    std::vector<importers::ImportedTrade> trades;
    for (std::size_t i = 0; i < profits.size(); ++i) {
      const std::int64_t day = i < days.size() ? days[i] : static_cast<std::int64_t>(i);
      const auto at = kJan1 + day * kDay + 43200;
      auto t = trade("t" + std::to_string(i), "EURUSD", "buy", at - 3600, at, profits[i]);
      t.magic = 7;
      trades.push_back(std::move(t));
    }
    return with(selection_of(std::move(trades), "floor" + std::to_string(++stored_)),
                {{"initial_balance", 1000.0}});
  }
  int stored_ = 0;
};

// The figure `key` of `record` is left out, its reason beside it.
void expect_left_out(const json& record, const std::string& key) {
  EXPECT_TRUE(record[key].is_null()) << key;
  EXPECT_EQ(record[key + "_reason"], kReason) << key;
}

// 1000, 1200, 700, -200 on the third day, 100 by the fourth, then up and down again: a loss on a
// negative balance would read as a gain, and a recovery from near nothing as a huge one.
const std::vector<double> kThroughZero{200, -500, -900, 300, 400, -100, 50, -20, 30, -10};

// Every member of `v`, at any depth, whose name `counted` takes lies within 100 of zero when it
// is a number.
void expect_within_100(const json& v, const std::string& where,
                       bool (*counted)(const std::string& key)) {
  if (v.is_array()) {
    for (std::size_t i = 0; i < v.size(); ++i)
      expect_within_100(v[i], where + "/" + std::to_string(i), counted);
    return;
  }
  if (!v.is_object()) return;
  for (const auto& [key, x] : v.items()) {
    if (counted(key) && x.is_number())
      EXPECT_LE(std::fabs(x.get<double>()), 100.0) << where << "/" << key;
    expect_within_100(x, where + "/" + key, counted);
  }
}

// Every drawdown percentage anywhere in `v` lies within 100 of zero.
void expect_within_floor(const json& v, const std::string& where) {
  expect_within_100(v, where, [](const std::string& key) {
    return (key.find("drawdown_pct") != std::string::npos ||
            key.find("dd_pct") != std::string::npos || key == "depth_pct" ||
            key == "ulcer_index") &&
           key.find("delta") == std::string::npos;
  });
}

TEST_F(EquityFloor, EveryAnalysisKeepsItsDrawdownsWithinTheFloor) {
  const json sel = account(kThroughZero);
  struct Case {
    const char* method;
    json extra;
    std::vector<std::pair<std::string, json>> want;  // JSON pointer, value
  };
  const std::vector<Case> cases = {
      {"metrics.drawdown", json::object(), {}},
      {"metrics.basic", json::object(), {{"/max_drawdown_pct", 100.0}}},
      {"strategy.profile", json::object(), {{"/metrics/max_drawdown_pct", 100.0}}},
      {"advanced.risk_metrics", json::object(), {}},
      {"advanced.magic_compare", {{"magics", {7}}}, {{"/kpis/0/max_drawdown_pct", 100.0}}},
      {"public_profile.generate", json::object(), {{"/kpi_card/max_dd_pct", 100.0}}},
      {"oos.consistency", {{"oos_pct", 0.5}}, {{"/is_kpi/max_dd_pct", 100.0}}},
      {"professional.causal_positioning", {{"min_history", 2}}, {}},
      {"professional.parameter_lab",
       {{"experiment", "fixed_fractional_risk_pct"}, {"values", {0.5, 1, 2}}},
       {}},
  };
  for (const Case& c : cases) {
    const json r = ok(c.method, with(sel, c.extra));
    ASSERT_TRUE(r.is_object()) << c.method;
    for (const auto& [at, want] : c.want)
      EXPECT_EQ(r.at(json::json_pointer(at)), want) << c.method << " " << at;
    expect_within_floor(r, c.method);
  }
}

// 1000 falls to exactly 0, then to -10, and climbs back past zero (+500 from -10), then moves by
// at most half of a positive balance: every percentage of a positive balance here lies within
// 100 of zero, so a figure beyond that was taken of the balance at or below zero.
std::vector<double> zero_and_back() {
  std::vector<double> p{-1000, -10, 500, 245, -367.5};
  for (int i = 0; i < 12; ++i) p.insert(p.end(), {60.0, -40.0});
  return p;
}

// Every percentage anywhere in `v` (a member named `pct` or ending in `_pct`, and the ulcer
// index) lies within 100 of zero, or is left out. Differences between two percentages are not
// percentages of a balance.
void expect_no_percentage_past_the_floor(const json& v, const std::string& where) {
  expect_within_100(v, where, [](const std::string& key) {
    return (key == "pct" || key.ends_with("_pct") || key == "ulcer_index") &&
           !key.starts_with("delta_");
  });
}

TEST_F(EquityFloor, NoAnalysisTakesAPercentageOfABalanceAtOrBelowZero) {
  const json sel = account(zero_and_back());
  struct Case {
    const char* method;
    json extra;
  };
  const std::vector<Case> cases = {
      {"metrics.basic", json::object()},
      {"metrics.drawdown", json::object()},
      {"metrics.monthly_returns", json::object()},
      {"metrics.distribution", json::object()},
      {"metrics.sessions", json::object()},
      {"packs.core", json::object()},
      {"packs.daily", json::object()},
      {"packs.risk", json::object()},
      {"packs.strategy", json::object()},
      {"strategy.profile", json::object()},
      {"strategy.diagnostics", json::object()},
      {"strategy.rating", json::object()},
      {"strategy.compounding", json::object()},
      {"advanced.risk_metrics", json::object()},
      {"advanced.magic_compare", {{"magics", {7}}}},
      {"advanced.magic_groups", json::object()},
      {"public_profile.generate", json::object()},
      {"oos.consistency", {{"oos_pct", 0.5}}},
      {"quantstats.validate", json::object()},
      {"calendar.daily_pnl", {{"year", 2024}, {"month", 1}}},
      {"daily.summary", json::object()},
      {"daily.rolling_trend", json::object()},
      {"retail.daily_risk_budget", {{"daily_loss_limit_pct", 3.0}}},
      {"retail.discipline_score", {{"target_risk_pct", 1.0}}},
      {"retail.equity_milestones", {{"goal_amount", 1200.0}}},
      {"retail.compounding_projection", json::object()},
      {"retail.trading_style", json::object()},
      {"retail.symbol_deep_dive", {{"symbol", "EURUSD"}}},
      {"strategy_meta.degradation_warning", json::object()},
      {"strategy_meta.summary", json::object()},
      {"lifecycle.compute", json::object()},
      {"ps.simulate", json::object()},
      {"ps.compare_all", json::object()},
      {"professional.causal_positioning", {{"min_history", 2}}},
      {"professional.parameter_lab",
       {{"experiment", "fixed_fractional_risk_pct"}, {"values", {0.5, 1, 2}}}},
  };
  for (const Case& c : cases) {
    const json r = ok(c.method, with(sel, c.extra));
    ASSERT_TRUE(r.is_object() || r.is_array()) << c.method;
    expect_no_percentage_past_the_floor(r, c.method);
  }
  // The day pack's rows: the days that start at 0 and at -10 show no return, and say why.
  const json days = ok("packs.daily", sel)["days"];
  ASSERT_GE(days.size(), 4u) << days.dump();
  EXPECT_EQ(days[0]["return_pct"], -100.0);
  expect_left_out(days[1], "return_pct");
  expect_left_out(days[2], "return_pct");
  EXPECT_NEAR(days[3]["return_pct"].get<double>(), 50.0, 1e-9);
  EXPECT_FALSE(days[3].contains("return_pct_reason"));
}

TEST_F(EquityFloor, DayReturnRatiosAgreeAcrossTheAnalyses) {
  const json sel = account(kThroughZero);
  const json profile = ok("strategy.profile", sel);
  const json check = ok("quantstats.validate", sel);
  const json shared = ok("public_profile.generate", sel);
  ASSERT_TRUE(profile["available"]) << profile.dump();
  ASSERT_TRUE(check["available"]) << check.dump();
  EXPECT_TRUE(check["all_match"]) << check.dump();
  for (const json& c : check["checks"]) {
    if (c["metric"] == "sharpe" || c["metric"] == "sortino")
      EXPECT_EQ(c["engine"], profile["metrics"][c["metric"].get<std::string>()]) << c.dump();
  }
  // By hand: the day from -200 counts as no return; the others are taken of the day's balance.
  const std::vector<double> r{0.2,  -500.0 / 1200.0, -900.0 / 700.0, 0.0,          4.0,
                              -0.2, 50.0 / 400.0,    -20.0 / 450.0,  30.0 / 430.0, -10.0 / 460.0};
  double mean = 0.0, var = 0.0;
  for (double x : r) mean += x / 10.0;
  for (double x : r) var += (x - mean) * (x - mean) / 9.0;
  const double sharpe = mean / std::sqrt(var) * std::sqrt(252.0);
  EXPECT_NEAR(profile["metrics"]["sharpe"].get<double>(), sharpe, 1e-9);
  EXPECT_NEAR(shared["kpi_card"]["sharpe"].get<double>(), sharpe, 1e-4);
  EXPECT_EQ(profile["metrics"]["max_drawdown_pct"], 100.0);
}

TEST_F(EquityFloor, PublicProfilePublishesNoFigurePastTheFloor) {
  const json r = ok("public_profile.generate", account(kThroughZero));
  ASSERT_EQ(r["available"], true) << r.dump();
  const json& s = r["summary"];
  EXPECT_EQ(s["current_balance"], 1000.0 - 550.0);
  // The start's capital was lost on the way: neither a total nor a yearly return is published.
  expect_left_out(s, "total_return_pct");
  expect_left_out(s, "cagr_pct");
  EXPECT_EQ(r["kpi_card"]["max_dd_pct"], 100.0);
  EXPECT_FALSE(r["kpi_card"].contains("max_dd_pct_reason"));
  for (const json& v : r["drawdown_curve"]) {
    EXPECT_LE(v.get<double>(), 0.0);
    EXPECT_GE(v.get<double>(), -100.0);
  }
  EXPECT_EQ(r["drawdown_curve"][3], -100.0);
}

TEST_F(EquityFloor, MonthFromABalanceAtOrBelowZeroHasNoReturn) {
  // -1200 in January (the balance ends at -200), +500 in February, +100 in March.
  const json r = ok("public_profile.generate", account({-1200, 500, 100}, {10, 40, 70}));
  const json& m = r["monthly_returns"];
  ASSERT_EQ(m.size(), 3u);
  EXPECT_EQ(m[0]["return_pct"], -120.0);
  EXPECT_FALSE(m[0].contains("return_pct_reason"));
  expect_left_out(m[1], "return_pct");  // from -200
  EXPECT_EQ(m[1]["pnl_usd"], 500.0);
  EXPECT_NEAR(m[2]["return_pct"].get<double>(), 100.0 / 300.0 * 100.0, 1e-4);  // from 300
  EXPECT_FALSE(m[2].contains("return_pct_reason"));
}

TEST_F(EquityFloor, LaterSegmentBelowZeroHasNoDrawdownAndSaysWhy) {
  // The earlier ten days end at -265; the later ten stay below zero.
  std::vector<double> p{100, -50, 100, -50, 100, -1500, 10, 5, 10, 10};
  for (int i = 0; i < 5; ++i) p.insert(p.end(), {-30.0, 20.0});
  const json r = ok("oos.consistency", with(account(p), {{"oos_start_date", "2024-01-11"}}));
  ASSERT_EQ(r["available"], true) << r.dump();
  const json& later = r["oos_kpi"];
  EXPECT_EQ(later["n_trades"], 10);
  expect_left_out(later, "max_dd_pct");
  expect_left_out(later, "sharpe");
  // The earlier segment started at 1000: its fall through zero is all of its peak.
  EXPECT_EQ(r["is_kpi"]["max_dd_pct"], 100.0);
  EXPECT_FALSE(r["is_kpi"].contains("max_dd_pct_reason"));
  std::string all;
  for (const json& w : r["warnings"]) all += w.get<std::string>() + "\n";
  EXPECT_EQ(all.find("too few days"), std::string::npos) << all;
  EXPECT_NE(all.find("later segment's balance was at or below zero"), std::string::npos) << all;
  EXPECT_NE(all.find("later segment's balance never rose above zero"), std::string::npos) << all;
  EXPECT_EQ(all.find("earlier segment's balance"), std::string::npos) << all;
}

TEST_F(EquityFloor, BenchmarkStillRefusesWithTheSameReason) {
  const json r = ok("benchmark.compare", with(account(kThroughZero), {{"benchmark_id", "flat"}}));
  EXPECT_EQ(r["available"], false) << r.dump();
  EXPECT_EQ(r["message"], std::string(kReason) + "，无法计算日收益率");
}

}  // namespace
}  // namespace kovra::engine
