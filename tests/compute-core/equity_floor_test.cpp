// Equity at or below zero: the shared rule, and every analysis that reads equity run on trades
// whose equity falls through zero.
#include "kovra/equity_floor.hpp"

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "call.hpp"

namespace kovra::compute {
namespace {

using Json = nlohmann::json;
using testing::call_ok;
// Used both as a peak and as an equity. NaN compares unequal to itself, so expected NaN results
// are checked with std::isnan rather than EXPECT_EQ.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Pins the two shared formulas by exact comparison, without a tolerance, so expected values that
// are not round are written as the quotient itself, such as -900.0 / 700.0.
TEST(EquityFloor, ReturnsAndDrawdowns) {
  struct Return {
    double pnl, balance, want;
  };
  // A loss larger than the balance is not capped: -900 on 700 gives about -1.29. Once the balance
  // is zero or negative the quotient has no meaning, and the return is 0 whatever the sign of the
  // profit; -5 on -1 would otherwise come out as a gain of 5.
  for (const Return& c : std::vector<Return>{{50, 1000, 0.05},
                                             {-900, 700, -900.0 / 700.0},
                                             {300, 0, 0},
                                             {300, -200, 0},
                                             {-5, -1, 0}}) {
    EXPECT_EQ(period_return(c.pnl, c.balance), c.want) << c.pnl << " " << c.balance;
  }
  // 1000, 1200, -100, 200: the period from -100 is 0, the next is taken of 200 again.
  EXPECT_EQ(period_returns(std::vector<double>{200, -1300, 300, 400}, 1000),
            (std::vector<double>{0.2, -1300.0 / 1200.0, 0.0, 2.0}));

  struct Fall {
    double peak, equity;
    std::optional<double> want;
  };
  // The fall is (peak - equity) / peak, held at 1.0: from 1200 to -69645 the bare quotient would
  // be about 59. A peak that is zero, negative or NaN gives no fraction at all, which nullopt
  // keeps apart from a fraction of 0.
  for (const Fall& c : std::vector<Fall>{{1200, 900, 0.25},
                                         {1200, 0, 1.0},
                                         {1200, -69645, 1.0},
                                         {0, -5, std::nullopt},
                                         {-100, -300, std::nullopt},
                                         {kNaN, 5, std::nullopt}}) {
    EXPECT_EQ(drawdown_fraction(c.peak, c.equity), c.want) << c.peak << " " << c.equity;
  }
  // A NaN equity under a valid peak still yields a value, and that value is NaN: it is neither
  // capped to 1.0 nor turned into nullopt. The dereference relies on this, since reading an empty
  // optional is undefined.
  EXPECT_TRUE(std::isnan(*drawdown_fraction(10, kNaN)));
}

TEST(EquityFloor, PathsEndAtRuin) {
  struct Case {
    std::vector<double> path, want;
    // Index of the first point at or below zero after the path has been above it; empty when the
    // path is left as it was.
    std::optional<std::size_t> at;
  };
  // In the first case -200 at index 3 becomes 0, and so does the later 100, because a ruined path
  // does not recover. Touching exactly 0 counts as ruin, as in the second case. A path that starts
  // at -5 has not been above zero when it falls to -10, so it stays unchanged.
  const std::vector<Case> cases = {
      {{1000, 1200, 700, -200, 100}, {1000, 1200, 700, 0, 0}, 3},
      {{1000, 0, 50}, {1000, 0, 0}, 1},
      {{1000, 900, 800}, {1000, 900, 800}, std::nullopt},
      {{-5, -10, 20}, {-5, -10, 20}, std::nullopt},  // never above zero: nothing to end
      {{}, {}, std::nullopt},
  };
  // Each case is copied because end_at_ruin rewrites the path in place. The call has to come
  // before the comparison with the wanted path.
  for (Case c : cases) {
    EXPECT_EQ(end_at_ruin(c.path), c.at);
    EXPECT_EQ(c.path, c.want);
  }
  // NaN is not ruin, and a path built step by step ends as the whole one does.
  RuinStop stop;
  std::vector<double> built;
  // One RuinStop must see the whole path in order, since it remembers ruin between calls: 1200 and
  // NaN pass through, -200 becomes 0, and 100 becomes 0 only because of the step before it.
  for (double e : {1200.0, kNaN, -200.0, 100.0}) built.push_back(stop(e));
  EXPECT_EQ(built[0], 1200.0);
  EXPECT_TRUE(std::isnan(built[1]));
  EXPECT_EQ(built[2], 0.0);
  EXPECT_EQ(built[3], 0.0);
  EXPECT_TRUE(stop.ruined());
}

// Every drawdown percentage and ulcer index anywhere in `v` is at most 100; with `simulated`,
// every equity figure is at least 0 as well.
void expect_floor_rule(const Json& v, bool simulated, const std::string& where) {
  if (v.is_array()) {
    // The index is added to the path, so a failure names its place in the form
    // "stress_test.run/results/0/final_equity".
    for (std::size_t i = 0; i < v.size(); ++i)
      expect_floor_rule(v[i], simulated, where + "/" + std::to_string(i));
    return;
  }
  // A bare scalar has no key to judge it by, so figures are checked one level up, where the object
  // still gives their name.
  if (!v.is_object()) return;
  for (const auto& [key, x] : v.items()) {
    const std::string at = where + "/" + key;
    // Substring matching also catches prefixed names such as historical_max_drawdown_pct. It
    // catches max_drawdown_pct_reason too, which the is_number test below then drops because it
    // holds text.
    const bool pct = key.find("drawdown_pct") != std::string::npos ||
                     key.find("dd_pct") != std::string::npos || key == "ulcer_index";
    // Deltas are left out because they are differences between two percentages, not drawdowns. The
    // absolute value is needed since some methods report a drawdown as negative, such as -100.0
    // from stress_scenarios.margin_call.
    if (pct && x.is_number() && key.find("delta") == std::string::npos)
      EXPECT_LE(std::fabs(x.get<double>()), 100.0) << at;
    // These names are matched whole, so a related figure such as equity_after_3sigma_day is not
    // covered here and needs its own expected value in the case table.
    const bool equity = key == "final_equity" || key == "min_equity" || key == "final" ||
                        key == "final_balance" || key == "value" || key == "equity";
    if (simulated && equity && x.is_number()) EXPECT_GE(x.get<double>(), 0.0) << at;
    // Plain numbers inside a curve would lose their key in the recursion, so they are checked
    // here. Curve points that are objects are left to the recursive call, which sees their own
    // keys.
    if (simulated && (key == "equity_curve" || key == "baseline_curve") && x.is_array()) {
      for (const Json& e : x)
        if (e.is_number()) EXPECT_GE(e.get<double>(), 0.0) << at;
    }
    expect_floor_rule(x, simulated, at);
  }
}

// 1000, 1200, 700, then -200 at the third trade, and back up to 400 if it went on.
const std::vector<double> kThroughZero{200, -500, -900, 300, 400, -100};

// Runs one history through many methods and checks each result twice: exact figures at chosen
// pointers, then the general floor rule over the whole result.
TEST(EquityFloor, EveryAnalysisOnTradesThroughZero) {
  struct Case {
    std::string_view method;
    Json params;
    // True where the method plays out an account that must stop at zero; it turns on the checks
    // that equity is not negative. Percentages are bounded either way.
    bool simulated;
    // May be empty, in which case only the general floor rule is applied to the result.
    std::vector<std::pair<std::string, Json>> want;  // JSON pointer, value
  };
  const Json p = kThroughZero;
  // The third trade would take 700 to -200, so a simulated account ends at 0 after 3 trades. Its
  // net profit is then -1000, what the account held, not the -1200 the trades add up to. The
  // position sizing curve stops there with 3 points, while the equity control baseline starts with
  // the balance and repeats 0 to its full 7 points. For the history itself, 1200 down to -200
  // would be 116.67% without the cap, so 100 is expected.
  const std::vector<Case> cases = {
      {"stress_test.run",
       {{"profit_net", p}, {"initial_balance", 1000}, {"scenarios", {"baseline"}}},
       true,
       {{"/results/0/final_equity", 0.0},
        {"/results/0/min_equity", 0.0},
        {"/results/0/ruined", true},
        {"/results/0/trade_count", 3},
        {"/results/0/net_profit", -1000.0},
        {"/results/0/max_drawdown_pct", 100.0},
        {"/comparison_table/0/ruined", true}}},
      {"position_sizing.simulate",
       {{"profit_net", p}, {"initial_balance", 1000}},
       true,
       {{"/final_equity", 0.0},
        {"/ruined", true},
        {"/trade_count", 3},
        {"/return_pct", -100.0},
        {"/max_drawdown_pct", 100.0},
        {"/equity_curve", {1200.0, 700.0, 0.0}}}},
      {"position_sizing.compare_all", {{"profit_net", p}, {"initial_balance", 1000}}, true, {}},
      {"montecarlo.run_montecarlo",
       {{"profits", p},
        {"initial_balance", 1000},
        {"seed", 3},
        {"iterations", 200},
        {"mode", "bootstrap"}},
       true,
       {{"/percentiles_equity/min", 0.0}, {"/percentiles_drawdown/max", 100.0}}},
      {"montecarlo.run_montecarlo",
       {{"profits", p},
        {"initial_balance", 1000},
        {"seed", 3},
        {"iterations", 200},
        {"mode", "bootstrap"},
        {"sizing_mode", "fixed_risk"},
        {"risk_pct_per_trade", 50}},
       true,
       {{"/percentiles_equity/min", 0.0}, {"/percentiles_drawdown/max", 100.0}}},
      {"equity_control.simulate",
       {{"profit_net", p}, {"initial_balance", 1000}},
       true,
       {{"/baseline_curve", {1000.0, 1200.0, 700.0, 0.0, 0.0, 0.0, 0.0}},
        {"/baseline_stats/final", 0.0},
        {"/baseline_stats/net_profit", -1000.0},
        {"/baseline_stats/ruined", true},
        {"/baseline_stats/max_dd_pct", 100.0}}},
      {"compounding.compute",
       {{"profit_net", p}, {"initial_balance", 1000}},
       true,
       {{"/fixed/final_balance", 0.0}, {"/fixed/total_return_pct", -100.0}}},
      {"stress_scenarios.margin_call",
       {{"profit_net", p}, {"initial_balance", 1000}},
       true,
       {{"/historical_max_drawdown_pct", -100.0}, {"/equity_after_3sigma_day", 0.0}}},
      // Analyses of the history itself: it may go on below zero, no figure goes past the floor.
      {"basic.compute_metrics",
       {{"profits", p}, {"initial_balance", 1000}},
       false,
       {{"/max_drawdown_pct", 100.0}}},
      {"risk_metrics.compute", {{"profit_net", p}, {"initial_balance", 1000}}, false, {}},
      {"whatif.run",
       {{"profit_net", p}, {"initial_balance", 1000}},
       false,
       {{"/baseline/max_drawdown_pct", 100.0}}},
      {"trader_rating.rating",
       {{"profit_net", p}, {"initial_balance", 1000}},
       false,
       {{"/inputs/max_dd_pct", 100.0}}},
  };
  for (const Case& c : cases) {
    const Json r = call_ok(c.method, c.params);
    ASSERT_TRUE(r.is_object()) << c.method;
    // at() throws when the pointer is missing, so an absent member fails the test instead of being
    // compared as null.
    for (const auto& [at, want] : c.want)
      EXPECT_EQ(r.at(Json::json_pointer(at)), want) << c.method << " " << at;
    expect_floor_rule(r, c.simulated, std::string(c.method));
  }
}

TEST(EquityFloor, WindowsThatStartBelowZeroHaveNoDrawdownPercentage) {
  // Eleven rounds of the history: below zero from the third trade on, never above it again.
  std::vector<double> p;
  // Each round nets -600, so 1000 becomes 400, then -200, and the 66 trades end at -5600. Later
  // windows therefore begin with no positive peak to measure from.
  for (int i = 0; i < 11; ++i) p.insert(p.end(), kThroughZero.begin(), kThroughZero.end());
  const Json r =
      call_ok("strategy_degradation.warning", {{"profit_net", p}, {"initial_balance", 1000}});
  // This must hold before the lookups below: r is const, and operator[] on a const object requires
  // the key to exist.
  ASSERT_EQ(r["available"], true) << r.dump();
  EXPECT_EQ(r["baseline"]["max_drawdown_pct"], 1.0);  // a fraction: all of the peak
  EXPECT_FALSE(r["baseline"].contains("max_drawdown_pct_reason"));
  // No percentage can be taken of a peak at or below zero, so the member is null and a reason
  // stands beside it. Where a figure exists, as in the baseline, the reason is absent.
  EXPECT_TRUE(r["recent"]["max_drawdown_pct"].is_null());
  EXPECT_EQ(r["recent"]["max_drawdown_pct_reason"], std::string(kEquityAtOrBelowZero));
  const Json& windows = r["rolling_windows"];
  // With a single window the loop below would check nothing.
  ASSERT_GT(windows.size(), 1u);
  // The first window starts from the initial balance of 1000, so it has a positive peak and its
  // fall through zero counts as the whole of it.
  EXPECT_EQ(windows[0]["max_drawdown_pct"], 1.0);
  for (std::size_t i = 1; i < windows.size(); ++i) {
    EXPECT_TRUE(windows[i]["max_drawdown_pct"].is_null()) << i;
    EXPECT_EQ(windows[i]["max_drawdown_pct_reason"], std::string(kEquityAtOrBelowZero)) << i;
  }
}

TEST(EquityFloor, EverySizingModelEndsAtZeroWhenRuined) {
  const Json all = call_ok("position_sizing.compare_all",
                           {{"profit_net", {200, -500, -900, 300, 400, -100, 250, -50, 600, -700}},
                            {"initial_balance", 1000}});
  std::size_t ruined = 0;
  for (const Json& row : all["results"]) {
    // Models size the same trades differently, so some may survive this history; the rule applies
    // only to those that report ruin.
    if (row["ruined"] != true) continue;
    ++ruined;
    EXPECT_EQ(row["final_equity"], 0.0) << row["model"];
    EXPECT_EQ(row["return_pct"], -100.0) << row["model"];
    EXPECT_EQ(row["max_drawdown_pct"], 100.0) << row["model"];
  }
  // Keeps the test from passing with every row skipped.
  EXPECT_GT(ruined, 0u);
}

TEST(EquityFloor, ClusteredLossesThatRuinEndAtZero) {
  // The history holds (lowest 700); the same losses one after another take it through zero.
  const Json r = call_ok("stress_test.run", {{"profit_net", {300, -400, 300, -400, 300, -400, 300}},
                                             {"initial_balance", 1000},
                                             {"scenarios", {"baseline", "clustered_losses"}}});
  // Results are read by position, in the order the scenarios were asked for; the scenario name of
  // the second is checked below.
  const Json& base = r["results"][0];
  const Json& cl = r["results"][1];
  // The history runs 1300, 900, 1200, 800, 1100, 700, 1000, so it ends where it began. Its deepest
  // fall, 1300 to 700, is the 46.15% used further down.
  EXPECT_EQ(base["final_equity"], 1000.0);
  EXPECT_EQ(base["ruined"], false);
  EXPECT_EQ(cl["scenario"], "clustered_losses");
  EXPECT_EQ(cl["ruined"], true);
  EXPECT_EQ(cl["final_equity"], 0.0);
  EXPECT_EQ(cl["min_equity"], 0.0);
  EXPECT_EQ(cl["max_drawdown_pct"], 100.0);
  // The starting balance comes first, then the three losses: 600, 200, and -200 held at 0. The
  // four wins that follow leave it at 0, which makes 8 points for 7 trades.
  EXPECT_EQ(cl["equity_curve"], Json({1000.0, 600.0, 200.0, 0.0, 0.0, 0.0, 0.0, 0.0}));
  const Json& row = r["comparison_table"][1];
  EXPECT_EQ(row["final_equity"], 0.0);
  // Relative to the baseline's final equity: (0 - 1000) / 1000.
  EXPECT_EQ(row["delta_vs_baseline_pct"], -100.0);
  EXPECT_EQ(row["delta_dd_pct"], 53.85);  // 100 - 46.15
  EXPECT_EQ(row["ruined"], true);
  EXPECT_EQ(row["label_zh"], "亏损聚集");
  // The baseline row must carry the same members as the others, its deltas included.
  for (const Json& x : r["comparison_table"]) {
    for (const char* key : {"scenario", "label_zh", "final_equity", "max_drawdown_pct",
                            "delta_vs_baseline_pct", "delta_dd_pct", "ruined"}) {
      EXPECT_TRUE(x.contains(key)) << key;
    }
  }
}

// A losing account: every path falls, most to the floor.
std::vector<double> losing_history() {
  std::vector<double> p(120);
  // (i * 7) % 11 takes each value from 0 to 10 once in 11 trades, with a mean of 5. A trade is
  // thus between -224 and 176, and averages 40 * (5 - 5.6) = -24. The formula needs no random
  // source, so the history is the same on every run.
  for (std::size_t i = 0; i < p.size(); ++i)
    p[i] = std::round(40.0 * (static_cast<double>((i * 7) % 11) - 5.6) * 100.0) / 100.0;
  return p;
}

TEST(EquityFloor, RiskOfRuinDistributionsAndTheAskedLevelAgree) {
  // Each risk is both the level asked for and one that the sweep must contain.
  for (double risk : {0.5, 2.0}) {
    const Json r = call_ok("risk_of_ruin.compute_ror_full", {{"profit_net", losing_history()},
                                                             {"initial_balance", 10000},
                                                             {"risk_pct", risk},
                                                             {"ruin_floor_pct", 50},
                                                             {"horizon", 500},
                                                             {"n_simulations", 2000}});
    const Json& mc = r["monte_carlo"];
    // Both distributions stop where the path is decided: no path's lowest equity lies past its
    // end, so the means keep their order.
    EXPECT_LE(mc["min_equity_stats"]["mean"].get<double>(),
              mc["final_equity_stats"]["mean"].get<double>())
        << risk;
    EXPECT_GE(mc["min_equity_stats"]["p5"].get<double>(), 0.0);
    std::size_t asked = 0;
    for (const Json& row : r["risk_sweep"]) {
      // Exact comparison of doubles works here because 0.5 and 2.0 have exact binary forms; a
      // level such as 0.1 would depend on how the sweep builds its values.
      if (row["risk_pct"] != risk) continue;
      ++asked;
      // No tolerance is allowed: the sweep's row for the asked level must give the very same
      // figures as the main result, not a second estimate close to it.
      EXPECT_EQ(row["ror"], mc["ror"]) << risk;
      EXPECT_EQ(row["p_double"], mc["p_double"]) << risk;
      EXPECT_EQ(row["analytical_ror"], r["analytical"]["ror"]) << risk;
    }
    // Fails if the sweep lacks the asked level, which would leave the comparisons above unused, or
    // lists it twice.
    EXPECT_EQ(asked, 1u);
  }
}

}  // namespace
}  // namespace kovra::compute
