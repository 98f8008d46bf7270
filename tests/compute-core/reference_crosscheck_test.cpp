// Cross-checks against textbook figures computed independently with NumPy and SciPy
// (fixtures/make_risk_reference.py). Library sums are pairwise, ours left to right, so unrounded
// figures agree to a relative 1e-9 and figures we round to 4 decimals to within one unit there.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

#include "call.hpp"

namespace kovra::compute {
namespace {

using nlohmann::json;
using testing::call_ok;

// The fixture is parsed on the first call and shared by the tests through a const reference. If
// the file cannot be opened, json::parse throws on the empty input, so the test fails instead of
// passing with no cases.
const json& reference() {
  static const json data = [] {
    std::ifstream in(std::string(KOVRA_COMPUTE_FIXTURES) + "/risk_reference.json");
    return json::parse(in);
  }();
  return data;
}

// The tolerance is relative above 1 and absolute below: 250 allows 2.5e-7, while 0.001 allows
// 1e-9, so figures near zero do not demand impossible accuracy. A failed ASSERT leaves just this
// helper, and the calling test goes on to its next figure.
void expect_close(const json& ours, double expected, const char* what) {
  ASSERT_TRUE(ours.is_number()) << what << ": " << ours;
  const double v = ours.get<double>();
  EXPECT_NEAR(v, expected, 1e-9 * std::max(1.0, std::fabs(expected))) << what;
}

// Rounding to four decimals moves a figure by up to 0.00005. The slightly larger tolerance leaves
// room for binary error when a figure lies near a rounding tie.
void expect_rounded(const json& ours, double expected, const char* what) {
  ASSERT_TRUE(ours.is_number()) << what << ": " << ours;
  EXPECT_NEAR(ours.get<double>(), expected, 0.5001e-4) << what;
}

TEST(ReferenceCrosscheck, RiskMetrics) {
  for (const json& c : reference()["risk"]) {
    // The number of trades labels failures, since the same checks run for each case.
    SCOPED_TRACE(c["params"]["profit_net"].size());
    json r = call_ok("risk_metrics.compute", c["params"]);
    expect_close(r["sqn"]["sqn"], c["sqn"], "sqn");
    EXPECT_EQ(r["z_score"]["runs_actual"], c["runs_actual"]);
    expect_close(r["z_score"]["runs_expected"], c["runs_expected"], "runs expected");
    expect_close(r["z_score"]["z_score"], c["z_score"], "runs z");
    expect_close(r["ulcer"]["ulcer_index"], c["ulcer_index"], "ulcer index");
    expect_close(r["ulcer"]["pain_index"], c["pain_index"], "pain index");
    expect_close(r["k_ratio"]["k_ratio"], c["k_ratio"], "k-ratio");
    expect_close(r["k_ratio"]["slope"], c["slope"], "k-ratio slope");
    expect_close(r["k_ratio"]["r_squared"], c["r_squared"], "r squared");
    expect_rounded(r["hurst"]["hurst"], c["hurst"], "hurst");
    expect_rounded(r["gini"]["gini"], c["gini"], "gini");
    expect_rounded(r["fractal_dimension"]["fractal_dimension"], c["fractal_dimension"], "fd");
    const json& ir = r["sterling_burke_ir"];
    // This figure is a percentage compared to half a unit in the second decimal, hence a tolerance
    // a hundred times wider than in expect_rounded.
    EXPECT_NEAR(ir["active_return_annualized"].get<double>(), c["active_return_pct"].get<double>(),
                0.5001e-2);
    expect_rounded(ir["information_ratio"], c["information_ratio"], "information ratio");
  }
}

TEST(ReferenceCrosscheck, RecoveryDurationsAndPercentiles) {
  const json& c = reference()["recovery"];
  json r = call_ok("risk_metrics.compute", c["params"])["recovery"];
  // The loop runs to the length of our list and indexes the fixture with it, so unequal lengths
  // must stop the test first.
  ASSERT_EQ(r["recoveries"].size(), c["recoveries"].size());
  for (std::size_t i = 0; i < r["recoveries"].size(); ++i) {
    expect_close(r["recoveries"][i], c["recoveries"][i], "recovery days");
  }
  expect_close(r["stats"]["p25"], c["p25"], "p25");
  expect_close(r["stats"]["median"], c["median"], "median");
  expect_close(r["stats"]["p75"], c["p75"], "p75");
  expect_close(r["stats"]["mean"], c["mean"], "mean");
}

// The fixture holds monthly totals, but the call takes trades. One trade per month is sent, so
// grouping by month leaves the totals unchanged.
TEST(ReferenceCrosscheck, MonthlyAutocorrelationIsPearson) {
  for (const json& c : reference()["autocorr"]) {
    json p{{"profit_net", json::array()},  {"year", json::array()},
           {"month", json::array()},       {"month_period", json::array()},
           {"week_period", json::array()}, {"max_lag", c["max_lag"]}};
    for (std::size_t i = 0; i < c["monthly"].size(); ++i) {
      // Months count from January 2000: index 0 gives 2000-01 and index 13 gives 2001-02. The
      // labels are zero-padded, so their text order is also their time order.
      const int year = 2000 + static_cast<int>(i / 12), month = 1 + static_cast<int>(i % 12);
      char label[16];
      std::snprintf(label, sizeof label, "%04d-%02d", year, month);
      p["profit_net"].push_back(c["monthly"][i]);
      p["year"].push_back(year);
      p["month"].push_back(month);
      p["month_period"].push_back(label);
      p["week_period"].push_back("2000-01-03/2000-01-09");
    }
    json r = call_ok("monthly_autocorr.compute", p);
    // The fixture keys are bare lag numbers and the result keys carry a prefix, so "1" is looked
    // up as "lag_1".
    for (const auto& [k, expected] : c["lags"].items()) {
      expect_rounded(r["lags"]["lag_" + k]["autocorrelation"], expected.get<double>(), "lag");
    }
  }
}

TEST(ReferenceCrosscheck, ExcursionHistogram) {
  for (const json& c : reference()["excursion"]) {
    json r = call_ok("mfe_mae.mfe_histogram", {{"mfe_pips", c["values"]}});
    // Comparing dumps is stricter than comparing json values: 2 and 2.0 are equal as json numbers
    // but differ as text, so the counts must match in number type too.
    EXPECT_EQ(r["counts"].dump(), c["counts"].dump());
    for (const char* key : {"p25", "median", "p75", "std", "mean"}) {
      expect_rounded(r["stats"][key], c[key].get<double>(), key);
    }
  }
}

// Totals and win counts are matched by position, one result per tested stop level, so results must
// keep the order of sl_pips_test. Win counts are whole numbers and are compared exactly.
TEST(ReferenceCrosscheck, StopLossReplay) {
  const json& c = reference()["replay"];
  json r = call_ok("mfe_mae.sl_simulation", {{"mfe_pips", nullptr},
                                             {"mae_pips", c["mae_pips"]},
                                             {"pips", c["pips"]},
                                             {"sl_pips_test", c["sl_pips_test"]}});
  expect_rounded(r["baseline_total_pips"], c["baseline"], "baseline");
  // Without this stop, a shorter result list would be indexed past its end below.
  ASSERT_EQ(r["results"].size(), c["totals"].size());
  for (std::size_t i = 0; i < c["totals"].size(); ++i) {
    expect_rounded(r["results"][i]["total_pips"], c["totals"][i], "total");
    EXPECT_EQ(r["results"][i]["win_count"], c["wins"][i]);
  }
}

}  // namespace
}  // namespace kovra::compute
