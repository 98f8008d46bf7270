// The insight analyses: earlier/later segment consistency, the sector breakdown and the public
// profile, on hand-made histories with answers known by construction and on a real statement.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

#include "coded_texts.hpp"
#include "engine_fixture.hpp"

namespace kovra::engine {
namespace {

using testing::json;

// Drives the analysis calls of the engine on accounts whose results can be worked out by hand.
// Each test describes a history as closing times and profits, account() stores it as an imported
// report and returns its id, and sel() wraps that id in the parameters the calls take. The figures
// that come back are compared with sums done on paper or recomputed in the test. The last test
// imports a real statement instead and checks that the analyses add up to its known totals.
// Tagging a sector changes what later calls return, so the order of steps within a test matters.
constexpr std::int64_t kDay = 86400;
constexpr std::int64_t kJan1 = 1704067200;  // 2024-01-01T00:00:00Z

// Adds ways to build histories on top of EngineFixture, which supplies the trade(), store(), ok()
// and call() used below.
class InsightAnalysis : public testing::EngineFixture {
 protected:
  struct Row {
    std::int64_t close;  // seconds after kJan1
    double profit;
  };
  // Each trade opens one hour before it closes, and symbol and side vary with the index so that a
  // history is not all alike. Tickets are made of hash plus index, so every account in a test gets
  // its own hash. A failed store is recorded and gives an empty id, since a fatal assertion cannot
  // return a string.
  std::string account(const std::vector<Row>& rows, const std::string& hash) {
    importers::ImportedReport r;
    r.source_type = "mt4_html";
    for (std::size_t i = 0; i < rows.size(); ++i) {
      const auto at = kJan1 + rows[i].close;
      r.trades.push_back(trade(hash + std::to_string(i), i % 2 ? "GBPUSD" : "EURUSD",
                               i % 3 ? "buy" : "sell", at - 3600, at, rows[i].profit));
    }
    auto s = store(r, hash);
    EXPECT_TRUE(s.has_value()) << (s ? "" : s.error().message);
    return s.has_value() ? (*s)["account_id"].get<std::string>() : std::string();
  }
  // Keys in extra are written last, so they add options or replace the defaults. A null filter and
  // project leave the account as the only selection.
  static json sel(const std::string& account, json extra = json::object()) {
    json p = {{"account_id", account}, {"project_id", nullptr}, {"filter", nullptr}};
    for (const auto& [k, v] : extra.items()) p[k] = v;
    return p;
  }
  // One trade a day closing at noon: `earlier` then `later` profits.
  static std::vector<Row> daily(const std::vector<double>& earlier,
                                const std::vector<double>& later) {
    std::vector<Row> rows;
    for (double p : earlier)
      rows.push_back({static_cast<std::int64_t>(rows.size()) * kDay + 43200, p});
    // rows.size() doubles as the day number, so the later segment carries on the day after the
    // earlier one ends. 43200 seconds puts each close at noon, well away from the date boundary.
    for (double p : later)
      rows.push_back({static_cast<std::int64_t>(rows.size()) * kDay + 43200, p});
    return rows;
  }
  static std::vector<double> repeat(std::vector<double> pattern, int times) {
    std::vector<double> out;
    for (int i = 0; i < times; ++i) out.insert(out.end(), pattern.begin(), pattern.end());
    return out;
  }
  static double num(const json& v) { return v.get<double>(); }
};

TEST_F(InsightAnalysis, LaterSegmentThatHoldsUpIsConsistent) {
  // Ten days of +100 / -50 twice: profit factor 2 in both halves, half the trades winning.
  const auto pattern = repeat({100.0, -50.0}, 5);
  const std::string a = account(daily(pattern, pattern), "same");
  const json r = ok("oos.consistency", sel(a, {{"oos_pct", 0.5}}));
  ASSERT_EQ(r["available"], true) << r.dump();
  EXPECT_EQ(r["split_method"], "by_pct");
  // The earlier ten trades fill 1 to 10 January, so the later half begins on the 11th.
  EXPECT_EQ(r["oos_start_date"], "2024-01-11");
  for (const char* seg : {"is_kpi", "oos_kpi"}) {
    SCOPED_TRACE(seg);
    EXPECT_EQ(r[seg]["n_trades"], 10);
    // Five wins of 100 and five losses of 50 leave 500 - 250 = 250, a ratio of 500 / 250 = 2 and
    // 250 / 10 = 25 per trade.
    EXPECT_DOUBLE_EQ(num(r[seg]["net_profit"]), 250.0);
    EXPECT_DOUBLE_EQ(num(r[seg]["win_rate"]), 0.5);
    EXPECT_DOUBLE_EQ(num(r[seg]["profit_factor"]), 2.0);
    EXPECT_DOUBLE_EQ(num(r[seg]["expectancy"]), 25.0);
  }
  // The first loss is the deepest: 50 below a peak of 10100.
  EXPECT_DOUBLE_EQ(num(r["is_kpi"]["max_dd_pct"]), 0.5);
  const json& c = r["consistency"];
  EXPECT_EQ(c["verdict"], "consistent");
  EXPECT_DOUBLE_EQ(num(c["pf_decay_ratio"]), 1.0);
  EXPECT_DOUBLE_EQ(num(c["win_rate_delta"]), 0.0);
  // The later balance starts 250 higher, so the same money is a slightly smaller return.
  EXPECT_GT(num(c["sharpe_decay_ratio"]), 0.95);
  EXPECT_LT(num(c["sharpe_decay_ratio"]), 1.0);
  // Profit factor and win rate did not decay, which leaves the Sharpe ratio as the only thing that
  // lowers the score. The tolerance allows for a score rounded to one decimal.
  EXPECT_NEAR(num(c["score"]), 100.0 * num(c["sharpe_decay_ratio"]), 0.05);
  // Reliability is reported apart from the verdict: ten trades a side can look consistent and
  // still count for little.
  EXPECT_EQ(r["reliability"], "very_low");

  // The Sharpe ratio by hand for the earlier half: day returns on the running balance.
  std::vector<double> ret;
  // No starting balance is passed in the call, and the expected value relies on the engine taking
  // 10000.
  double bal = 10000.0;
  for (double p : pattern) {
    // The return is measured on the balance before the day's profit, so the balance moves only
    // afterwards.
    ret.push_back(p / bal);
    bal += p;
  }
  double mean = 0.0, var = 0.0;
  for (double x : ret) mean += x / 10.0;
  // Dividing by 9 gives the sample variance of ten days.
  for (double x : ret) var += (x - mean) * (x - mean) / 9.0;
  // The daily ratio is scaled to a year of 252 trading days.
  EXPECT_NEAR(num(r["is_kpi"]["sharpe"]), mean / std::sqrt(var) * std::sqrt(252.0), 1e-4);
}

TEST_F(InsightAnalysis, LaterSegmentThatLosesItsEdgeAndSplitsByDate) {
  const std::string a =
      account(daily(repeat({100.0, -50.0}, 5), repeat({50.0, -50.0}, 5)), "decay");
  // The date names the first day of the later segment, so the trade closing on 11 January belongs
  // to it and the split is again ten and ten.
  const json r = ok("oos.consistency", sel(a, {{"oos_start_date", "2024-01-11"}}));
  ASSERT_EQ(r["available"], true);
  EXPECT_EQ(r["split_method"], "by_date");
  EXPECT_EQ(r["oos_start_date"], "2024-01-11");
  EXPECT_EQ(r["is_kpi"]["n_trades"], 10);
  EXPECT_EQ(r["oos_kpi"]["n_trades"], 10);
  EXPECT_DOUBLE_EQ(num(r["oos_kpi"]["net_profit"]), 0.0);
  // Later wins and losses are both 250, a profit factor of 1, against 2 in the earlier half.
  EXPECT_DOUBLE_EQ(num(r["consistency"]["pf_decay_ratio"]), 0.5);
  EXPECT_EQ(r["consistency"]["verdict"], "overfit_likely");

  // Too few trades for a verdict, an empty later segment, and refused settings.
  const std::string small = account(daily({100.0, -50.0, 80.0}, {30.0, -10.0}), "small");
  // 40 % of five trades is two. The figures are still returned, but so few trades yield neither a
  // verdict nor a score.
  const json few = ok("oos.consistency", sel(small, {{"oos_pct", 0.4}}));
  EXPECT_EQ(few["available"], true);
  EXPECT_EQ(few["consistency"]["verdict"], "insufficient_data");
  EXPECT_TRUE(few["consistency"]["score"].is_null());
  EXPECT_EQ(few["reliability"], "unavailable");
  testing::expect_one_code_per_text(few["warnings"], few["warning_codes"]);
  testing::expect_coded(few["warning_codes"], "oos.warning.few_trades", {{"n", 2}});
  // A start date after the last trade is a valid question with nothing to answer it, so the call
  // succeeds with available set to false and gives a reason.
  const json after = ok("oos.consistency", sel(a, {{"oos_start_date", "2025-01-01"}}));
  EXPECT_EQ(after["available"], false);
  EXPECT_FALSE(after["warnings"].empty());
  testing::expect_one_code_per_text(after["warnings"], after["warning_codes"]);
  EXPECT_EQ(after["reason_code"],
            json({{"code", "oos.warning.no_later_trades"}, {"params", json::object()}}));
  // The share split takes 10 % to 50 % of the trades, both ends included.
  for (double share : {0.1, 0.5}) {
    const json edge = ok("oos.consistency", sel(a, {{"oos_pct", share}}));
    // Of the 20 trades, a share of 0.1 takes the last 2 and 0.5 takes the last 10.
    EXPECT_EQ(edge["oos_kpi"]["n_trades"], share == 0.1 ? 2 : 10) << share;
  }
  // Values just outside the limits, 0.09 and 0.51, must be refused and not pulled back to the
  // nearest limit. Wrong types and an impossible month are refused in the same way.
  for (const json& bad : {json{{"oos_pct", 1.5}}, json{{"oos_pct", "0.3"}}, json{{"oos_pct", 0.0}},
                          json{{"oos_pct", 0.09}}, json{{"oos_pct", 0.51}}, json{{"oos_pct", 0.95}},
                          json{{"oos_pct", -0.2}}, json{{"oos_start_date", "2024-13-01"}},
                          json{{"oos_start_date", 5}}}) {
    // call() hands back the error for inspection, which a refusal needs.
    auto res = call("oos.consistency", sel(a, bad));
    ASSERT_FALSE(res.has_value()) << bad.dump();
    EXPECT_EQ(res.error().code, "RPC.INVALID_PARAMS");
  }
}

TEST_F(InsightAnalysis, SectorsGroupTheTaggedAccountsOfAProject) {
  // Mid-month results: Trend gains when Grid loses, month after month.
  const auto months = [](std::vector<double> pnl) {
    std::vector<Row> rows;
    // Days are counted from 1 January: 31 + 14 = 45 is 15 February, and with the leap day 31 + 29
    // + 14 = 74 is 15 March. The table has four entries, so pnl may hold four at most.
    const std::int64_t mid[] = {14, 45, 74, 105};  // the 15th of January to April 2024
    for (std::size_t i = 0; i < pnl.size(); ++i) rows.push_back({mid[i] * kDay, pnl[i]});
    return rows;
  };
  const std::string trend = account(months({100.0, -100.0, 100.0, -100.0}), "trend");
  const std::string grid = account(months({-100.0, 100.0, -100.0, 100.0}), "grid");
  const std::string loose = account(months({5.0}), "loose");
  const json project =
      ok("projects.create", {{"name", "P"}, {"account_ids", {trend, grid, loose}}});
  const json p = {{"account_id", nullptr}, {"project_id", project["id"]}, {"filter", nullptr}};

  // Has to run before the first upsert, because it shows the answer while no account carries a
  // sector.
  const json before = ok("sectors.breakdown", p);
  EXPECT_EQ(before["available"], false);
  EXPECT_TRUE(before["diversification_score"].is_null());

  ok("sectors.upsert", {{"account_id", trend}, {"sector", "Trend"}});
  ok("sectors.upsert", {{"account_id", grid}, {"sector", "Grid"}});
  const json r = ok("sectors.breakdown", p);
  ASSERT_EQ(r["available"], true) << r.dump();
  EXPECT_EQ(r["n_sectors"], 2);
  // Grid comes first although Trend was tagged first, so the list does not follow the order of
  // tagging.
  EXPECT_EQ(r["sectors"], json({"Grid", "Trend"}));
  // The untagged account is named here, and its profit of 5 stays out of the sector figures below.
  EXPECT_EQ(r["untagged_accounts"], json({loose}));
  // One loop serves both sectors, since each has two wins and two losses of 100: net 0, half won,
  // 200 / 200 = 1.
  for (const json& s : r["by_sector"]) {
    EXPECT_EQ(s["n_accounts"], 1);
    EXPECT_EQ(s["trades"], 4);
    EXPECT_DOUBLE_EQ(num(s["net_profit"]), 0.0);
    EXPECT_DOUBLE_EQ(num(s["win_rate"]), 0.5);
    EXPECT_DOUBLE_EQ(num(s["profit_factor"]), 1.0);
    EXPECT_DOUBLE_EQ(num(s["avg_lots"]), 0.1);
  }
  // Opposite months correlate at -1: no diversification left in the mean correlation's size.
  EXPECT_DOUBLE_EQ(num(r["correlation_matrix"][0][1]), -1.0);
  EXPECT_DOUBLE_EQ(num(r["correlation_matrix"][1][0]), -1.0);
  EXPECT_DOUBLE_EQ(num(r["correlation_matrix"][0][0]), 1.0);
  EXPECT_DOUBLE_EQ(num(r["diversification_score"]), 0.0);

  // One sector alone has no pair: the score is null, the table is still there.
  const json single = ok("sectors.breakdown", sel(trend));
  // A single tagged account is enough for a result, unlike the untagged project above.
  EXPECT_EQ(single["available"], true);
  EXPECT_EQ(single["n_sectors"], 1);
  EXPECT_TRUE(single["diversification_score"].is_null());
}

TEST_F(InsightAnalysis, ProfileFiguresOfAKnownHistory) {
  // +1000 on 10 January, -500 on 5 February, +200 on 20 February.
  const std::string a = account(
      {{9 * kDay + 43200, 1000.0}, {35 * kDay + 43200, -500.0}, {50 * kDay + 43200, 200.0}}, "p");
  // With the starting balance given, 10000 + 1000 - 500 + 200 = 10700, a return of 7 %.
  const json r = ok("public_profile.generate", sel(a, {{"initial_balance", 10000.0}}));
  ASSERT_EQ(r["available"], true) << r.dump();
  const json& s = r["summary"];
  EXPECT_EQ(s["period_start"], "2024-01-10");
  EXPECT_EQ(s["period_end"], "2024-02-20");
  EXPECT_DOUBLE_EQ(num(s["current_balance"]), 10700.0);
  EXPECT_DOUBLE_EQ(num(s["total_return_pct"]), 7.0);
  EXPECT_EQ(s["n_months"], 2);
  EXPECT_EQ(s["n_trades"], 3);
  EXPECT_GT(num(s["cagr_pct"]), 7.0);  // less than a year: the yearly rate is higher
  EXPECT_DOUBLE_EQ(num(r["kpi_card"]["max_dd_pct"]), 4.55);  // 500 below 11000
  ASSERT_EQ(r["monthly_returns"].size(), 2u);
  EXPECT_EQ(r["monthly_returns"][0]["month"], "2024-01");
  EXPECT_DOUBLE_EQ(num(r["monthly_returns"][0]["return_pct"]), 10.0);
  // February holds both later trades: -500 + 200 = -300.
  EXPECT_DOUBLE_EQ(num(r["monthly_returns"][1]["pnl_usd"]), -300.0);
  // The month's return is taken on the balance it began with, 11000, so -300 / 11000 is about
  // -2.73 %, not the -3 % it would be on the original 10000.
  EXPECT_NEAR(num(r["monthly_returns"][1]["return_pct"]), -300.0 / 110.0, 1e-4);
  // The curve starts with a point for the opening balance, so three trades give four values. After
  // the peak of 11000 the balance is 10500 and then 10700, which lie 4.55 % and 2.73 % below it.
  EXPECT_EQ(r["drawdown_curve"], json({0.0, 0.0, -4.55, -2.73}));
  // Single trades are left out of a profile unless the caller asks for them, as the next call
  // does.
  EXPECT_FALSE(r.contains("trade_details"));
  EXPECT_EQ(r["verification"]["license_id"].get<std::string>().size(), 16u);
  EXPECT_FALSE(r["verification"]["signature"].get<std::string>().empty());
  // rfind with position 0 tests only the start of the string, so this is a prefix check.
  EXPECT_EQ(r["qr_payload"].get<std::string>().rfind("kovra-profile:1:", 0), 0u);

  const json details =
      ok("public_profile.generate", sel(a, {{"show_trade_details", true}}))["trade_details"];
  ASSERT_EQ(details.size(), 3u);
  EXPECT_DOUBLE_EQ(num(details[0]["pnl"]), 200.0);  // newest first
  EXPECT_EQ(details[0]["date"], "2024-02-20T12:00:00Z");

  // An account without trades can still be stored, and both analyses answer that nothing is
  // available and do not fail.
  const std::string empty = account({}, "empty");
  EXPECT_EQ(ok("public_profile.generate", sel(empty))["available"], false);
  EXPECT_EQ(ok("oos.consistency", sel(empty))["available"], false);
}

// On a real statement the segments and the profile add up to the statement's own totals.
TEST_F(InsightAnalysis, RealStatementSegmentsAddUp) {
  const std::string path = KOVRA_REAL_FIXTURES "/mt4_html/fyntura-open-trades-withdrawals.htm";
  const json imported = ok("imports.run", {{"file_path", path}});
  const json p = sel(imported["account_id"]);
  // No split is given, so this exercises the default share.
  const json oos = ok("oos.consistency", p);
  ASSERT_EQ(oos["available"], true) << oos.dump();
  EXPECT_EQ(num(oos["is_kpi"]["n_trades"]) + num(oos["oos_kpi"]["n_trades"]), 297);
  // Two separately rounded amounts are added, which is why the tolerance is wider than for a
  // single figure.
  EXPECT_NEAR(num(oos["is_kpi"]["net_profit"]) + num(oos["oos_kpi"]["net_profit"]), 1635.24, 0.02);
  EXPECT_EQ(oos["oos_kpi"]["n_trades"], 89);  // 30 % of 297, rounded
  EXPECT_NE(oos["consistency"]["verdict"], "");

  const json profile = ok("public_profile.generate", p);
  ASSERT_EQ(profile["available"], true);
  EXPECT_EQ(profile["summary"]["n_trades"], 297);
  // The profile starts from an assumed 10000 here, so only the gain over it is compared with the
  // statement.
  EXPECT_NEAR(num(profile["summary"]["current_balance"]) - 10000.0, 1635.24, 0.01);
  double months = 0.0;
  for (const json& m : profile["monthly_returns"]) months += num(m["pnl_usd"]);
  // Each month's amount may be rounded by itself, so the allowance grows with the number of months
  // added.
  EXPECT_NEAR(months, 1635.24, 0.05);
  // Drawdown is written as a negative distance from the peak, so zero is its upper limit.
  for (const json& v : profile["drawdown_curve"]) EXPECT_LE(num(v), 0.0);
  EXPECT_LE(profile["drawdown_curve"].size(), 500u);

  // One tagged account makes one sector, which is why index 0 below holds the whole statement.
  ok("sectors.upsert", {{"account_id", imported["account_id"]}, {"sector", "Manual"}});
  const json sectors = ok("sectors.breakdown", p);
  ASSERT_EQ(sectors["available"], true);
  EXPECT_EQ(sectors["by_sector"][0]["trades"], 297);
  EXPECT_NEAR(num(sectors["by_sector"][0]["net_profit"]), 1635.24, 0.01);
}

}  // namespace
}  // namespace kovra::engine
