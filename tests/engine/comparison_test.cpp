// Accounts side by side and a selection against the zero-growth benchmark, on hand-made accounts
// whose correlations and figures are known (benchmark figures from
// tests/engine/fixtures/make_benchmark_reference.py), and on a real export.
#include <gtest/gtest.h>

#include "analysis/benchmark.hpp"
#include "engine_fixture.hpp"

namespace kovra::engine {
namespace {

using testing::json;

// Stores small hand-made accounts, or a real export, through the engine and checks the comparison
// and benchmark answers against figures that can be worked out by hand. The tests share one
// five-trade pattern, multiplied to give exact correlations and equal percentage curves. Data goes
// from day and profit pairs through an imported report into the store, and the account id that
// comes back is what the calls take. One test skips the store and hands daily equity straight to
// the benchmark calculation, because the built-in flat benchmark cannot exercise beta.
constexpr std::int64_t kMonday = 1705276800;  // 2024-01-15T00:00:00Z
constexpr std::int64_t kDay = 86400;

// Builds the accounts that the tests compare. Trades differ only in ticket, day and profit, so a
// difference between two accounts' results comes from those inputs and the balances sent with the
// call.
class Comparison : public testing::EngineFixture {
 protected:
  // One trade closing at 10:00 on each given day offset from kMonday, with the given results.
  std::string account(const std::string& name, const std::vector<std::pair<int, double>>& days) {
    importers::ImportedReport r;
    r.source_type = "mt4_html";
    int ticket = 0;
    for (const auto& [day, profit] : days) {
      // 36000 seconds is 10:00 UTC, and the open is an hour earlier, so each trade starts and ends
      // on one calendar day and its profit cannot fall on a neighbouring date.
      const auto close = kMonday + day * kDay + 36000;
      r.trades.push_back(
          trade(std::to_string(++ticket), "EURUSD", "buy", close - 3600, close, profit));
    }
    auto s = store(r, name);
    // EXPECT is used because ASSERT returns without a value and would not compile in a function
    // returning a string. After a failed store the caller goes on with an empty id.
    EXPECT_TRUE(s.has_value());
    return s.has_value() ? (*s)["account_id"].get<std::string>() : std::string();
  }
  // The days are Monday, Tuesday, Wednesday, Friday and the next Monday, with Thursday left empty
  // on purpose. The sum is 480 x k with four wins in five for a positive k; a negative k swaps
  // wins and losses.
  static std::vector<std::pair<int, double>> scaled(double k) {
    return {{0, 100 * k}, {1, -50 * k}, {2, 200 * k}, {4, 150 * k}, {7, 80 * k}};
  }
};

// The tolerance is relative above 1 and absolute below it: 104.8 may differ by about 1e-7, 0.0 by
// 1e-9. A non-number ends only this helper, and the calling test continues.
void expect_near(const json& got, double want, const std::string& where) {
  ASSERT_TRUE(got.is_number()) << where << " = " << got;
  EXPECT_NEAR(got.get<double>(), want, 1e-9 * std::max(1.0, std::fabs(want))) << where;
}

TEST_F(Comparison, PairHeatmapFindsExactCorrelations) {
  const std::string a = account("a", scaled(1)), b = account("b", scaled(3)),
                    c = account("c", scaled(-1));
  const json h = ok("compare.pair_heatmap", {{"account_ids", {a, b, c, a}}, {"filter", nullptr}});
  EXPECT_EQ(h["accounts"], json({a, b, c}));  // a repeated id once
  EXPECT_FALSE(h.contains("message"));
  std::map<std::pair<std::string, std::string>, double> rho;
  // The key is the ordered pair, so nine entries for three accounts mean that both directions and
  // the diagonal were sent.
  for (const auto& cell : h["matrix"]) rho[{cell["account_a"], cell["account_b"]}] = cell["rho"];
  EXPECT_EQ(rho.size(), 9u);
  expect_near(rho[{a, a}], 1.0, "a-a");
  expect_near(rho[{a, b}], 1.0, "a-b");
  expect_near(rho[{b, c}], -1.0, "b-c");
  // a-c and b-c are both exact opposites; the pair expected here is the one that comes first in
  // the request.
  EXPECT_EQ(h["best_pair"]["a"], a);  // the lowest correlation
  EXPECT_EQ(h["best_pair"]["b"], c);
  EXPECT_EQ(h["worst_pair"]["b"], b);
  expect_near(h["worst_pair"]["rho"], 1.0, "worst");

  const json one = ok("compare.pair_heatmap", {{"account_ids", {a}}});
  EXPECT_TRUE(one["message"].is_string());
  EXPECT_TRUE(one["matrix"].empty());
}

TEST_F(Comparison, PairHeatmapNeedsCommonDaysAndGivesEachPairOneVerdict) {
  const std::vector<std::pair<int, double>> mon_to_fri = {
      {0, 100}, {1, -50}, {2, 200}, {3, 10}, {4, 150}};
  const std::string a = account("a", mon_to_fri);
  // Traded only after a stopped: never on the same day.
  const std::string later = account("later", {{7, 30}, {8, -10}, {9, 25}, {10, 40}});
  const json apart = ok("compare.pair_heatmap", {{"account_ids", {a, later}}});
  // The text is compared word for word, so rewording the message in the engine breaks this test.
  EXPECT_EQ(apart["message"], "账户的每日盈亏没有足够的共同变化，无法计算相关性");
  EXPECT_FALSE(apart.contains("best_pair"));
  EXPECT_FALSE(apart.contains("worst_pair"));
  for (const auto& cell : apart["matrix"])
    EXPECT_EQ(cell["account_a"], cell["account_b"]) << "no rho across the pair";

  // Two accounts, one pair: a mix candidate or homogeneous, never both.
  const std::string loose = account("loose", {{0, 12}, {1, -20}, {2, 25}, {3, 40}, {4, 5}});
  const json mix = ok("compare.pair_heatmap", {{"account_ids", {a, loose}}});
  ASSERT_TRUE(mix.contains("best_pair")) << mix.dump();
  // This is the Pearson correlation of the five daily results: covariance sum 3266 over sqrt(41480
  // x 2025.2) gives 0.35634.
  expect_near(mix["best_pair"]["rho"], 0.3563385817828478, "loose pair");
  EXPECT_FALSE(mix.contains("worst_pair"));
  // On the four days both accounts traded, twin made exactly twice what a made, so they move as
  // one there.
  const std::string twin = account("twin", scaled(2));
  const json same = ok("compare.pair_heatmap", {{"account_ids", {a, twin}}});
  ASSERT_TRUE(same.contains("worst_pair")) << same.dump();
  EXPECT_FALSE(same.contains("best_pair"));
}

TEST_F(Comparison, KpiMatrixAndCurvesKeepEachAccountsOwnBalance) {
  const std::string a = account("a", scaled(1)), b = account("b", scaled(2));
  const std::string empty = account("empty", {});
  // The general balance of 10000 covers a, while b has its own 20000. With b's entry ignored, its
  // curve would end at 109.6 and not at 104.8.
  const json params = {{"account_ids", {a, b, empty}},
                       {"filter", nullptr},
                       {"initial_balance", 10000.0},
                       {"initial_balances", {{b, 20000.0}}}};
  const json m = ok("compare.kpi_matrix", params);
  ASSERT_EQ(m["accounts"].size(), 3u);
  EXPECT_EQ(m["accounts"][1]["id"], b);
  std::map<std::string, json> rows;
  for (const auto& r : m["rows"]) rows[r["key"]] = r["values"];
  // An account without trades has a null profit but a trade count of 0, so "no result" stays
  // distinct from "broke even".
  EXPECT_EQ(rows["net_profit"], json({480.0, 960.0, nullptr}));
  EXPECT_EQ(rows["trade_count"], json({5, 5, 0}));
  expect_near(rows["win_rate"][0], 80.0, "win rate");
  EXPECT_EQ(rows["max_consecutive_losses"][1], 1);
  // Twice the profit on twice the balance: the same drawdown in percent.
  expect_near(rows["max_drawdown_pct"][1], rows["max_drawdown_pct"][0].get<double>(), "dd");

  const json c = ok("compare.normalized_curves", params);
  EXPECT_EQ(c["base_value"], 100.0);
  ASSERT_EQ(c["series"].size(), 2u);  // the account without trades draws no curve
  for (const auto& s : c["series"]) {
    EXPECT_EQ(s["points"].front()["value"], 100.0);
    expect_near(s["points"].back()["value"], 104.8, "end of " + s["account_id"].get<std::string>());
  }

  // The last case repeats one id 101 times: the list is refused for its length as sent, although
  // it names a single account.
  const std::vector<json> refused = {
      {{"account_ids", "a"}},
      {{"account_ids", {a, 5}}},
      {{"account_ids", {a}}, {"initial_balances", {{a, -1.0}}}},
      {{"account_ids", json(std::vector<std::string>(101, a))}},
  };
  for (const json& p : refused) {
    const auto r = call("compare.kpi_matrix", p);
    ASSERT_FALSE(r.has_value()) << p.dump();
    EXPECT_EQ(r.error().code, "RPC.INVALID_PARAMS") << p.dump();
  }
  // A well-formed id that matches no account has its own code, apart from malformed parameters.
  const auto unknown = call("compare.kpi_matrix", {{"account_ids", {"nobody"}}});
  ASSERT_FALSE(unknown.has_value());
  EXPECT_EQ(unknown.error().code, "NOT_FOUND");
}

TEST_F(Comparison, PeriodsSplitOneSelectionByDate) {
  const std::string a = account("a", scaled(1));
  const json p =
      ok("compare.period", {{"account_id", a},
                            {"period_a", {{"date_from", "2024-01-15"}, {"date_to", "2024-01-17"}}},
                            {"period_b", nullptr}});
  // Both end dates count: the 15th to the 17th holds 100 - 50 + 200 = 250. A null period takes all
  // five trades, 480, so the difference is 230.
  EXPECT_EQ(p["period_a"]["trade_count"], 3);
  EXPECT_EQ(p["period_b"]["trade_count"], 5);
  expect_near(p["difference_b_minus_a"]["net_profit"], 230.0, "difference");
  const auto bad = call("compare.period",
                        {{"account_id", a}, {"period_a", {{"from", "x"}}}, {"period_b", nullptr}});
  ASSERT_FALSE(bad.has_value());
  EXPECT_EQ(bad.error().code, "RPC.INVALID_PARAMS");
}

TEST_F(Comparison, FlatBenchmarkAgreesWithTheReference) {
  const std::string a = account("a", {{0, 100}, {1, -50}, {2, 200}, {4, 150}, {7, 80}});
  const json list = ok("benchmark.list");
  ASSERT_FALSE(list["benchmarks"].empty());
  EXPECT_EQ(list["benchmarks"][0]["id"], "flat");

  const json r = ok("benchmark.compare", {{"account_id", a}, {"benchmark_id", "flat"}});
  ASSERT_EQ(r["available"], true) << r.dump();
  EXPECT_EQ(r["n_days"], 6);  // the Thursday without trades counts; the weekend does not
  EXPECT_EQ(r["benchmark_is_real_market"], false);
  // Against a benchmark that never moves there is no share to take out: alpha is the excess
  // return, not the mean day's return times 252 (which read 1.9856 beside 6.1643).
  const std::vector<std::pair<const char*, double>> cases = {
      {"alpha_annualized", 6.164301779491479},
      {"tracking_error_annualized", 0.14572702814433822},
      {"information_ratio", 13.625551815239618},
      {"portfolio_return_annualized", 6.164301779491479},
      {"excess_return_annualized", 6.164301779491479},
      {"benchmark_return_annualized", 0.0},
  };
  // The annual return compounds the whole growth, 1.048^(252 / 6) - 1 = 6.1643. The information
  // ratio instead takes the mean day, 0.0078794 x 252 / 0.145727 = 13.6256, where the tracking
  // error is the sample deviation (divisor 5) times sqrt(252).
  for (const auto& [key, want] : cases) expect_near(r[key], want, key);
  EXPECT_TRUE(r["beta"].is_null());  // a benchmark that never moves has no beta
  const json& curve = r["comparison_curve"];
  ASSERT_EQ(curve.size(), 7u);
  // The curve opens with a base point on the weekday before the first trade, which is why six days
  // give seven points.
  EXPECT_EQ(curve[0]["date"], "2024-01-12");
  EXPECT_EQ(curve[0]["portfolio"], 100.0);
  expect_near(curve.back()["portfolio"], 104.8, "portfolio end");
  EXPECT_EQ(curve.back()["benchmark"], 100.0);

  // An unknown benchmark, like an account with a single trading day below, is a successful answer
  // marked unavailable and not an error.
  EXPECT_EQ(ok("benchmark.compare", {{"account_id", a}, {"benchmark_id", "spx"}})["available"],
            false);
  const std::string single = account("single", {{0, 10}});
  EXPECT_EQ(ok("benchmark.compare", {{"account_id", single}})["available"], false);
}

// A moving benchmark: alpha compounds the mean day's return beyond beta times the benchmark's,
// so a heavy loser's alpha stays above -100 %.
TEST(BenchmarkFigures, AlphaCompoundsTheReturnBeyondTheBenchmarksShare) {
  analysis::DailyEquity p;
  p.start = 1000.0;
  // Days are counted from the Unix epoch: 19737 x 86400 is kMonday. Each equity is the value at
  // the end of its day, and start is the value before the first, so the first return is 990 / 1000
  // - 1 = -0.01.
  p.days = {19737, 19738, 19739, 19740};
  p.equity = {990.0, 985.0, 975.0, 970.0};
  const std::vector<double> b = {0.01, -0.02, 0.005, 0.0};
  const json r = analysis::benchmark_figures(p, b);
  ASSERT_EQ(r["available"], true) << r.dump();
  const std::vector<double> pr = {-0.01, 985.0 / 990.0 - 1.0, 975.0 / 985.0 - 1.0,
                                  970.0 / 975.0 - 1.0};
  // Beta is read from the answer, so this test fixes how alpha follows from beta, not beta itself.
  const double beta = r["beta"].get<double>();
  double left = 0.0;
  for (std::size_t i = 0; i < 4; ++i) left += pr[i] - beta * b[i];
  // Even before beta's share, the mean day is about -0.0076: times 252 that is -1.91, while
  // compounding gives about -0.85.
  expect_near(r["alpha_annualized"], std::pow(1.0 + left / 4.0, 252.0) - 1.0, "alpha");
  // The mean day times 252 would be a loss of more than everything.
  EXPECT_LT(left / 4.0 * 252.0, -1.0);
  EXPECT_GT(r["alpha_annualized"].get<double>(), -1.0);
}

TEST_F(Comparison, RealExportAgreesWithItsOwnMetrics) {
  const std::string file = KOVRA_REAL_FIXTURES "/mt4_html/rawtrading-gbk-small-pending.html";
  const json imported = ok("imports.run", {{"file_path", file}});
  const std::string id = imported["account_id"];
  // The export's own figures are not written down here; two separate methods must agree on them.
  const json basic = ok("metrics.basic", {{"account_id", id}});
  const json m = ok("compare.kpi_matrix", {{"account_ids", {id}}});
  for (const auto& row : m["rows"]) {
    if (row["key"] == "trade_count") EXPECT_EQ(row["values"][0], basic["trade_count"]);
    if (row["key"] == "net_profit") EXPECT_EQ(row["values"][0], basic["net_profit"]);
  }
  const json b = ok("benchmark.compare", {{"account_id", id}});
  // Whether the export has enough days for a benchmark is left open, so the curve's length is
  // checked only when there is one.
  if (b["available"] == true) {
    EXPECT_EQ(b["comparison_curve"].size(), b["n_days"].get<std::size_t>() + 1);
  }
}

}  // namespace
}  // namespace kovra::engine
