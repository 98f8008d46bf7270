// The causal sizing replay over hand-made accounts with stops: a fixed fraction compounds by the
// trades' R multiples exactly, every decision reads only closed trades, and refused settings.
#include <gtest/gtest.h>

#include <cmath>

#include "stopped_account_fixture.hpp"

namespace kovra::engine {
namespace {

using testing::json;

const std::vector<double> kProfits = {100, -50, 60, -20, 35, -55, 80, 10, -30, 45};

class CausalSizing : public testing::StoppedAccounts {};

TEST_F(CausalSizing, FixedFractionCompoundsByTheRMultiples) {
  const std::string id = account(kProfits);
  const json r = ok(
      "professional.causal_positioning",
      {{"account_id", id}, {"model", "fixed_fractional"}, {"risk_pct", 2.0}, {"min_history", 0}});
  ASSERT_EQ(r["available"], true) << r.dump();
  double equity = 10000.0;
  for (double p : kProfits) equity *= 1.0 + 0.02 * p / 100.0;
  const json& replay = r["replay"];
  EXPECT_NEAR(replay["final_equity"].get<double>(), equity, 1e-6);
  EXPECT_NEAR(replay["return_pct"].get<double>(), (equity / 10000.0 - 1.0) * 100.0, 1e-9);
  EXPECT_NEAR(replay["trace"][0]["lots"].get<double>(), 0.2, 1e-9);  // 10000 x 2 % / 1000
  EXPECT_EQ(replay["warmup_count"], 0);
  EXPECT_EQ(r["stop_risk_coverage"]["actual_count"], 10);
  EXPECT_EQ(replay["risk_source_counts"]["actual_stop"], 10);
}

TEST_F(CausalSizing, KellyReadsOnlyClosedTrades) {
  const std::string id = account(kProfits);
  const json r = ok("professional.causal_positioning",
                    {{"account_id", id}, {"min_history", 4}, {"max_risk_pct", 50.0}});
  ASSERT_EQ(r["available"], true) << r.dump();
  const json& trace = r["replay"]["trace"];
  ASSERT_EQ(trace.size(), kProfits.size());
  for (std::size_t i = 0; i < trace.size(); ++i) {
    EXPECT_EQ(trace[i]["history_count"], i);
    EXPECT_EQ(trace[i]["warmup"], i < 4);
  }
  EXPECT_EQ(r["replay"]["warmup_count"], 4);
  // After 100, -50, 60, -20: W = 0.5, payoff 80 / 35, Kelly 0.5 - 0.5 x 35 / 80, halved.
  EXPECT_NEAR(trace[4]["applied_fraction"].get<double>(), (0.5 - 0.5 * 35.0 / 80.0) * 0.5, 1e-12);
  // The whole sample's Kelly is a diagnostic only.
  EXPECT_EQ(r["full_sample_diagnostic"]["sample_count"], 10);
}

TEST_F(CausalSizing, ShortHistoriesAndRefusedSettings) {
  const std::string short_id = account({10, -5, 3});
  const json r = ok("professional.causal_positioning", {{"account_id", short_id}});
  EXPECT_EQ(r["available"], false);
  EXPECT_EQ(r["unavailable_reason"], "at_least_four_trades_required");
  for (const json& p : std::vector<json>{{{"model", "martingale"}},
                                         {{"mode", "weekly"}},
                                         {{"min_lots", 1.0}, {"max_lots", 0.5}},
                                         {{"risk_pct", 0.0}},
                                         {{"window", 0}},
                                         {{"max_risk_pct", 150.0}}}) {
    const auto got = call("professional.causal_positioning", p);
    ASSERT_FALSE(got.has_value()) << p.dump();
    EXPECT_EQ(got.error().code, "RPC.INVALID_PARAMS") << p.dump();
  }
}

TEST_F(CausalSizing, RealExportReplays) {
  const std::string file = KOVRA_REAL_FIXTURES "/mt4_html/rawtrading-gbk-small-pending.html";
  const std::string id = ok("imports.run", {{"file_path", file}})["account_id"];
  for (const char* model : {"kelly", "optimal_f", "fixed_fractional"}) {
    const json r = ok("professional.causal_positioning", {{"account_id", id}, {"model", model}});
    ASSERT_EQ(r["available"], true) << model << r.dump();
    const json& c = r["stop_risk_coverage"];
    EXPECT_EQ(c["actual_count"].get<int>() + c["fallback_count"].get<int>() +
                  c["unavailable_count"].get<int>(),
              c["total_count"].get<int>());
    EXPECT_TRUE(std::isfinite(r["replay"]["final_equity"].get<double>()));
  }
}

// The hindsight replay of the sizing page takes the same per-lot risk: the recorded stop while it
// is under the entry, else the model's fallback stop, each counted.
TEST_F(CausalSizing, ReplayRisksTheStatedShareOfEquityPerStop) {
  struct Case {
    double sl;
    double sl_pips;
    double risk_per_lot;  // what each trade risks per lot, by hand
    json coverage;
  };
  const std::vector<Case> cases = {
      {1.09,
       50.0,
       1000.0,
       {{"total_count", 10},
        {"actual_count", 10},
        {"fallback_count", 0},
        {"unavailable_count", 0},
        {"legacy_calculation_count", 0}}},
      {0.0,
       25.0,
       250.0,
       {{"total_count", 10},
        {"actual_count", 0},
        {"fallback_count", 10},
        {"unavailable_count", 0},
        {"legacy_calculation_count", 0}}},
      {1.11,
       25.0,
       250.0,
       {{"total_count", 10},
        {"actual_count", 0},
        {"fallback_count", 10},
        {"unavailable_count", 0},
        {"legacy_calculation_count", 0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sl);
    const std::string id = account(kProfits, "stops" + std::to_string(c.sl), c.sl);
    const json params = {{"account_id", id},
                         {"project_id", nullptr},
                         {"filter", nullptr},
                         {"initial_balance", 10000.0},
                         {"model", "fixed_fractional"},
                         {"params", {{"risk_pct", 2.0}, {"sl_pips", c.sl_pips}}}};
    const json r = ok("ps.simulate", params);
    // Each trade: lots = 2 % of equity / risk per lot, and a lot earns 10 × profit.
    double equity = 10000.0;
    for (double p : kProfits) equity += 0.02 * equity / c.risk_per_lot * 10.0 * p;
    EXPECT_NEAR(r["final_equity"].get<double>(), equity, 1e-6);
    // The curve's first point is the equity after the first trade.
    EXPECT_NEAR(r["equity_curve"][0].get<double>(), 10000.0 + 200.0 / c.risk_per_lot * 1000.0,
                1e-6);
    EXPECT_EQ(r["stop_risk_coverage"], c.coverage);
    // The JSON road of the core is given the same columns.
    const json snap =
        ok("computecore.snapshot_params", {{"method", "ps.simulate"}, {"params", params}});
    EXPECT_EQ(snap["params"]["stop_risk_coverage"], c.coverage);
    EXPECT_EQ(snap["params"]["risk_per_lot"].size(), kProfits.size());
  }
}

}  // namespace
}  // namespace kovra::engine
