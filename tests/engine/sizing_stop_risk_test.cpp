// The fixed-fractional replay sizes each trade by the money it risked per lot: its recorded stop
// at its symbol's pip value, else the model's fallback stop, with the count of each basis.
#include <gtest/gtest.h>

#include "engine_fixture.hpp"

namespace kovra::engine {
namespace {

using testing::json;

constexpr std::int64_t kStart = 1705276800;  // 2024-01-15T00:00:00Z
const std::vector<double> kProfits = {100, -50, 60, -20, 35, -55, 80, 10, -30, 45};

class SizingStopRisk : public testing::EngineFixture {
 protected:
  // One 0.1-lot EURUSD trade an hour whose price moved profit / 10000, so its symbol's pip value
  // is 10 a lot; each buy has its stop at `sl` (0: none; 1.09 is 100 pips, 1000 money per lot,
  // under the entry; 1.11 was trailed past the entry and tells no risk).
  std::string account(double sl, const std::string& name) {
    importers::ImportedReport r;
    r.source_type = "mt4_html";
    for (std::size_t i = 0; i < kProfits.size(); ++i) {
      const auto at = kStart + static_cast<std::int64_t>(i) * 3600;
      auto t = trade(std::to_string(i + 1), "EURUSD", "buy", at, at + 600, kProfits[i]);
      t.close_price = 1.1 + kProfits[i] / 10000.0;
      if (sl != 0.0) t.sl = sl;
      r.trades.push_back(t);
    }
    auto s = store(r, name);
    EXPECT_TRUE(s.has_value());
    return s.has_value() ? (*s)["account_id"].get<std::string>() : std::string();
  }
};

TEST_F(SizingStopRisk, FixedFractionalRisksTheStatedShareOfEquity) {
  struct Case {
    double sl;
    double sl_pips;
    double risk_per_lot;  // what each trade risks per lot, by hand
    json coverage;
  };
  const std::vector<Case> cases = {
      {true,
       50.0,
       1000.0,
       {{"total_count", 10},
        {"actual_count", 10},
        {"fallback_count", 0},
        {"unavailable_count", 0},
        {"legacy_calculation_count", 0}}},
      {false,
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
    const std::string id = account(c.sl, "stops" + std::to_string(c.sl));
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
    EXPECT_NEAR(r["equity_curve"][1].get<double>(), 10000.0 + 200.0 / c.risk_per_lot * 1000.0,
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
