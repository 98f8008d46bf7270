// The retail views on small hand-made records whose answers are worked out by hand, their
// parameter bounds, and every view on a real report.
#include <gtest/gtest.h>

#include <cmath>

#include "coded_texts.hpp"
#include "common/time_text.hpp"
#include "engine_fixture.hpp"

namespace kovra::engine {
namespace {

using testing::json;

// Checks the retail views by storing a few invented trades, calling a view through the engine and
// comparing its JSON with figures worked out by hand. The fixture turns a list of trades into a
// stored account and returns the parameters that select it; a test then adds a view's own
// parameters on top and can reuse the same selection for several calls. Later tests cover the
// coded texts, the refused parameters and a real report, where the views are compared with the
// basic metrics instead of fixed numbers.
constexpr std::int64_t kDay = 86400;
constexpr std::int64_t kMon = 1704067200 + 7 * kDay;  // Monday 2024-01-08 00:00 UTC

// Trades made by on_day go through account(), which stores them and hands back a selection, and
// with() extends that selection without changing it. Most expected figures rest on the default
// balance of 1000.
class RetailMethods : public testing::EngineFixture {
 protected:
  // Stores `trades` as one account and returns its selection with `initial_balance`.
  json account(std::vector<importers::ImportedTrade> trades, double initial = 1000.0) {
    importers::ImportedReport r;
    r.source_type = "mt4_html";
    r.trades = std::move(trades);
    // The counter gives each stored report its own file name, so a test can keep several accounts
    // side by side.
    auto s = store(r, "file" + std::to_string(++stored_));
    // EXPECT is used because ASSERT needs a void function. When the store fails, the account id
    // below becomes null and the test goes on to fail at its own call.
    EXPECT_TRUE(s.has_value());
    return {{"account_id", s.has_value() ? (*s)["account_id"] : json()},
            {"initial_balance", initial}};
  }
  // A trade of 10 minutes closing at noon UTC on day `day` after kMon.
  static importers::ImportedTrade on_day(int day, double profit_net,
                                         std::string symbol = "EURUSD") {
    // Static, so tickets stay distinct across all trades made in the run, whichever test asks for
    // them.
    static int ticket = 0;
    // Day 0 closes on 8 January 2024 at 12:00 and opened at 11:50. Noon keeps both ends of the
    // trade on the same UTC day.
    const std::int64_t close = kMon + day * kDay + 12 * 3600;
    return trade(std::to_string(++ticket), std::move(symbol), "buy", close - 600, close,
                 profit_net);
  }
  static json with(json base, const json& extra) {
    // `base` is a copy, so the caller's selection stays as it was. A key present in both takes the
    // value from `extra`, which is how a test replaces the initial balance.
    for (const auto& [k, v] : extra.items()) base[k] = v;
    return base;
  }
  int stored_ = 0;
};

TEST_F(RetailMethods, CostBreakdownOfKnownCommissionsAndSwaps) {
  auto a = on_day(0, 0), b = on_day(1, 0), c = on_day(2, 0, "XAUUSD");
  // The tuples hold pointers, so the loop changes a, b and c themselves. Net results become 100 -
  // 5 - 2 = 93, -40 - 5 + 3 = -42 and 60 + 1 - 4 = 57, together 108.
  for (auto& [t, profit, commission, swap] :
       std::vector<std::tuple<importers::ImportedTrade*, double, double, double>>{
           {&a, 100, -5, -2}, {&b, -40, -5, 3}, {&c, 60, 1, -4}}) {
    t->profit = profit;
    t->commission = commission;
    t->swap = swap;
    t->profit_net = profit + commission + swap;
  }
  const json got = ok("retail.cost_transparency", account({a, b, c}));
  EXPECT_EQ(got["n_trades"], 3);
  const json& t = got["totals"];
  // Costs and income are kept apart by sign: commissions cost 5 + 5 and the +1 is a rebate, swaps
  // cost 2 + 4 and the +3 is income. So 120 - 16 + 1 + 3 = 108. Comparing the dumps also fails on
  // an extra field or on 10 in place of 10.0.
  EXPECT_EQ(t.dump(), json({{"commission_cost", 10.0},
                            {"gross_loss", 40.0},
                            {"gross_profit", 160.0},
                            {"net_profit", 108.0},
                            {"profit_before_cost", 120.0},
                            {"rebates", 1.0},
                            {"spread_available", false},
                            {"swap_cost", 6.0},
                            {"swap_income", 3.0},
                            {"total_cost", 16.0}})
                          .dump());
  // 16 of cost over 160 of gross profit. The two shares below divide by the total cost instead,
  // 10/16 and 6/16, and so add up to 1.
  EXPECT_DOUBLE_EQ(got["ratios"]["cost_to_gross_profit"], 0.1);
  EXPECT_DOUBLE_EQ(got["ratios"]["commission_share"], 0.625);
  EXPECT_DOUBLE_EQ(got["ratios"]["swap_share"], 0.375);
  EXPECT_DOUBLE_EQ(got["ratios"]["cost_to_profit_before_cost"], 16.0 / 120.0);
  ASSERT_EQ(got["by_symbol"].size(), 2u);
  EXPECT_EQ(got["by_symbol"][0]["symbol"], "EURUSD");  // the costlier first
  // Trades a and b: 5 + 2 + 5 = 12, or 6 a trade. The swap income of 3 is reported beside the cost
  // and does not reduce it.
  EXPECT_DOUBLE_EQ(got["by_symbol"][0]["total_cost"], 12.0);
  EXPECT_DOUBLE_EQ(got["by_symbol"][0]["cost_per_trade"], 6.0);
  EXPECT_DOUBLE_EQ(got["by_symbol"][0]["swap_income"], 3.0);
  // The only XAUUSD commission is the rebate, which counts as no cost and not as a negative one.
  EXPECT_DOUBLE_EQ(got["by_symbol"][1]["commission"], 0.0);
  EXPECT_DOUBLE_EQ(got["by_symbol"][1]["profit_net"], 57.0);

  // An account without trades is a valid request: the count is 0 and a share of a zero total is
  // null.
  const json none = ok("retail.cost_transparency", account({}));
  EXPECT_EQ(none["n_trades"], 0);
  EXPECT_TRUE(none["ratios"]["commission_share"].is_null());
}

TEST_F(RetailMethods, ParetoSharesAndRemovalsByHand) {
  const json got =
      ok("retail.pareto_concentration", account({on_day(0, 100), on_day(1, -10), on_day(2, 50),
                                                 on_day(3, -40), on_day(4, 30), on_day(5, 20)}));
  EXPECT_EQ(got["n_trades"], 6);
  // Winners 100, 50, 30, 20 (200): the top ceil(k% of 4) trades.
  EXPECT_DOUBLE_EQ(got["winners"]["top_5_pct"], 0.5);
  EXPECT_DOUBLE_EQ(got["winners"]["top_20_pct"], 0.5);
  EXPECT_DOUBLE_EQ(got["winners"]["top_50_pct"], 0.75);
  // The losers are 40 and 10. Both 5 % and 50 % of two trades round up to one, so each share is
  // 40/50.
  EXPECT_DOUBLE_EQ(got["losers"]["top_5_pct"], 0.8);
  EXPECT_DOUBLE_EQ(got["losers"]["top_50_pct"], 0.8);
  // Gini of 20, 30, 50, 100: 2 * 630 / (4 * 200) - 5 / 4.
  EXPECT_NEAR(got["concentration_index"].get<double>(), 0.325, 1e-12);
  const json& rm = got["top_n_removed"];
  ASSERT_EQ(rm.size(), 3u);  // N = 1, 3, 5 (10 is not below six trades)
  // The net is 150. Without the best trade 50 is left, a change of -100/150; without the worst it
  // is 190.
  EXPECT_DOUBLE_EQ(rm[0]["net_without_best_n"], 50.0);
  EXPECT_NEAR(rm[0]["delta_best_pct"].get<double>(), -2.0 / 3.0, 1e-12);
  EXPECT_DOUBLE_EQ(rm[0]["net_without_worst_n"], 190.0);
  // The best three (100, 50, 30) take 180 away. The worst three are -40, -10 and +20, so removing
  // them takes out a winner as well: 150 + 30 = 180.
  EXPECT_DOUBLE_EQ(rm[1]["net_without_best_n"], -30.0);
  EXPECT_DOUBLE_EQ(rm[1]["net_without_worst_n"], 180.0);
  EXPECT_EQ(rm[2]["n"], 5);
  // With five of six trades removed, only the single worst or the single best remains.
  EXPECT_DOUBLE_EQ(rm[2]["net_without_best_n"], -40.0);
  EXPECT_DOUBLE_EQ(rm[2]["net_without_worst_n"], 100.0);

  const json only_wins = ok("retail.pareto_concentration", account({on_day(0, 5), on_day(1, 5)}));
  EXPECT_FALSE(only_wins["losers"]["available"]);
  // Equal wins are perfectly even: 2 * (1 * 5 + 2 * 5) / (2 * 10) - 3 / 2 = 0.
  EXPECT_DOUBLE_EQ(only_wins["concentration_index"], 0.0);
  const json flat = ok("retail.pareto_concentration", account({on_day(0, 5), on_day(1, -5)}));
  EXPECT_TRUE(flat["top_n_removed"][0]["delta_best_pct"].is_null());  // net 0
}

TEST_F(RetailMethods, DailyBudgetCountsBreachesAndStreaks) {
  // Limit 3 % of 1000 = 30; days -50, -20, -40 (two trades), -35, +10.
  const json sel = account({on_day(0, -50), on_day(1, -20), on_day(2, -25), on_day(2, -15),
                            on_day(3, -35), on_day(6, 10)});
  // The limit is judged on the day's sum. Neither -25 nor -15 passes 30 alone, but their day does
  // at -40.
  const json got = ok("retail.daily_risk_budget", with(sel, {{"daily_loss_limit_pct", 3.0}}));
  EXPECT_DOUBLE_EQ(got["limit_amount"], 30.0);
  const json& s = got["stats"];
  EXPECT_EQ(s["breach_days"], 3);
  EXPECT_EQ(s["trading_days"], 5);
  // Three breaches over the five days that had trades; the two empty days before the last trade do
  // not count.
  EXPECT_DOUBLE_EQ(s["breach_rate"], 0.6);
  // Days 2 and 3 breach in a row. Day 0 is cut off from them by day 1, which stayed within the
  // limit.
  EXPECT_EQ(s["consecutive_breach_max"], 2);
  EXPECT_EQ(s["best_day"].dump(), json({{"date", "2024-01-14"}, {"pnl", 10.0}}).dump());
  EXPECT_EQ(s["worst_day"]["date"], "2024-01-08");
  const json& days = got["daily_pnl"];
  ASSERT_EQ(days.size(), 5u);  // trading days only, oldest first
  EXPECT_EQ(days[0]["date"], "2024-01-08");
  // Usage is not capped at 1, so it shows how far a day overshot. A winning day uses 0 and not a
  // negative amount, as the last entry shows.
  EXPECT_DOUBLE_EQ(days[0]["budget_usage"], 50.0 / 30.0);
  EXPECT_DOUBLE_EQ(days[0]["pct_of_initial"], -0.05);
  EXPECT_TRUE(days[0]["breached"]);
  EXPECT_FALSE(days[1]["breached"]);
  EXPECT_DOUBLE_EQ(days[4]["budget_usage"], 0.0);
  EXPECT_FALSE(ok("retail.daily_risk_budget", account({}))["available"]);
}

TEST_F(RetailMethods, MilestonesAreReachedOnTheTradeThatCrossesThem) {
  const json sel = account({on_day(0, 60), on_day(1, -20), on_day(2, 70), on_day(4, 100)});
  // Goal 1200: milestones 1050, 1100, 1150, 1200 over balances 1060, 1040, 1110, 1210.
  const json reached = ok("retail.equity_milestones", with(sel, {{"goal_amount", 1200.0}}));
  EXPECT_DOUBLE_EQ(reached["current_equity"], 1210.0);
  // Negative once the goal is passed: 1200 - 1210. Progress is not capped either: 210 gained of
  // the 200 needed gives 1.05.
  EXPECT_DOUBLE_EQ(reached["to_go"], -10.0);
  EXPECT_DOUBLE_EQ(reached["progress_pct"], 1.05);
  EXPECT_TRUE(reached["eta"]["already_reached"]);
  const json& m = reached["milestones"];
  ASSERT_EQ(m.size(), 4u);
  // Once reached, a milestone keeps its first date, although the next trade takes the balance from
  // 1060 back to 1040, below 1050.
  EXPECT_EQ(m[0]["reached_at"], "2024-01-08");
  EXPECT_EQ(m[1]["reached_at"], "2024-01-10");
  // The last trade lifts the balance from 1110 to 1210 and so crosses 1150 and 1200 together,
  // giving both the same date.
  EXPECT_EQ(m[2]["reached_at"], "2024-01-12");
  EXPECT_EQ(m[3]["reached_at"], "2024-01-12");

  // Goal 2000 (the default, twice the balance): 790 to go at 210 over the 5 days held.
  const json ahead = ok("retail.equity_milestones", sel);
  EXPECT_DOUBLE_EQ(ahead["goal_amount"], 2000.0);
  // Counts 8 to 12 January with both ends, including the 11th, which had no trade. That gives 210
  // / 5 = 42 a day.
  EXPECT_EQ(ahead["pace"]["days_in_window"], 5);
  EXPECT_DOUBLE_EQ(ahead["pace"]["pnl_per_day"], 42.0);
  EXPECT_EQ(ahead["eta"]["days_remaining"], 19.0);  // ceil(790 / 42)
  // The 19 days run from the last close on 12 January, not from today, so the date stays the same
  // whenever the test runs.
  EXPECT_EQ(ahead["eta"]["estimated_date"], "2024-01-31");
  EXPECT_FALSE(ahead["milestones"][0]["reached"]);  // 1250 was never held

  const json steps = ok("retail.equity_milestones",
                        with(sel, {{"goal_amount", 1200.0}, {"milestone_steps", {0.5, 0.1}}}));
  // Steps are fractions of the way from the initial balance to the goal, not of the goal itself:
  // 1000 + 0.1 * 200.
  EXPECT_DOUBLE_EQ(steps["milestones"][0]["amount"], 1020.0);  // ascending
  EXPECT_DOUBLE_EQ(steps["milestones"][1]["amount"], 1100.0);

  // A losing pace never gets to the goal, so there is no number of days to give.
  const json losing = ok("retail.equity_milestones", account({on_day(0, -10), on_day(1, -5)}));
  EXPECT_FALSE(losing["eta"]["achievable"]);
  EXPECT_TRUE(losing["eta"]["days_remaining"].is_null());
}

TEST_F(RetailMethods, CompoundingOfOneRepeatedLossFollowsTheFormula) {
  std::vector<importers::ImportedTrade> trades;
  // Identical losses make the outcome independent of which trades a simulation draws, so exact
  // values can be expected. Thirty is also the fewest the view accepts, as the end of this test
  // shows.
  for (int d = 0; d < 30; ++d) trades.push_back(on_day(d, -10));
  const json sel = account(trades, 10000.0);
  const json got = ok("retail.compounding_projection",
                      with(sel, {{"horizon_months", 2}, {"n_simulations", 50}, {"risk_pct", 1.0}}));
  ASSERT_TRUE(got["available"]) << got.dump();
  EXPECT_EQ(got["assumptions"]["trades_per_month"], 30);  // 30 trades in 29 days: one month
  EXPECT_DOUBLE_EQ(got["assumptions"]["typical_risk_unit"], 10.0);
  // Every trade is -1 R at 1 % risk: 60 trades give 10000 * 0.99^60 on every path.
  const double expected = 10000.0 * std::pow(0.99, 60);
  // With every path alike, the mean and all percentiles meet at about 5472. The tolerance is
  // relative and leaves room only for rounding over 60 multiplications.
  for (const char* k : {"expected_balance", "p5", "p50", "p95"})
    EXPECT_NEAR(got["stats"][k].get<double>(), expected, expected * 1e-12) << k;
  // Index 0 is the starting balance, so index 1 is the balance after the first 30 trades, about
  // 7397.
  EXPECT_NEAR(got["percentile_paths"]["p50"][1].get<double>(), 10000.0 * std::pow(0.99, 30), 1e-8);
  EXPECT_EQ(got["percentile_paths"]["months"].dump(), "[0,1,2]");
  EXPECT_DOUBLE_EQ(got["stats"]["ruin_probability"], 0.0);
  EXPECT_DOUBLE_EQ(got["stats"]["double_probability"], 0.0);

  // At 100 % risk one -1 R trade empties the balance: every path is ruined.
  const json ruin =
      ok("retail.compounding_projection", with(sel, {{"horizon_months", 1}, {"risk_pct", 100.0}}));
  EXPECT_DOUBLE_EQ(ruin["stats"]["ruin_probability"], 1.0);

  // Leaves 29 trades. Too few is reported as an unavailable result with a reason, not as an error.
  trades.pop_back();
  const json few = ok("retail.compounding_projection", account(trades));
  EXPECT_FALSE(few["available"]);
  EXPECT_EQ(few["reason"], "insufficient_trades");
}

TEST_F(RetailMethods, CompoundingIsReproducibleBySeed) {
  std::vector<importers::ImportedTrade> trades;
  // Every third trade loses, so unlike in the test above the order and choice of draws matter, and
  // equal output means the seed really fixed them.
  for (int d = 0; d < 40; ++d) trades.push_back(on_day(d, d % 3 == 0 ? -10 : 15));
  const json sel = account(trades, 10000.0);
  const json one = ok("retail.compounding_projection", with(sel, {{"seed", 7}}));
  EXPECT_EQ(one.dump(), ok("retail.compounding_projection", with(sel, {{"seed", 7}})).dump());
  // Without a seed the view uses 42 and reports it, so a default run can be repeated too.
  EXPECT_EQ(ok("retail.compounding_projection", sel)["seed"], 42);
  const json& st = one["stats"];
  EXPECT_LE(st["p5"].get<double>(), st["p50"].get<double>());
  EXPECT_LE(st["p50"].get<double>(), st["p95"].get<double>());
  // The starting balance and 12 months, the horizon used when none is given.
  EXPECT_EQ(one["percentile_paths"]["p50"].size(), 13u);
}

TEST_F(RetailMethods, StyleDisciplineAndSymbols) {
  std::vector<importers::ImportedTrade> trades;
  // Six EURUSD trades fall on days 0 to 4 and again on day 0, two GBPUSD trades on days 1 and 2.
  // With the two XAUUSD losses the net is 80 - 10 = 70.
  for (int d = 0; d < 8; ++d) trades.push_back(on_day(d % 5, 10, d < 6 ? "EURUSD" : "GBPUSD"));
  // Two position trades held from Monday to the next Monday, over a weekend.
  for (int k = 0; k < 2; ++k) {
    auto t = trade("w" + std::to_string(k), "XAUUSD", "sell", kMon + 3600, kMon + 7 * kDay, -5);
    trades.push_back(t);
  }
  // Only the first five of the ten trades get a stop loss, for the score of 50 below.
  for (std::size_t i = 0; i < 5; ++i) trades[i].sl = 1.0;
  const json sel = account(trades);

  const json style = ok("retail.trading_style", sel);
  EXPECT_EQ(style["style"], "scalper");  // 8 of 10 trades under 30 minutes
  EXPECT_DOUBLE_EQ(style["consistency_score"], 0.8);
  EXPECT_DOUBLE_EQ(style["duration"]["median_min"], 10.0);
  // Days are counted by close: Monday to Friday and the following Monday, when the long trades
  // end.
  EXPECT_EQ(style["frequency"]["days_active"], 6);

  const json d = ok("retail.discipline_score", with(sel, {{"target_risk_pct", 1.0}}));
  ASSERT_TRUE(d["available"]);
  std::map<std::string, double> score;
  double weights = 0.0;
  for (const json& item : d["items"]) {
    score[item["key"]] = item["score"];
    weights += item["weight"].get<double>();
  }
  EXPECT_DOUBLE_EQ(weights, 1.0);
  EXPECT_DOUBLE_EQ(score["stop_loss"], 50.0);        // 5 of 10
  EXPECT_DOUBLE_EQ(score["risk_per_trade"], 100.0);  // losses of 5 within 1 % of ~1000
  EXPECT_DOUBLE_EQ(score["weekend_holding"], 80.0);  // the two week-long trades
  const json weekend_ok = ok("retail.discipline_score", with(sel, {{"allow_weekend", true}}));
  // Read by position, so the weekend item has to stay fourth in the list. With weekends allowed
  // the same two trades cost nothing.
  EXPECT_DOUBLE_EQ(weekend_ok["items"][3]["score"], 100.0);

  const json list = ok("retail.symbols_list", with(sel, {{"limit", 2}}));
  // The limit shortens the list but not the count, so a page can tell that a symbol was left out.
  EXPECT_EQ(list["total_symbols"], 3);
  ASSERT_EQ(list["symbols"].size(), 2u);
  EXPECT_EQ(
      list["symbols"][0].dump(),
      json({{"net_profit", 60.0}, {"symbol", "EURUSD"}, {"trades", 6}, {"win_rate", 1.0}}).dump());

  const json dive = ok("retail.symbol_deep_dive", with(sel, {{"symbol", "XAUUSD"}}));
  ASSERT_TRUE(dive["available"]);
  EXPECT_EQ(dive["n_trades"], 2);
  EXPECT_DOUBLE_EQ(dive["kpi"]["net_profit"], -10.0);
  EXPECT_DOUBLE_EQ(dive["kpi"]["win_rate"], 0.0);
  EXPECT_DOUBLE_EQ(dive["kpi"]["expectancy"], -5.0);
  // With no winning trade the factor is still a number and not null.
  EXPECT_TRUE(dive["kpi"]["profit_factor"].is_number());
  EXPECT_NEAR(dive["kpi"]["max_drawdown_pct"].get<double>(), 0.01, 1e-12);  // 10 of 1000
  // Both XAUUSD trades close on one day: no Sharpe, as the dashboard shows none for one day.
  EXPECT_TRUE(dive["kpi"]["sharpe"].is_null());
  const json gbp = ok("retail.symbol_deep_dive", with(sel, {{"symbol", "GBPUSD"}}));
  EXPECT_TRUE(gbp["kpi"]["sharpe"].is_number());  // closes on two days
  EXPECT_EQ(dive["by_side"].size(), 1u);
  EXPECT_EQ(dive["by_side"][0]["side"], "sell");
  // Seven days less the first hour: 10020 minutes.
  EXPECT_DOUBLE_EQ(dive["duration"]["median_min"], (7 * kDay - 3600) / 60.0);
  EXPECT_FALSE(dive["insights"].empty());
  // The insights name a session for a reader, not by its key (six EURUSD trades at noon UTC).
  const json eur = ok("retail.symbol_deep_dive", with(sel, {{"symbol", "EURUSD"}}));
  bool best_named = false;
  for (const json& line : eur["insights"]) {
    const std::string text = line.get<std::string>();
    // Session keys may hold underscores and plain sentences do not, so this catches a key that
    // slipped into the text.
    EXPECT_EQ(text.find('_'), std::string::npos) << text;
    // rfind with position 0 matches only at the start of the line.
    best_named = best_named || text.rfind("Best session: London", 0) == 0;
  }
  EXPECT_TRUE(best_named) << eur["insights"].dump();
  // A symbol that was not traded gives an unavailable result, while leaving the parameter out is
  // refused in the bounds test.
  for (const char* missing : {"", "USDJPY"}) {
    const json none = ok("retail.symbol_deep_dive", with(sel, {{"symbol", missing}}));
    EXPECT_FALSE(none["available"]);
    EXPECT_EQ(none["n_trades"], 0);
  }
}

// Every text of the scorecard, the deep dive and the style goes out with its code and figures,
// so a page words it in its reader's language.
TEST_F(RetailMethods, TextsOfTheScorecardDeepDiveAndStyleCarryTheirCodes) {
  // Same ten trades as in the test above, so its figures explain the ones expected here.
  std::vector<importers::ImportedTrade> trades;
  for (int d = 0; d < 8; ++d) trades.push_back(on_day(d % 5, 10, d < 6 ? "EURUSD" : "GBPUSD"));
  for (int k = 0; k < 2; ++k)
    trades.push_back(
        trade("w" + std::to_string(k), "XAUUSD", "sell", kMon + 3600, kMon + 7 * kDay, -5));
  for (std::size_t i = 0; i < 5; ++i) trades[i].sl = 1.0;
  const json sel = account(trades);

  const json d = ok("retail.discipline_score", with(sel, {{"target_risk_pct", 1.0}}));
  std::map<std::string, json> detail;
  for (const json& item : d["items"]) {
    detail[item["key"]] = item["detail_code"];
    const json& p = item["detail_code"]["params"];
    // Where an item counts kept and judged trades, its sentence must open with the same two
    // numbers, so the text and its code cannot drift apart.
    if (p.contains("kept"))  // the text is "kept of judged …"
      EXPECT_EQ(
          item["detail"].get<std::string>().rfind(std::to_string(p["kept"].get<int>()) + " of " +
                                                      std::to_string(p["judged"].get<int>()) + " ",
                                                  0),
          0u)
          << item.dump();
  }
  // `judged` differs by item: ten trades for stops and weekends, the two losing trades for risk,
  // the six trading days for the daily limit. Nothing opens after the two losses close, so sizing
  // after a loss has 0 of 0.
  const std::vector<std::pair<std::string, json>> details = {
      {"stop_loss",
       {{"code", "discipline.detail.stop_loss"}, {"params", {{"kept", 5}, {"judged", 10}}}}},
      {"risk_per_trade",
       {{"code", "discipline.detail.risk_per_trade"},
        {"params", {{"kept", 2}, {"judged", 2}, {"pct", 1.0}}}}},
      {"daily_loss_limit",
       {{"code", "discipline.detail.daily_loss_limit"},
        {"params", {{"kept", 6}, {"judged", 6}, {"pct", 3.0}}}}},
      {"weekend_holding",
       {{"code", "discipline.detail.weekend_holding"}, {"params", {{"kept", 8}, {"judged", 10}}}}},
      {"sizing_after_loss",
       {{"code", "discipline.detail.sizing_after_loss"},
        {"params", {{"kept", 0}, {"judged", 0}, {"pct", 10}}}}},
  };
  for (const auto& [key, want] : details) EXPECT_EQ(detail[key], want) << key;
  const json allowed = ok("retail.discipline_score", with(sel, {{"allow_weekend", true}}));
  EXPECT_EQ(allowed["items"][3]["detail_code"],
            json({{"code", "discipline.detail.weekend_allowed"}, {"params", json::object()}}));

  const json eur = ok("retail.symbol_deep_dive", with(sel, {{"symbol", "EURUSD"}}));
  testing::expect_one_code_per_text(eur["insights"], eur["insight_codes"]);
  const json& codes = eur["insight_codes"];
  // 60 is the share of trades, 6 of 10; the share of net profit would be 60 of 70. The win rate
  // over all symbols is 8 of 10.
  testing::expect_coded(
      codes, "symbol.insight.share",
      {{"symbol", "EURUSD"}, {"share_pct", 60.0}, {"win_pct", 100.0}, {"all_win_pct", 80.0}});
  testing::expect_coded(codes, "symbol.insight.best_session",
                        {{"session", "london"}, {"net", 60.0}, {"n", 6}});
  testing::expect_coded(codes, "symbol.insight.median_holding", {{"minutes", 10.0}});
  // EURUSD was only bought, so there is no sell side to compare with and the insight must be
  // absent.
  EXPECT_TRUE(testing::coded_entry(codes, "symbol.insight.buy_better").is_null());

  const json style = ok("retail.trading_style", sel);
  std::vector<std::string> keys;
  for (const json& b : style["duration_distribution"]) keys.push_back(b["key"]);
  // The order is part of the contract, shortest first, and buckets without a trade are listed as
  // well.
  EXPECT_EQ(keys, (std::vector<std::string>{"under_5m", "5m_30m", "30m_1h", "1h_4h", "4h_24h",
                                            "1d_5d", "over_5d"}));
  EXPECT_EQ(style["duration_distribution"][1]["count"], 8);  // the ten-minute trades
}

TEST_F(RetailMethods, ParametersOutOfBoundsAreRefused) {
  const json sel = account({on_day(0, 5)});
  // Each entry spoils one parameter of an otherwise valid request, by range, type, length or
  // absence. Several sit just past a limit, such as 121 months, 10001 simulations or 21 steps, so
  // widening a limit means changing its entry here.
  const std::vector<std::pair<const char*, json>> bad = {
      {"retail.daily_risk_budget", {{"daily_loss_limit_pct", 0}}},
      {"retail.daily_risk_budget", {{"daily_loss_limit_pct", 100.5}}},
      {"retail.daily_risk_budget", {{"daily_loss_limit_pct", "3"}}},
      {"retail.discipline_score", {{"target_risk_pct", -1}}},
      {"retail.discipline_score", {{"allow_weekend", 1}}},
      {"retail.equity_milestones", {{"period", "week"}}},
      {"retail.equity_milestones", {{"goal_amount", -5}}},
      {"retail.equity_milestones", {{"milestone_steps", json::array()}}},
      {"retail.equity_milestones", {{"milestone_steps", {0.5, 0}}}},
      {"retail.equity_milestones", {{"milestone_steps", std::vector<double>(21, 0.5)}}},
      {"retail.compounding_projection", {{"horizon_months", 0}}},
      {"retail.compounding_projection", {{"horizon_months", 121}}},
      {"retail.compounding_projection", {{"n_simulations", 0}}},
      {"retail.compounding_projection", {{"n_simulations", 10001}}},
      {"retail.compounding_projection", {{"risk_pct", 0}}},
      {"retail.compounding_projection", {{"seed", -1}}},
      {"retail.symbols_list", {{"limit", 0}}},
      {"retail.symbols_list", {{"limit", -3}}},
      {"retail.symbol_deep_dive", json::object()},
      {"retail.symbol_deep_dive", {{"symbol", 5}}},
      {"retail.symbol_deep_dive", {{"symbol", std::string(65, 'X')}}},
      {"retail.cost_transparency", {{"initial_balance", 0}}},
  };
  for (const auto& [method, extra] : bad) {
    const auto r = call(method, with(sel, extra));
    // Stops the test here, because error() may only be read from a failed result.
    ASSERT_FALSE(r.has_value()) << method << extra.dump();
    EXPECT_EQ(r.error().code, "RPC.INVALID_PARAMS") << method << extra.dump();
  }
}

// Every view on a real report: the figures hold together as their definitions say.
TEST_F(RetailMethods, EveryViewOnARealReport) {
  const json imported =
      ok("imports.run", {{"file_path", KOVRA_REAL_FIXTURES
                          "/mt5_strategy_tester_html/metaquotes-demo-1001-trades-hedge.html"}});
  const json sel = {{"account_id", imported["account_id"]}, {"initial_balance", 10000.0}};
  const json basic = ok("metrics.basic", sel);
  const auto n = basic["trade_count"].get<std::size_t>();
  // Makes sure the comparisons below have something to compare. It also guarantees enough trades
  // for the projection and for removing ten of them.
  ASSERT_GT(n, 100u);

  const json cost = ok("retail.cost_transparency", sel);
  EXPECT_EQ(cost["n_trades"], n);
  const json& t = cost["totals"];
  EXPECT_NEAR(t["net_profit"].get<double>(), basic["net_profit"].get<double>(), 1e-6);
  // The same sum as in the hand-made case: profit before cost, less the costs, plus rebates and
  // swap income, is the net.
  EXPECT_NEAR(t["profit_before_cost"].get<double>() - t["total_cost"].get<double>() +
                  t["rebates"].get<double>() + t["swap_income"].get<double>(),
              t["net_profit"].get<double>(), 1e-6);

  const json pareto = ok("retail.pareto_concentration", sel);
  const json& w = pareto["winners"];
  EXPECT_LE(w["top_5_pct"].get<double>(), w["top_10_pct"].get<double>());
  EXPECT_LE(w["top_20_pct"].get<double>(), w["top_50_pct"].get<double>());
  // All shares are parts of one total; the small margin allows for rounding in the sum.
  EXPECT_LE(w["top_50_pct"].get<double>(), 1.0 + 1e-12);
  EXPECT_EQ(w["n"], basic["wins"]);
  // N = 1, 3, 5 and 10, since this report has more than ten trades.
  EXPECT_EQ(pareto["top_n_removed"].size(), 4u);

  const json style = ok("retail.trading_style", sel);
  ASSERT_TRUE(style["available"]);
  std::size_t bucketed = 0;
  for (const json& b : style["duration_distribution"]) bucketed += b["count"].get<std::size_t>();
  // Each trade with a known duration must land in exactly one bucket: a gap or an overlap between
  // buckets changes the sum.
  EXPECT_EQ(bucketed, style["timed_trades"]);

  const json budget = ok("retail.daily_risk_budget", sel);
  EXPECT_EQ(budget["stats"]["trading_days"], budget["daily_pnl"].size());
  EXPECT_EQ(budget["stats"]["trading_days"], basic["trading_day_count"]);
  double day_sum = 0.0;
  for (const json& d : budget["daily_pnl"]) day_sum += d["pnl"].get<double>();
  // Adding up the days has to give the whole net profit, so no trade is lost or counted on two
  // days.
  EXPECT_NEAR(day_sum, basic["net_profit"].get<double>(), 1e-6);

  const json list = ok("retail.symbols_list", sel);
  std::size_t listed = 0;
  for (const json& s : list["symbols"]) listed += s["trades"].get<std::size_t>();
  // Holds only while the default limit does not cut the list, so a report with very many symbols
  // would need a limit passed here.
  EXPECT_EQ(listed, n);
  const std::string first = list["symbols"][0]["symbol"];
  const json dive = ok("retail.symbol_deep_dive", with(sel, {{"symbol", first}}));
  EXPECT_EQ(dive["n_trades"], list["symbols"][0]["trades"]);
  EXPECT_DOUBLE_EQ(dive["kpi"]["net_profit"], list["symbols"][0]["net_profit"]);
  if (list["symbols"].size() == 1) {  // one symbol: its figures are the selection's
    // The basic metrics give the drawdown in percent and the deep dive as a fraction, hence the
    // division by 100.
    EXPECT_NEAR(dive["kpi"]["max_drawdown_pct"].get<double>(),
                basic["max_drawdown_pct"].get<double>() / 100.0, 1e-12);
    EXPECT_EQ(dive["kpi"]["sharpe"], basic["sharpe"]);
  }

  // No further parameters are passed, so these three calls also show that the defaults work on
  // real data.
  EXPECT_TRUE(ok("retail.compounding_projection", sel)["available"]);
  EXPECT_TRUE(ok("retail.equity_milestones", sel)["available"]);
  EXPECT_TRUE(ok("retail.discipline_score", sel)["available"]);
}

}  // namespace
}  // namespace kovra::engine
