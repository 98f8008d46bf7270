// The parameter lab over hand-made accounts whose replays are known (a fixed fraction compounds
// by the R multiples, a loss pause skips known trades), the shape of the surface against the
// tolerance, agreement with the causal replay on a real export, and refused grids.
#include <gtest/gtest.h>

#include <cmath>

#include "stopped_account_fixture.hpp"

namespace kovra::engine {
namespace {

using testing::json;

// Ten closed results in money, where 100 counts as one R. They add up to 175, or 1.75 R, which is
// why 1 % risk returns about 1.75 %. Positions 6 to 9 serve as the trailing trades below, so
// reordering the list changes the expected trailing figures.
const std::vector<double> kProfits = {100, -50, 60, -20, 35, -55, 80, 10, -30, 45};

class ParameterLab : public testing::StoppedAccounts {
 protected:
  // The expected return in percent, worked out apart from the engine: each trade from position
  // `from` on multiplies the equity by one plus the risked fraction times its R multiple. At 2 %
  // the first trade gives 1 + 0.02 x 1 = 1.02 and the second 1 - 0.02 x 0.5 = 0.99.
  static double compounded(std::size_t from, double risk_pct) {
    double e = 1.0;
    for (std::size_t i = from; i < kProfits.size(); ++i)
      e *= 1.0 + risk_pct / 100.0 * kProfits[i] / 100.0;
    return (e - 1.0) * 100.0;
  }
};

TEST_F(ParameterLab, FixedFractionGridMatchesTheCompoundedReturns) {
  const std::string id = account(kProfits, "lab-fixed");
  // The grid's values take the place of `risk_pct` here. With `min_history` at 0 the expected
  // product can start from the very first trade.
  const json base = {{"risk_pct", 1}, {"fallback_sl_pips", 50}, {"min_history", 0}};
  struct Case {
    double tolerance;
    const char* shape;
    std::size_t accepted;
  };
  // Returns 0.875, 1.750 and 3.500 %: 5 % keeps the best alone, 60 % its neighbour, 80 % all.
  for (const Case c : {Case{5, "spiky", 1}, Case{60, "plateau", 2}, Case{80, "stable", 3}}) {
    // The tolerance is read as a share of the best return: with 3.5 % as the best, 60 % accepts
    // down to 3.5 x 0.4 = 1.4, which keeps 1.75 and drops 0.875, while 80 % accepts down to 0.7
    // and keeps all three.
    const json r = ok("professional.parameter_lab", {{"account_id", id},
                                                     {"experiment", "fixed_fractional_risk_pct"},
                                                     {"values", {0.5, 1, 2}},
                                                     {"base_params", base},
                                                     {"tolerance_pct", c.tolerance},
                                                     {"oos_ratio", 0.4}});
    ASSERT_EQ(r["available"], true) << r.dump();
    EXPECT_EQ(r["classification"], c.shape) << c.tolerance;
    EXPECT_EQ(r["acceptable_values"].size(), c.accepted) << c.tolerance;
    EXPECT_EQ(r["dimensions"], 1);
    EXPECT_EQ(r["best_value"], 2.0);
    EXPECT_NEAR(r["best_objective"].get<double>(), compounded(0, 2.0), 1e-9);
    const json& pts = r["points"];
    ASSERT_EQ(pts.size(), 3u);
    // The main objective covers all ten trades, not only the six before the trailing part; both
    // figures must follow the same compounding rule.
    for (std::size_t k = 0; k < 3; ++k) {
      const double pct = pts[k]["x"].get<double>();
      EXPECT_NEAR(pts[k]["objective"].get<double>(), compounded(0, pct), 1e-9);
      // The trailing 4 trades start again from the initial balance.
      EXPECT_NEAR(pts[k]["oos_objective"].get<double>(), compounded(6, pct), 1e-9);
      EXPECT_EQ(pts[k]["oos"]["trade_count"], 4);
    }
    EXPECT_EQ(r["data_quality"]["oos_count"], 4);
    EXPECT_EQ(r["data_quality"]["is_count"], 6);
  }
}

TEST_F(ParameterLab, LossPauseSkipsTheTradesAfterAStreak) {
  // Threshold 2 skips trades 3 and 7 (-10, 50): 80; threshold 3 skips trade 4 (100): 20;
  // threshold 10 never pauses: 120.
  const std::string id = account({-10, -10, -10, 100, -10, -10, 50, 20}, "lab-pause");
  // Sweeps the threshold only; the cooldown of one skipped trade comes from the base settings. Net
  // profit as the objective lets each expected figure be a plain sum of the trades not skipped.
  auto lab = [&](const json& values) {
    return ok("professional.parameter_lab",
              {{"account_id", id},
               {"experiment", "loss_pause_threshold"},
               {"values", values},
               {"base_params", {{"loss_pause_threshold", 3}, {"loss_pause_cooldown", 1}}},
               {"objective", "net_profit"}});
  };
  // The losing streak counts afresh after a pause. At threshold 3 the fourth trade is skipped, the
  // next two losses make a streak of only two, and the 50 is taken: -30 - 20 + 50 + 20 = 20.
  const json r = lab({2, 3, 10});
  ASSERT_EQ(r["available"], true) << r.dump();
  const json& pts = r["points"];
  ASSERT_EQ(pts.size(), 3u);
  EXPECT_NEAR(pts[0]["objective"].get<double>(), 80.0, 1e-9);
  EXPECT_NEAR(pts[1]["objective"].get<double>(), 20.0, 1e-9);
  EXPECT_NEAR(pts[2]["objective"].get<double>(), 120.0, 1e-9);
  EXPECT_EQ(r["best_value"], 10.0);
  // The best value's only neighbour in the grid is threshold 3 with 20 against 120, so the best
  // stands alone even though the far end reaches 80.
  EXPECT_EQ(r["classification"], "spiky");
  // floor(8 x 0.3) = 2 trailing trades are too few: no trailing figures, said so.
  EXPECT_TRUE(pts[0]["oos_objective"].is_null());
  // The size of the trailing part is still reported when its objective is null, so a reader can
  // tell why the figure is absent.
  EXPECT_EQ(r["data_quality"]["oos_count"], 2);
  // Only the digit of the required minimum is looked for, which leaves the wording of the
  // limitation free to change.
  EXPECT_NE(r["limitations"].dump().find("4"), std::string::npos);

  // No run of losses reaches 4, 5 or 6: every threshold replays the same trades. A parameter
  // that changes nothing is not a stable one.
  const json flat = lab({4, 5, 6});
  ASSERT_EQ(flat["available"], true) << flat.dump();
  for (const json& p : flat["points"]) EXPECT_NEAR(p["objective"].get<double>(), 120.0, 1e-9);
  EXPECT_EQ(flat["classification"], "unidentifiable");
}

TEST_F(ParameterLab, RealExportAgreesWithTheCausalReplay) {
  const std::string file = KOVRA_REAL_FIXTURES "/mt4_html/rawtrading-gbk-small-pending.html";
  const std::string id = ok("imports.run", {{"file_path", file}})["account_id"];
  // Both `window` and `fraction_mult` are swept below, so these two values give way to the grid's;
  // the mode and the minimum history hold for every point.
  const json base = {
      {"mode", "rolling"}, {"min_history", 10}, {"window", 100}, {"fraction_mult", 0.5}};
  const json r =
      ok("professional.parameter_lab", {{"account_id", id},
                                        {"experiment", "causal_kelly_multiplier"},
                                        {"values", {0.25, 0.5, 0.75, 1, 1.25}},
                                        {"secondary_experiment", "causal_rolling_window"},
                                        {"secondary_values", {20, 40, 60, 100, 150}},
                                        {"base_params", base}});
  ASSERT_EQ(r["available"], true) << r.dump();
  EXPECT_EQ(r["dimensions"], 2);
  ASSERT_EQ(r["matrix"].size(), 5u);
  ASSERT_EQ(r["points"].size(), 25u);
  // Starts below any return the grid could give, so the first numeric cell replaces it. Cells
  // without a number are passed over rather than counted as zero.
  double best = -1e300;
  for (const json& row : r["matrix"]) {
    ASSERT_EQ(row.size(), 5u);
    for (const json& v : row)
      if (v.is_number()) best = std::max(best, v.get<double>());
  }
  EXPECT_EQ(r["best"]["objective"].get<double>(), best);
  EXPECT_GE(r["acceptable_region"].size(), 1u);
  // The point (0.5, 60) is the causal replay of those settings.
  const json replay = ok("professional.causal_positioning", {{"account_id", id},
                                                             {"model", "kelly"},
                                                             {"mode", "rolling"},
                                                             {"min_history", 10},
                                                             {"window", 60},
                                                             {"fraction_mult", 0.5}})["replay"];
  // Points run through the first parameter fastest: the window of 60 is at index 2 of its list and
  // the multiplier 0.5 at index 1, so the point is 2 x 5 + 1 = 11. The two checks below fail if
  // that order changes.
  const json& point = r["points"][2 * 5 + 1];
  ASSERT_EQ(point["x"], 0.5);
  ASSERT_EQ(point["y"], 60.0);
  // Equality is exact: the lab and the single replay must reach the same double, so a second,
  // slightly different calculation in either would show.
  EXPECT_EQ(point["objective"].get<double>(), replay["return_pct"].get<double>());
  EXPECT_EQ(point["full"]["max_drawdown_pct"].get<double>(),
            replay["max_drawdown_pct"].get<double>());
  // The equity family on the same trades, in one dimension.
  const json ma = ok("professional.parameter_lab",
                     {{"account_id", id},
                      {"experiment", "equity_ma_window"},
                      {"values", {5, 10, 20, 30, 50, 100}},
                      {"base_params", {{"ma_window", 20}, {"ma_risk_multiplier", 0.5}}},
                      {"objective", "calmar_like"}});
  ASSERT_EQ(ma["available"], true) << ma.dump();
  EXPECT_EQ(ma["points"].size(), 6u);
  EXPECT_EQ(ma["objective_name"], "calmar_like");
}

TEST_F(ParameterLab, RefusedGridsAndUnsharedFamilies) {
  const std::string id = account(kProfits, "lab-refused");
  const json one = {
      {"account_id", id}, {"experiment", "causal_kelly_multiplier"}, {"values", {0.5}}};
  // Copies the valid request and overwrites only the given fields, so each case below departs from
  // a good request just where its own line says.
  auto with = [&](const json& extra) {
    json p = one;
    for (const auto& [k, v] : extra.items()) p[k] = v;
    return p;
  };
  // Lists of 21 and 20 values. The longer one is refused by itself; the shorter is paired with six
  // windows, which asks for 20 x 6 = 120 points against the 25 accepted above.
  std::vector<double> many(21, 0.5), twenty(20, 0.5);
  for (const json& p : std::vector<json>{
           with({{"experiment", "martingale_steps"}}),
           with({{"experiment", nullptr}}),
           with({{"values", json::array()}}),
           with({{"values", many}}),
           with({{"values", {0.5, nullptr}}}),
           with({{"experiment", "causal_rolling_window"}, {"values", {20.5}}}),
           with({{"experiment", "equity_ma_risk_multiplier"}, {"values", {1.5}}}),
           with({{"values", twenty},
                 {"secondary_experiment", "causal_rolling_window"},
                 {"secondary_values", {10, 20, 30, 40, 50, 60}}}),
           with({{"secondary_experiment", "causal_kelly_multiplier"}, {"secondary_values", {1}}}),
           with({{"secondary_experiment", "causal_rolling_window"}}),
           with({{"secondary_values", {20, 40}}}),
           with({{"base_params", "rolling"}}),
           with({{"base_params", {{"window", 0}}}}),
           with({{"objective", "sharpe"}}),
           with({{"oos_ratio", 1.0}}),
       }) {
    // Each of these must come back as an error with the same code, not as a result marked
    // unavailable.
    const auto got = call("professional.parameter_lab", p);
    ASSERT_FALSE(got.has_value()) << p.dump();
    EXPECT_EQ(got.error().code, "RPC.INVALID_PARAMS") << p.dump();
  }
  // The request itself is well formed, so the answer is a result with a reason. A Kelly multiplier
  // and a loss pause cooldown belong to different families and cannot span one grid.
  const json r =
      ok("professional.parameter_lab",
         with({{"secondary_experiment", "loss_pause_cooldown"}, {"secondary_values", {1, 2}}}));
  EXPECT_EQ(r["available"], false);
  EXPECT_EQ(r["unavailable_reason"], "experiments_not_one_family");
  // Three trades are one short of the minimum; the account replaces the one in the base request,
  // and this too is a result and not an error.
  const json short_r =
      ok("professional.parameter_lab", with({{"account_id", account({10, -5, 3}, "lab-short")}}));
  EXPECT_EQ(short_r["available"], false);
  EXPECT_EQ(short_r["unavailable_reason"], "at_least_four_trades_required");
}

}  // namespace
}  // namespace kovra::engine
