// Analyses through the method table on a small hand-made account: figures by hand, and the
// engine road equal to the core run on the prepared parameters.
#include <gtest/gtest.h>

#include <kovra/compute_core.hpp>

#include "engine_fixture.hpp"

namespace kovra::engine {
namespace {

using testing::json;

// Trade times are built from this Monday midnight: whole days added give the weekday and the
// remainder gives the UTC hour. kMon + 35 * kDay is a Monday again, 19 February, which puts the
// last trade in another month.
constexpr std::int64_t kMon = 1705276800;  // 2024-01-15T00:00:00Z, a Monday
constexpr std::int64_t kDay = 86400;

// Stores one four-trade report before each test and keeps its account id, so every expected figure
// can be worked out from the trades in SetUp. Many tests compare two roads:
// computecore.snapshot_params returns the core method's name and its prepared parameters,
// dispatch_method runs the core on them directly, and the answer must match what the engine gives
// for the same selection.
class AnalysisMethods : public testing::EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    importers::ImportedReport r;
    r.source_type = "mt4_html";
    // The results +100, -40, +60 and -20 net 100 with a mean of 25. The third trade opens on
    // Tuesday at 20:00 and closes exactly at Wednesday midnight, so it tells figures taken by
    // opening time from those taken by closing time.
    r.trades = {trade("1", "EURUSD", "buy", kMon + 9 * 3600, kMon + 10 * 3600, 100),
                trade("2", "EURUSD", "sell", kMon + kDay + 14 * 3600, kMon + kDay + 15 * 3600, -40),
                trade("3", "XAUUSD", "buy", kMon + kDay + 20 * 3600, kMon + 2 * kDay, 60),
                trade("4", "GBPUSD", "buy", kMon + 35 * kDay + 3600, kMon + 35 * kDay + 7200, -20)};
    auto s = store(r, "file");
    // A fatal failure here makes GoogleTest skip the test body, so no test runs with an empty
    // account id.
    ASSERT_TRUE(s.has_value());
    account_ = (*s)["account_id"];
  }
  // A method may be listed in the table with a null handler, so finding the name is not enough.
  // Both an unlisted name and a null handler give false, and the callers then skip that method or
  // the whole test.
  bool core_has(std::string_view method) {
    for (const auto& e : kovra::compute::method_table()) {
      if (e.name == method) return e.handler != nullptr;
    }
    return false;
  }
  // The selection of the stored account alone, with no project and no filter. Tests copy it and
  // add their own parameters, so the account stays the same on both roads.
  json sel() { return {{"account_id", account_}, {"project_id", nullptr}, {"filter", nullptr}}; }
  std::string account_;
};

TEST_F(AnalysisMethods, SnapshotCarriesAlignedSeries) {
  auto snap =
      ok("computecore.snapshot_params", {{"method", "metrics.sessions"}, {"params", sel()}});
  // The snapshot answers with the core's name for the method, not the engine name that was asked
  // for; that name is what dispatch_method takes.
  EXPECT_EQ(snap["method"], "sessions.compute");
  const json& p = snap["params"];
  // The series are aligned: index i is the same trade in each array, here in the order of the
  // stored trades.
  EXPECT_EQ(p["profit_net"], json({100.0, -40.0, 60.0, -20.0}));
  // Monday is 0. The third entry is 1 although that trade closes on Wednesday, so the weekday is
  // that of the opening; the hours below are opening hours too.
  EXPECT_EQ(p["weekday"], json({0, 1, 1, 0}));
  EXPECT_EQ(p["hour"], json({9, 14, 20, 1}));
  EXPECT_EQ(p["entry_session"], json({"london", "overlap_lon_ny", "ny", "asia"}));
  // The core gets series rather than a selection, so the account id must not be passed on to it.
  EXPECT_FALSE(p.contains("account_id"));

  auto monthly =
      ok("computecore.snapshot_params", {{"method", "metrics.monthly_returns"}, {"params", sel()}});
  EXPECT_EQ(monthly["params"]["month_period"], json({"2024-01", "2024-01", "2024-01", "2024-02"}));
  // A week is written as its Monday and Sunday, both included.
  EXPECT_EQ(monthly["params"]["week_period"][0], "2024-01-15/2024-01-21");

  auto basic = ok("computecore.snapshot_params", {{"method", "metrics.basic"}, {"params", sel()}});
  EXPECT_EQ(basic["method"], "basic.compute_metrics");
  EXPECT_EQ(basic["params"]["close_times"][0], "2024-01-15T10:00:00Z");
  EXPECT_EQ(basic["params"]["trade_events"].size(), 4u);

  // A listing of trades has no core method to prepare parameters for, so it is refused with a code
  // of its own instead of an empty snapshot.
  auto refused =
      call("computecore.snapshot_params", {{"method", "trades.list"}, {"params", sel()}});
  EXPECT_EQ(refused.error().code, "COMPUTE.NOT_ELIGIBLE");
}

TEST_F(AnalysisMethods, EngineRoadEqualsTheCoreOnPreparedParameters) {
  for (const std::string method :
       {"metrics.sessions", "metrics.distribution", "metrics.monthly_returns"}) {
    auto snap = ok("computecore.snapshot_params", {{"method", method}, {"params", sel()}});
    // The result is nested: the outer level is empty when the core does not have the method, the
    // inner one holds either the value or the core's error. The two are checked separately, so a
    // module that is not built is passed over while a failing one fails the test.
    auto core = kovra::compute::dispatch_method(snap["method"].get<std::string>(), snap["params"]);
    if (!core) continue;  // that core module is not built
    ASSERT_TRUE(core->has_value()) << core->error().message;
    json engine = ok(method, sel());
    engine.erase("stats");  // the page's name for the core's summary
    // Comparing the dumped text demands equality of every member and number, with no tolerance.
    // The added "stats" has to be erased first, or the engine's answer would differ from the
    // core's by that one member.
    EXPECT_EQ(engine.dump(), core->value().dump()) << method;
    // The core method's own name over a selection gives the same.
    EXPECT_EQ(ok(snap["method"], sel()).dump(), core->value().dump()) << method;
  }
}

// The simulations over a selection: the engine answers under the core's names from the stored
// trades, the same as the core on the prepared parameters; ps.risk_of_ruin prepares them too.
TEST_F(AnalysisMethods, SimulationsOverTheSelection) {
  // The engine's ps.risk_of_ruin and the core's own name lead to the same method, so the snapshot
  // must show the core name and the same trade series as the others.
  auto ror = ok("computecore.snapshot_params", {{"method", "ps.risk_of_ruin"}, {"params", sel()}});
  EXPECT_EQ(ror["method"], "risk_of_ruin.compute_ror_full");
  EXPECT_EQ(ror["params"]["profit_net"], json({100.0, -40.0, 60.0, -20.0}));
  EXPECT_EQ(ror["params"]["r_multiple"].size(), 4u);
  auto stress =
      ok("computecore.snapshot_params", {{"method", "stress_test.run"}, {"params", sel()}});
  EXPECT_EQ(stress["params"]["lots"].size(), 4u);
  for (const char* method :
       {"montecarlo.run_montecarlo", "risk_of_ruin.compute_ror_full", "stress_test.run"}) {
    if (!core_has(method)) continue;
    json caller = sel();
    // A fixed seed is what makes two separate random runs comparable; it has to reach the core
    // through the snapshot as well as through the engine call.
    caller["seed"] = 3;
    caller["iterations"] = 40;
    auto snap = ok("computecore.snapshot_params", {{"method", method}, {"params", caller}});
    auto core = kovra::compute::dispatch_method(method, snap["params"]);
    ASSERT_TRUE(core && core->has_value()) << method;
    EXPECT_EQ(ok(method, caller).dump(), core->value().dump()) << method;
  }
  auto mc = ok("montecarlo.run_montecarlo", {{"account_id", account_}, {"iterations", 7}});
  // The number of runs is the caller's, while the sample size is the number of stored trades, so 7
  // and 4 cannot be mistaken for each other.
  EXPECT_EQ(mc["iterations"], 7);
  EXPECT_EQ(mc["assumptions"]["sample_trades"], 4);
  EXPECT_EQ(call("stress_test.run", {{"account_id", account_}, {"seed", -1}}).error().message,
            "seed 必须是非负整数");
}

// A bound on the core's work refuses over the selection as over a caller's series: the message,
// and beside it in the failure's data the code with its figures, for the page's language.
TEST_F(AnalysisMethods, AWorkRefusalOverTheSelectionCarriesItsCode) {
  json caller = sel();
  // 2001 simulations of 10000 steps make 20,010,000, just over the limit of 20,000,000 given in
  // the failure's data. One simulation fewer would land exactly on the limit.
  caller["horizon"] = 10000;
  caller["n_simulations"] = 2001;
  for (const char* method : {"ps.risk_of_ruin", "risk_of_ruin.compute_ror_full"}) {
    SCOPED_TRACE(method);
    auto r = call(method, caller);
    ASSERT_FALSE(r.has_value());
    EXPECT_EQ(r.error().code, "COMPUTE.INVALID_PARAMS");
    EXPECT_EQ(r.error().message, "n_simulations × horizon 过大；请降低模拟次数或交易步数");
    EXPECT_EQ(
        r.error().data,
        (json{{"message_code",
               {{"code", "core.work.ruin_paths"},
                {"params", {{"simulations", 2001}, {"horizon", 10000}, {"limit", 20000000}}}}}}));
  }
}

// The compounding comparison under its engine name and the portfolio search over the stored
// accounts: the engine's answer is the core's on the prepared parameters.
TEST_F(AnalysisMethods, CompoundingAndPortfolioSearchOverTheSelection) {
  json caller = sel();
  caller["risk_pct"] = 1.0;
  auto snap =
      ok("computecore.snapshot_params", {{"method", "strategy.compounding"}, {"params", caller}});
  EXPECT_EQ(snap["method"], "compounding.compute");
  EXPECT_EQ(snap["params"]["profit_net"], json({100.0, -40.0, 60.0, -20.0}));
  EXPECT_EQ(snap["params"]["lots"].size(), 4u);
  // The parameter risk_pct must survive the preparation, which the check of the compounded part
  // below confirms with the caller's 1.0.
  auto core = kovra::compute::dispatch_method("compounding.compute", snap["params"]);
  ASSERT_TRUE(core && core->has_value());
  EXPECT_EQ(ok("strategy.compounding", caller).dump(), core->value().dump());
  EXPECT_EQ(core->value()["trade_count"], 4);
  EXPECT_EQ(core->value()["compounded"]["risk_pct"], 1.0);

  // One account: too few for a portfolio.
  auto one = ok("portfolio_master.search", sel());
  // Too few accounts is an ordinary answer with a message, not an error, which is why it is
  // fetched with ok(). This call must come before the second report is stored.
  EXPECT_EQ(one["message"], "need at least 2 accounts");
  EXPECT_EQ(one["n_accounts_total"], 1);
  importers::ImportedReport second;
  second.source_type = "mt4_html";
  second.trades = {trade("9", "EURUSD", "buy", kMon + 9 * 3600, kMon + 11 * 3600, -30),
                   trade("8", "USDJPY", "sell", kMon + 35 * kDay, kMon + 35 * kDay + 60, 45)};
  ASSERT_TRUE(store(second, "second").has_value());
  // With no account_id the selection covers all stored accounts, here two. The seed is fixed
  // because the search is run twice and the two answers are compared as text.
  const json all = {{"project_id", nullptr}, {"filter", nullptr}, {"seed", 5}};
  auto search = ok("portfolio_master.search", all);
  EXPECT_EQ(search["available"], true);
  EXPECT_EQ(search["n_accounts_total"], 2);
  // Two accounts taken two at a time give a single combination, hence one entry in top_portfolios.
  EXPECT_EQ(search["k"], 2);
  ASSERT_EQ(search["top_portfolios"].size(), 1u);
  // Both accounts' capital: the default balance each.
  EXPECT_EQ(search["top_portfolios"][0]["stats"]["initial_balance"], 20000.0);
  // The days are the union over both accounts by closing date: 15, 16 and 17 January from the
  // first and 19 February from both. The second account's 15 January adds no new day.
  EXPECT_EQ(search["top_portfolios"][0]["stats"]["daily_observations"], 4);
  EXPECT_EQ(search["single_account_stats"].size(), 2u);
  auto portfolio =
      ok("computecore.snapshot_params", {{"method", "portfolio_master.search"}, {"params", all}});
  auto by_core = kovra::compute::dispatch_method("portfolio_master.search", portfolio["params"]);
  ASSERT_TRUE(by_core && by_core->has_value());
  EXPECT_EQ(search.dump(), by_core->value().dump());
}

TEST_F(AnalysisMethods, SessionsAndDistributionFiguresByHand) {
  if (!core_has("sessions.compute") || !core_has("distribution.compute")) GTEST_SKIP();
  auto s = ok("metrics.sessions", sel());
  ASSERT_EQ(s["by_weekday"].size(), 7u);
  // Trades 1 and 4 open on a Monday: 100 - 20 = 80. The table has seven rows even though only two
  // weekdays were traded.
  EXPECT_EQ(s["by_weekday"][0]["count"], 2);
  EXPECT_DOUBLE_EQ(s["by_weekday"][0]["net_profit"].get<double>(), 80.0);
  auto d = ok("metrics.distribution", {{"account_id", account_}, {"by", "profit"}, {"bins", 4}});
  EXPECT_EQ(d["stats"]["count"], 4);
  EXPECT_DOUBLE_EQ(d["stats"]["mean"].get<double>(), 25.0);
  EXPECT_EQ(d["counts"].size(), 4u);
  auto hours = ok("metrics.distribution", {{"account_id", account_}, {"by", "duration_h"}});
  // The longest trade is the third, from 20:00 to midnight, which is 4 hours.
  EXPECT_DOUBLE_EQ(hours["stats"]["max"].get<double>(), 4.0);
  EXPECT_EQ(call("metrics.distribution", {{"by", "lots"}}).error().code, "RPC.INVALID_PARAMS");
}

TEST_F(AnalysisMethods, CorePackWhenTheCoreHasItsMethods) {
  for (const char* m : {"basic.compute_metrics", "sessions.compute", "distribution.compute"}) {
    if (!core_has(m)) GTEST_SKIP() << m << " not built";
  }
  auto pack = ok("packs.core", sel());
  EXPECT_EQ(pack["metrics"]["trade_count"], 4);
  EXPECT_DOUBLE_EQ(pack["metrics"]["net_profit"].get<double>(), 100.0);
  // The stored report has no cash flows, so this view is marked unavailable, while the
  // standardized one still gives 100 / 10000 = 1 percent on the default balance.
  EXPECT_EQ(pack["metrics"]["return_views"]["cashflow_adjusted"]["available"], false);
  EXPECT_DOUBLE_EQ(pack["metrics"]["return_views"]["standardized"]["return_pct"].get<double>(),
                   1.0);
  EXPECT_EQ(pack["metrics"]["record_kind"], "account_history");
  // Days are counted by closing time: the third trade falls on Wednesday, giving four days. By
  // opening time it would share Tuesday with the second and give three.
  EXPECT_EQ(pack["metrics"]["trading_day_count"], 4);
  EXPECT_EQ(pack["monthly"]["matrix"].size(), 1u);
  EXPECT_EQ(pack["distribution"]["stats"]["count"], 4);
  EXPECT_TRUE(pack["drawdown"]["drawdown_views"].is_object());
  EXPECT_EQ(pack["drawdown"]["max_drawdown_abs"], pack["metrics"]["max_drawdown_abs"]);
  EXPECT_EQ(ok("metrics.basic", sel()).dump(), pack["metrics"].dump());
}

TEST_F(AnalysisMethods, DailyAndStrategyPacks) {
  auto daily = ok("packs.daily", sel());
  EXPECT_EQ(daily["summary"]["trading_days"], 4);
  // From 15 January to 19 February with both ends counted: 35 days apart, so 36.
  EXPECT_EQ(daily["summary"]["calendar_days"], 36);
  EXPECT_EQ(daily["summary"]["best_day"]["date"], "2024-01-15");
  EXPECT_DOUBLE_EQ(daily["summary"]["worst_day"]["pnl"].get<double>(), -40.0);
  EXPECT_DOUBLE_EQ(daily["days"].back()["balance"].get<double>(), 10100.0);
  auto strategy = ok("packs.strategy", sel());
  // EURUSD nets 100 - 40 = 60 and XAUUSD also 60, so only the place of the losing GBPUSD is
  // checked, not the order of the tied two.
  EXPECT_EQ(strategy["by_symbol"].back()["key"], "GBPUSD");
  EXPECT_EQ(strategy["by_symbol"].size(), 3u);
  EXPECT_EQ(strategy["by_side"].size(), 2u);
  EXPECT_EQ(call("packs.portfolio", {{"account_ids", json::array()}}).error().code,
            "RPC.INVALID_PARAMS");
}

}  // namespace
}  // namespace kovra::engine

namespace kovra::engine {
namespace {

// Each analysis is run before and after a write over the same selection, so an answer kept from
// before the write would show up as an outdated count: 4 trades, then 3 with the tagged one
// filtered out, then 0 once the import is undone.
TEST_F(AnalysisMethods, WritesAreSeenByTheNextAnalysis) {
  EXPECT_EQ(ok("packs.strategy", sel())["trade_count"], 4);
  auto rows = ok("trades.list", sel())["rows"];
  ok("trades.update_tag", {{"trade_id", rows[0]["id"]}, {"is_outlier", true}});
  json excluded = sel();
  excluded["filter"] = {{"exclude_outliers", true}};
  EXPECT_EQ(ok("packs.strategy", excluded)["trade_count"], 3);
  auto imports = ok("imports.list", {{"account_id", account_}});
  ok("imports.undo", {{"import_id", imports[0]["id"]}});
  EXPECT_EQ(ok("packs.strategy", sel())["trade_count"], 0);
  EXPECT_EQ(ok("packs.strategy", excluded)["trade_count"], 0);
}

}  // namespace
}  // namespace kovra::engine

namespace kovra::engine {
namespace {

using ReturnViews = testing::EngineFixture;

TEST_F(ReturnViews, AccountWithCashFlows) {
  constexpr std::int64_t t0 = 1704067200;
  importers::ImportedReport r;
  r.source_type = "mt4_html";
  r.summary.initial_deposit = 2000.0;
  // The first deposit is there for the whole ten days up to the close and the second for the last
  // five, so they weigh 1 and 0.5 in the average capital of 1500, and the return is about 6.67
  // percent.
  r.cash_flows = {{t0, "", 1000.0, "deposit", ""}, {t0 + 5 * 86400, "", 1000.0, "deposit", ""}};
  r.trades = {trade("1", "EURUSD", "buy", t0 + 3600, t0 + 10 * 86400, 100.0)};
  auto stored = store(r, "flows");
  ASSERT_TRUE(stored.has_value());
  auto m =
      ok("metrics.basic", {{"account_id", (*stored)["account_id"]}, {"initial_balance", 2000.0}});
  const json& v = m["return_views"];
  EXPECT_EQ(v["record_kind"], "account_history");
  EXPECT_EQ(v["preferred"], "cashflow_adjusted");
  // Modified Dietz: 100 / (1000 x 10/10 + 1000 x 5/10).
  EXPECT_NEAR(v["cashflow_adjusted"]["return_pct"].get<double>(), 100.0 / 1500.0 * 100.0, 1e-9);
  // Here the 100 is set against the report's initial deposit of 2000, and in the next line against
  // the caller's initial_balance, also 2000; neither takes account of when the money came in.
  EXPECT_NEAR(v["report_initial"]["return_pct"].get<double>(), 5.0, 1e-12);
  EXPECT_NEAR(v["standardized"]["return_pct"].get<double>(), 5.0, 1e-12);
  EXPECT_EQ(m["cashflow_summary"]["count"], 2);
}

}  // namespace
}  // namespace kovra::engine

namespace kovra::engine {
namespace {

using MonthlyReturns = testing::EngineFixture;

TEST_F(MonthlyReturns, MatrixOnTheRunningBalance) {
  importers::ImportedReport r;
  r.source_type = "mt4_html";
  r.trades = {trade("1", "EURUSD", "buy", 1705000000, 1705300000, 500.0),   // 2024-01
              trade("2", "EURUSD", "buy", 1709300000, 1709400000, -200.0),  // 2024-03
              trade("3", "EURUSD", "buy", 1736000000, 1736100000, 100.0)};  // 2025-01
  auto stored = store(r, "monthly");
  ASSERT_TRUE(stored.has_value());
  auto m = ok("metrics.monthly_returns",
              {{"account_id", (*stored)["account_id"]}, {"initial_balance", 10000.0}});
  ASSERT_EQ(m["matrix"].size(), 2u);
  const json& y2024 = m["matrix"][0];
  EXPECT_EQ(y2024["year"], 2024);
  EXPECT_DOUBLE_EQ(y2024["cells"][0]["return_pct"].get<double>(), 5.0);
  // February has no trades but keeps its cell with zero, so a cell's index is the month less one.
  EXPECT_DOUBLE_EQ(y2024["cells"][1]["pnl"].get<double>(), 0.0);
  // Each month is measured on the balance at its start: 10000 + 500 = 10500 for March. The year as
  // a whole is measured on its own opening balance, 300 / 10000 = 3 percent, and 2025 then starts
  // from 10300.
  EXPECT_DOUBLE_EQ(y2024["cells"][2]["return_pct"].get<double>(), -200.0 / 10500.0 * 100.0);
  EXPECT_DOUBLE_EQ(y2024["year_pnl"].get<double>(), 300.0);
  EXPECT_DOUBLE_EQ(y2024["year_return_pct"].get<double>(), 3.0);
  EXPECT_DOUBLE_EQ(m["matrix"][1]["cells"][0]["return_pct"].get<double>(), 100.0 / 10300.0 * 100.0);
  EXPECT_EQ(m["years"], json({2024, 2025}));
  EXPECT_EQ(m["months"].size(), 12u);
  EXPECT_EQ(m["ytd"][1]["year"], 2025);
}

}  // namespace
}  // namespace kovra::engine

namespace kovra::engine {
namespace {

using RiskPack = testing::EngineFixture;

TEST_F(RiskPack, SampleDataCarriesEveryMemberThePagesRead) {
  auto sample = ok("imports.create_sample_data");
  EXPECT_EQ(sample["trade_count"], 420);
  auto pack =
      ok("packs.risk", {{"account_id", sample["account_id"]}, {"initial_balance", 10000.0}});
  // Each of these must be an object, even where a figure cannot be given, since the pages read
  // members inside it.
  for (const char* key :
       {"sqn", "z_score", "ulcer", "k_ratio", "stagnation", "time_under_water", "recovery"}) {
    EXPECT_TRUE(pack["advanced"][key].is_object()) << key;
  }
  const json& m = pack["mfe_mae"];
  EXPECT_EQ(m["availability"]["available"], true);
  EXPECT_DOUBLE_EQ(m["data_quality"]["mfe_mae_coverage_pct"].get<double>(), 100.0);
  EXPECT_EQ(m["data_quality"]["symbol_specs"].size(), 4u);
  EXPECT_EQ(m["stop_loss_diag"]["available"], true);
  EXPECT_FALSE(m["mfe_histogram"]["edges"].empty());
}

TEST_F(RiskPack, StopLossSimulationReplaysTheListedDistances) {
  auto sample = ok("imports.create_sample_data");
  const json sel = {{"account_id", sample["account_id"]}};
  json params = sel;
  // The repeated 10 checks that duplicates are dropped while the order of first appearance is
  // kept, so 25.5 is at index 1.
  params["sl_pips_test"] = {10, 25.5, 10};
  auto sim = ok("advanced.sl_simulation", params);
  EXPECT_EQ(sim["available"], true);
  // A repeated distance is replayed once.
  ASSERT_EQ(sim["results"].size(), 2u);
  EXPECT_DOUBLE_EQ(sim["results"][1]["sl_pips"].get<double>(), 25.5);
  const double baseline = sim["baseline_total_pips"].get<double>();
  for (const auto& r : sim["results"]) {
    // The difference is checked against the reported totals with a tolerance of 0.001, which
    // leaves room for rounding in the answer.
    EXPECT_NEAR(r["delta"].get<double>(), r["total_pips"].get<double>() - baseline, 1e-3);
    EXPECT_GE(r["win_rate"].get<double>(), 0.0);
    EXPECT_LE(r["win_rate"].get<double>(), 100.0);
  }
  // In turn: a text instead of a list, an empty list, a negative distance and a list holding a
  // text. Only sl_pips_test is replaced, so the account stays valid and the refusal comes from the
  // distances.
  for (const json& bad : {json("10"), json::array(), json({-1}), json({"x"})}) {
    params["sl_pips_test"] = bad;
    auto refused = call("advanced.sl_simulation", params);
    ASSERT_FALSE(refused.has_value()) << bad;
    EXPECT_EQ(refused.error().code, "COMPUTE.INVALID_PARAMS") << bad;
  }
}

}  // namespace
}  // namespace kovra::engine

namespace kovra::engine {
namespace {

using PortfolioPack = testing::EngineFixture;

TEST_F(PortfolioPack, AccountsTogetherAndTheirCorrelation) {
  constexpr std::int64_t d = 86400, t0 = 1704067200;
  importers::ImportedReport a, b;
  a.source_type = b.source_type = "mt4_html";
  a.trades = {trade("1", "EURUSD", "buy", t0, t0 + 60, 10),
              trade("2", "EURUSD", "buy", t0 + d, t0 + d + 60, -5),
              trade("3", "EURUSD", "buy", t0 + 2 * d, t0 + 2 * d + 60, 20)};
  // Each result is twice that of the other account on the same day, so the daily series are
  // exactly proportional and their correlation is 1 whatever the balances.
  b.trades = {trade("1", "GBPUSD", "buy", t0, t0 + 60, 20),
              trade("2", "GBPUSD", "buy", t0 + d, t0 + d + 60, -10),
              trade("3", "GBPUSD", "buy", t0 + 2 * d, t0 + 2 * d + 60, 40)};
  auto sa = store(a, "a");
  auto sb = store(b, "b");
  ASSERT_TRUE(sa.has_value() && sb.has_value());
  // initial_balance applies to accounts without an entry of their own in initial_balances: 1000
  // for the first and 2000 for the second, 3000 together.
  auto pack = ok("packs.portfolio",
                 {{"account_ids", {(*sa)["account_id"], (*sb)["account_id"]}},
                  {"filter", nullptr},
                  {"initial_balance", 1000.0},
                  {"initial_balances", {{(*sb)["account_id"].get<std::string>(), 2000.0}}}});
  ASSERT_EQ(pack["accounts"].size(), 2u);
  EXPECT_DOUBLE_EQ(pack["accounts"][0]["net_profit"].get<double>(), 25.0);
  EXPECT_DOUBLE_EQ(pack["accounts"][1]["initial_balance"].get<double>(), 2000.0);
  EXPECT_EQ(pack["combined"]["trade_count"], 6);
  EXPECT_DOUBLE_EQ(pack["combined"]["initial_balance"].get<double>(), 3000.0);
  EXPECT_DOUBLE_EQ(pack["correlation"]["matrix"][0][1].get<double>(), 1.0);  // b is twice a
  auto bad = call("packs.portfolio",
                  {{"account_ids", {(*sa)["account_id"]}}, {"initial_balances", {{"x", "big"}}}});
  EXPECT_TRUE(bad.has_value());  // balances of other accounts are not read
  // The same map is checked for an account that is in the selection: a balance of zero is refused,
  // as no return can be measured against it.
  EXPECT_EQ(
      call("packs.portfolio", {{"account_ids", {(*sa)["account_id"]}},
                               {"initial_balances", {{(*sa)["account_id"].get<std::string>(), 0}}}})
          .error()
          .code,
      "RPC.INVALID_PARAMS");
}

}  // namespace
}  // namespace kovra::engine
