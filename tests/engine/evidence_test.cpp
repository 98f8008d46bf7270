// The extended distribution and the statistical evidence over a hand-made account: figures from
// NumPy and SciPy (tests/engine/fixtures/make_evidence_reference.py), small samples and refused
// settings.
#include <gtest/gtest.h>

#include <cmath>
#include <kovra/compute_core.hpp>
#include <kovra/numeric.hpp>
#include <kovra/rng.hpp>

#include "analysis/probability_distributions.hpp"
#include "analysis/statistical_evidence.hpp"
#include "engine_fixture.hpp"

namespace kovra::engine {
namespace {

using testing::json;

constexpr std::int64_t kStart = 1705276800;  // 2024-01-15T00:00:00Z
// Sixteen results summing to 220: nine wins, six losses and one zero. The zero matters: it counts
// in the mean (220 / 16 = 13.75), but the runs and the transitions pass over it.
const std::vector<double> kProfits = {100, -40, 60,  -20, 35, -55, 80,  10,
                                      -30, 45,  -15, 25,  0,  70,  -65, 20};

// Stores hand-made trades as an imported report and hands back the account id, which the tests
// then put into the parameters of a request. The figures therefore pass through storage and the
// request layer, except where a test calls the analysis functions directly.
class Evidence : public testing::EngineFixture {
 protected:
  // One trade an hour with the given results; a stop is set where `risk` (price distance) is
  // positive, so the trade has an R multiple of profit / (100000 x risk x 0.1 lots).
  std::string account(const std::vector<double>& profits, double risk = 0.0,
                      const std::string& hash = "evidence") {
    importers::ImportedReport r;
    r.source_type = "mt4_html";
    for (std::size_t i = 0; i < profits.size(); ++i) {
      // Opening times rise by an hour per trade, so the order of `profits` is also the order in
      // time, on which the split, the runs and the transitions depend.
      const auto at = kStart + static_cast<std::int64_t>(i) * 3600;
      auto t = trade(std::to_string(i + 1), "EURUSD", "buy", at, at + 600, profits[i]);
      // The prices are made to agree with the profit. With a result of 40 and a risk of 0.002, the
      // trade opens at 1.1, closes at 1.104 and has its stop at 1.098: a gain of 0.004 over a risk
      // of 0.002, or 2 R. The stop lies below the opening price because each trade is a buy.
      if (risk > 0) {
        t.open_price = 1.1;
        t.close_price = 1.1 + profits[i] / 10000.0;  // 0.1 lot: 1 price unit = 10000 money
        t.sl = 1.1 - risk;
      }
      r.trades.push_back(t);
    }
    // Tests that store several accounts give each its own `hash`, so that the reports differ in it
    // even where their trades are alike.
    auto s = store(r, hash);
    EXPECT_TRUE(s.has_value());
    // A fatal assertion cannot be used in a function that returns a value, so a failed store is
    // recorded by the EXPECT above and an empty id is returned instead of reading a missing
    // result.
    return s.has_value() ? (*s)["account_id"].get<std::string>() : std::string();
  }
  // A complete, valid request. Tests change single members of the returned copy, so a different
  // outcome can be put down to the member they changed.
  static json evidence_params(const std::string& account) {
    return {{"account_id", account},   {"project_id", nullptr}, {"filter", nullptr},
            {"measure", "profit_net"}, {"confidence", 0.95},    {"bootstrap_iterations", 1000},
            {"bootstrap_seed", 42},    {"oos_ratio", 0.3}};
  }
};

void expect_near(const json& got, double want, const std::string& where) {
  // Checked first because reading a null as a double would throw. The fatal assertion leaves this
  // helper only; the calling test goes on to its next figure.
  ASSERT_TRUE(got.is_number()) << where << " = " << got;
  // The tolerance is relative for figures above 1 in size and an absolute 1e-9 below that, so that
  // expected values near zero do not demand an impossible precision.
  EXPECT_NEAR(got.get<double>(), want, 1e-9 * std::max(1.0, std::fabs(want))) << where;
}

TEST_F(Evidence, FiguresAgreeWithTheReference) {
  const json e = ok("professional.statistical_evidence", evidence_params(account(kProfits)));
  ASSERT_EQ(e["available"], true);
  // Several of these can be checked by hand. A late share of 0.3 of 16 trades is 4.8, cut to 4:
  // the first twelve average 195 / 12 = 16.25 and the last four 25 / 4 = 6.25, so the difference,
  // earlier minus later, is 10. Without the zero, nine wins and six losses give 2 x 9 x 6 / 15 + 1
  // = 8.2 expected runs. Two of the eight steps after a win lead to another win (0.25), all six
  // after a loss lead to a win (1.0), hence -0.75.
  const std::vector<std::pair<const char*, double>> cases = {
      {"/mean_evidence/mean", 13.75},
      {"/mean_evidence/t_stat", 1.11306237463556},
      {"/mean_evidence/p_value", 0.2832014264331086},
      {"/mean_evidence/ci_lower", -12.580448247373884},
      {"/mean_evidence/ci_upper", 40.08044824737388},
      {"/mean_evidence/standard_error", 12.353305900311328},
      {"/bootstrap/bootstrap_mean", 13.5103125},
      {"/bootstrap/ci_lower", -8.445312499999993},
      {"/bootstrap/ci_upper", 36.890624999999986},
      {"/bootstrap/probability_mean_positive", 0.865},
      {"/is_oos_comparison/mean_difference", 10.0},
      {"/is_oos_comparison/p_value", 0.7637074387951035},
      {"/is_oos_comparison/t_stat", 0.318635684071232},
      {"/is_oos_comparison/df", 4.687203228438867},
      {"/is_oos_comparison/ci_lower", -72.32116033167621},
      {"/is_oos_comparison/ci_upper", 92.32116033167621},
      {"/is_oos_comparison/effect_size", 0.18561020931298264},
      {"/runs_test/runs_actual", 13},
      {"/runs_test/runs_expected", 8.2},
      {"/runs_test/z_score", 2.6880860201289885},
      {"/runs_test/p_value", 0.007186288154102803},
      {"/transitions/counts/WW", 2},
      {"/transitions/counts/WL", 6},
      {"/transitions/counts/LW", 6},
      {"/transitions/counts/LL", 0},
      {"/transitions/fisher_p_value", 0.009657009657009656},
      {"/transitions/after_win/win_probability", 0.25},
      {"/transitions/after_win/wilson_lower", 0.071479212752109},
      {"/transitions/after_win/wilson_upper", 0.5907245696898311},
      {"/transitions/after_loss/wilson_lower", 0.6096657120978346},
      {"/transitions/after_loss/wilson_upper", 1.0},
      {"/transitions/effect_difference", -0.75},
      {"/data_quality/is_count", 12},
      {"/data_quality/oos_count", 4},
      {"/computation_budget/effective_iterations", 1000},
  };
  for (const auto& [pointer, want] : cases)
    expect_near(e[json::json_pointer(pointer)], want, pointer);
  // Thirteen runs against 8.2 expected: wins and losses change places more often than chance would
  // have it, the opposite of streaks.
  EXPECT_EQ(e["runs_test"]["interpretation"], "alternating");
  EXPECT_EQ(e["bootstrap"]["iterations"], 1000);
  EXPECT_EQ(e["computation_budget"]["adaptive_budget_applied"], false);
  EXPECT_FALSE(e["method_notes"].empty());
  EXPECT_FALSE(e["limitations"].empty());
  const auto codes = [](const json& list) {
    std::vector<std::string> out;
    for (const auto& m : list) out.push_back(m["code"]);
    return out;
  };
  // The whole list is compared, in order, so an added, missing or moved note fails here. The
  // checks below rely on the split's note being at index 2 in both the codes and the texts.
  EXPECT_EQ(codes(e["method_note_codes"]),
            (std::vector<std::string>{"evidence.note.mean_interval", "evidence.note.bootstrap",
                                      "evidence.note.split", "evidence.note.streaks"}));
  EXPECT_EQ(codes(e["limitation_codes"]),
            (std::vector<std::string>{"evidence.limit.independence", "evidence.limit.future"}));
  // The late share is worded as a percentage, not by the parameter's name.
  EXPECT_EQ(e["method_note_codes"][2]["params"], json({{"pct", 30.0}}));
  EXPECT_NE(e["method_notes"][2].get<std::string>().find("后段占 30%"), std::string::npos);
}

TEST_F(Evidence, ReferenceDistributions) {
  // The fractional 7.5 is there because the comparison of two segments yields fractional degrees
  // of freedom, such as 4.687 in the test above. One degree of freedom has the heaviest tails of
  // the set, and 1000 comes close to the normal value of 1.96.
  const std::vector<std::pair<double, double>> t975 = {{1, 12.706204736432095},
                                                       {3, 3.182446305284263},
                                                       {7.5, 2.333039626555376},
                                                       {30, 2.0422724563012373},
                                                       {1000, 1.9623390808264074}};
  for (const auto& [df, want] : t975)
    EXPECT_NEAR(analysis::student_t_quantile(0.975, df), want, 1e-9 * want) << df;
  // The lower tail mirrors the upper one: the same size as the quantile for 0.975 with three
  // degrees of freedom, with the sign turned.
  EXPECT_NEAR(analysis::student_t_quantile(0.025, 3), -3.182446305284263, 1e-9);
  EXPECT_NEAR(analysis::normal_quantile(0.975), 1.959963984540054, 1e-12);
  EXPECT_DOUBLE_EQ(analysis::student_t_two_sided_p(0.0, 5), 1.0);
  struct Table {
    std::int64_t a, b, c, d;
    double p;
  };
  // For 3, 1, 1, 3 the tables no likelier than the given one make up 34 of 70 arrangements,
  // 0.4857; for 0, 5, 5, 0 they are the two extremes out of 252. In the last table two cells side
  // by side are empty, so the margins allow a single arrangement and p is 1.
  for (const Table& t :
       {Table{3, 1, 1, 3, 0.48571428571428565}, Table{10, 2, 3, 15, 0.0005367241191434357},
        Table{0, 5, 5, 0, 0.007936507936507938}, Table{0, 0, 4, 2, 1.0}})
    EXPECT_NEAR(analysis::fisher_exact_two_sided(t.a, t.b, t.c, t.d), t.p, 1e-12 + 1e-9 * t.p);
}

TEST_F(Evidence, SmallSamplesAndOtherMeasuresAreUnavailableNotFailed) {
  struct Case {
    std::vector<double> profits;
    double risk;
    const char* measure;
    const char* reason;
  };
  // One case per reason: a single trade has a mean but no spread, trades without stops have no R
  // multiple, and pips is a measure the analysis does not offer here.
  const std::vector<Case> cases = {
      {{12.5}, 0.0, "profit_net", "at_least_two_finite_observations_required"},
      {{10, -5, 3}, 0.0, "r_multiple", "finite_trade_outcomes_required"},
      {{11, -5, 3}, 0.0, "pips", "measure_unavailable"},
  };
  int k = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reason);
    json p = evidence_params(account(c.profits, c.risk, "small" + std::to_string(k++)));
    p["measure"] = c.measure;
    // Going through `ok` is part of the check: the request itself succeeds, and the refusal is
    // told inside the result with a reason.
    const json e = ok("professional.statistical_evidence", p);
    EXPECT_EQ(e["available"], false);
    EXPECT_EQ(e["unavailable_reason"], c.reason);
    EXPECT_EQ(e["mean_evidence"]["available"], false);
    EXPECT_EQ(e["runs_test"]["interpretation"], "n/a");
  }
  // Called directly with no observations, which gives a different reason from the single trade
  // above. The sections are still present, marked unavailable, and no resamples are counted.
  const json none = analysis::statistical_evidence({}, 0, analysis::EvidenceSettings{});
  EXPECT_EQ(none["unavailable_reason"], "trade_data_required");
  EXPECT_EQ(none["bootstrap"]["available"], false);
  EXPECT_EQ(none["computation_budget"]["effective_iterations"], 0);
  // Three trades: the mean has an interval, the split and the transitions are too small.
  const json three =
      ok("professional.statistical_evidence", evidence_params(account({12, -5, 3}, 0.0, "three")));
  // The sections are judged one by one: three trades are enough for the mean, while the comparison
  // of segments needs four, so the whole stays available with one part missing.
  EXPECT_EQ(three["available"], true);
  EXPECT_EQ(three["is_oos_comparison"]["available"], false);
  EXPECT_EQ(three["is_oos_comparison"]["unavailable_reason"],
            "at_least_four_finite_trades_required");
  // Equal results: no test statistic, the interval is the mean itself.
  const json flat =
      ok("professional.statistical_evidence", evidence_params(account({5, 5, 5, 5}, 0.0, "flat")));
  // With no spread the standard error is zero and the t statistic would divide by it, so the p
  // value is null. The interval shrinks to the single point 5.
  EXPECT_TRUE(flat["mean_evidence"]["p_value"].is_null());
  EXPECT_EQ(flat["mean_evidence"]["ci_lower"], 5.0);
  EXPECT_EQ(flat["mean_evidence"]["ci_upper"], 5.0);
}

TEST_F(Evidence, RMultipleMeasureReadsTheStops) {
  // A stop 0.002 away: 1 R = 20 money at 0.1 lot.
  json p = evidence_params(account({40, -20, 10, -20, 30}, 0.002, "r"));
  p["measure"] = "r_multiple";
  const json e = ok("professional.statistical_evidence", p);
  ASSERT_EQ(e["available"], true);
  // The profits 40, -20, 10, -20 and 30 over 20 money per R give a mean of 0.4 R. Their mean in
  // money is 8, so reading the wrong measure would fail clearly.
  expect_near(e["mean_evidence"]["mean"], (2.0 - 1.0 + 0.5 - 1.0 + 1.5) / 5.0, "mean R");
  EXPECT_EQ(e["measure"], "r_multiple");
}

TEST_F(Evidence, SeedsRepeatAndLongSamplesLowerTheBootstrap) {
  json p = evidence_params(account(kProfits));
  // Negative seeds are accepted. The same seed must give the same section to the last digit, which
  // the comparison of the dumped text checks, and another seed a different bootstrap mean.
  p["bootstrap_seed"] = -7;
  const json a = ok("professional.statistical_evidence", p);
  EXPECT_EQ(a["bootstrap"].dump(), ok("professional.statistical_evidence", p)["bootstrap"].dump());
  json p42 = p;
  p42["bootstrap_seed"] = 42;
  EXPECT_NE(a["bootstrap"]["bootstrap_mean"],
            ok("professional.statistical_evidence", p42)["bootstrap"]["bootstrap_mean"]);

  std::vector<double> many;
  // Every third value rises from -20 at i = 0 to 229 at i = 249; the others are 15, so the sample
  // has losses, wins and a real spread.
  for (int i = 0; i < 250; ++i) many.push_back(i % 3 == 0 ? -20.0 + i : 15.0);
  json big = evidence_params(account(many, 0.0, "many"));
  // The largest count that is accepted; RefusedSettings shows that one more is turned down. What
  // lowers it here is therefore the budget and not the range check.
  big["bootstrap_iterations"] = 100000;
  const json b = ok("professional.statistical_evidence", big);
  const json& budget = b["computation_budget"];
  EXPECT_EQ(budget["adaptive_budget_applied"], true);
  EXPECT_EQ(budget["requested_iterations"], 100000);
  // The budget counts single draws, resamples times trades. The request would need 100000 x 250 =
  // 25 million, so the count is cut to the budget divided by the 250 trades, in whole numbers.
  EXPECT_EQ(budget["effective_iterations"], analysis::kBootstrapDrawBudget / 250);
  EXPECT_EQ(b["bootstrap"]["iterations"], budget["effective_iterations"]);
  EXPECT_EQ(b["method_note_codes"].back()["code"], "evidence.note.budget");
  EXPECT_EQ(b["method_notes"].back(), "样本较长，自助法重抽样次数已按计算预算下调");
}

// The resamples' means, one resample at a time in draw order: what the bootstrap's figures are.
json bootstrap_one_at_a_time(std::span<const double> x, const analysis::EvidenceSettings& s) {
  // The cast wraps a negative seed modulo 2^64, so -7 becomes 2^64 - 7. The engine has to turn the
  // seed into the generator's state in the same way for the draws to match.
  compute::Pcg64 g = compute::seed_pcg64(static_cast<std::uint64_t>(s.bootstrap_seed));
  std::vector<std::uint32_t> idx(x.size());
  std::vector<double> means;
  std::size_t positive = 0;
  for (std::int64_t r = 0; r < s.bootstrap_iterations; ++r) {
    // Draws the indices of a whole resample at once, with replacement, into the same buffer each
    // time. The generator carries on from one resample to the next, so taking them in another
    // order would give other means.
    compute::random_indices_into(g, static_cast<std::uint32_t>(x.size()), idx);
    // Added from left to right in draw order. Floating-point sums depend on that order, and the
    // test compares them without a tolerance.
    double sum = 0.0;
    for (const std::uint32_t i : idx) sum += x[i];
    means.push_back(sum / static_cast<double>(x.size()));
    // Strictly above zero: a resample whose mean is exactly zero does not count as positive.
    positive += means.back() > 0 ? 1 : 0;
  }
  // Half of what lies outside the confidence, in percent: 0.95 gives 2.5, so the interval runs
  // from percentile 2.5 to 97.5.
  const double tail = 50.0 * (1.0 - s.confidence);
  return {{"bootstrap_mean", compute::json_f64(compute::mean_left(means))},
          {"ci_lower", compute::json_f64(compute::percentile(means, tail))},
          {"ci_upper", compute::json_f64(compute::percentile(means, 100.0 - tail))},
          {"probability_mean_positive",
           static_cast<double>(positive) / static_cast<double>(means.size())}};
}

// Holds the engine's bootstrap to the plain loop above, bit for bit, so that a faster way of
// summing may change the speed but not a single figure.
TEST_F(Evidence, BootstrapFiguresAreThoseOfOneResampleAtATime) {
  // Resample counts below, at and beside the number summed side by side, and samples of two, an
  // odd length and equal values.
  const std::vector<std::vector<double>> samples = {
      {5.0, -3.0}, kProfits, {1e16, 1.0, -1e16, 3.5, 0.1, -0.2, 7.0}, {2.0, 2.0, 2.0}};
  // The sample with 1e16 makes the order of addition visible: 1e16 + 1 rounds back to 1e16, so
  // adding 1 before -1e16 gives 0 and after it gives 1. A regrouped sum would show up as a
  // different mean.
  for (const auto& x : samples) {
    // 203 leaves a remainder when divided by 2, 4 or 8, so both full groups and leftover resamples
    // occur in a longer run.
    for (const std::int64_t iterations : {1, 2, 3, 4, 5, 7, 8, 9, 203}) {
      analysis::EvidenceSettings s;
      s.bootstrap_iterations = iterations;
      s.bootstrap_seed = -7;
      const json got = analysis::statistical_evidence(x, x.size(), s)["bootstrap"];
      const json want = bootstrap_one_at_a_time(x, s);
      SCOPED_TRACE(::testing::Message() << x.size() << " values, " << iterations << " resamples");
      EXPECT_EQ(got["iterations"], iterations);
      // Comparing the dumped text allows no tolerance: two doubles print alike only if they are
      // the same value, and a whole number does not pass for a double.
      for (const auto& [key, value] : want.items()) EXPECT_EQ(got[key].dump(), value.dump()) << key;
    }
  }
}

TEST_F(Evidence, RefusedSettings) {
  const std::string acc = account(kProfits);
  // Both ends of the confidence range are excluded, as is a late share of zero. The other entries
  // have the wrong type, a fraction where a count is needed, or a count just outside 1 to 100000.
  const std::vector<std::pair<const char*, json>> bad = {
      {"confidence", 1.0},
      {"confidence", 0.0},
      {"confidence", "0.9"},
      {"oos_ratio", 1.5},
      {"oos_ratio", 0},
      {"bootstrap_iterations", 0},
      {"bootstrap_iterations", 100001},
      {"bootstrap_iterations", 2.5},
      {"measure", 3},
  };
  for (const auto& [key, value] : bad) {
    // Starts again from valid parameters each time, so that one bad member at a time is the cause
    // of the refusal.
    json p = evidence_params(acc);
    p[key] = value;
    auto r = call("professional.statistical_evidence", p);
    ASSERT_FALSE(r.has_value()) << key << "=" << value;
    EXPECT_EQ(r.error().code, "RPC.INVALID_PARAMS") << key << "=" << value;
  }
}

TEST_F(Evidence, DistributionPlusOnBothBases) {
  const std::string acc = account({40, -20, 10, -20, 30, 60, -20, -20, -20, 10}, 0.002, "dp");
  const json sel = {{"account_id", acc}, {"project_id", nullptr}, {"filter", nullptr}};
  const json profit = ok("advanced.distribution_plus", sel);
  EXPECT_EQ(profit["by"], "profit");
  const json& streaks = profit["streak_depth"];
  // The same figures are given under two names; they must stay equal, as a reader may use either.
  EXPECT_EQ(streaks["win_stats"], streaks["stats"]["win"]);
  EXPECT_EQ(streaks["loss_stats"], streaks["stats"]["loss"]);
  // W L W L W W L L L W: wins run 1, 1, 2 and 1 long; losses 1, 1 and 3.
  EXPECT_EQ(streaks["win_stats"]["count"], 4);
  EXPECT_EQ(streaks["win_stats"]["max"], 2);
  EXPECT_EQ(streaks["loss_stats"]["max"], 3);
  EXPECT_EQ(profit["qq_plot"]["n"], 10);
  EXPECT_EQ(profit["r_multiple"]["available"], true);
  EXPECT_EQ(profit["r_multiple"]["n"], 10);
  const json lift = ok("distribution_plus.lift_curve", sel);
  // The section inside the combined result must equal what its own method returns for the same
  // selection.
  EXPECT_EQ(profit["lift_curve"], lift);

  json r_sel = sel;
  r_sel["by"] = "r_multiple";
  const json r = ok("advanced.distribution_plus", r_sel);
  EXPECT_EQ(r["by"], "r_multiple");
  EXPECT_EQ(r["qq_plot"]["by"], "r_multiple");
  // The shape sections over the trades' own R multiples (2, -1, 0.5 ... up to rounding).
  const json r_values =
      ok("computecore.snapshot_params",
         {{"method", "distribution_plus.summary"}, {"params", sel}})["params"]["r_multiple"];
  ASSERT_EQ(r_values.size(), 10u);
  EXPECT_NEAR(r_values[0].get<double>(), 2.0, 1e-9);
  // The core is called directly on the R multiples taken from the snapshot, with no engine in
  // between. They go in under the name `profit_net`, since the curve works on whatever series it
  // is given.
  auto core = kovra::compute::dispatch_method("distribution_plus.lift_curve",
                                              json{{"profit_net", r_values}});
  // Both layers are checked before the value is read: the call may give nothing back at all, or
  // give back an error.
  ASSERT_TRUE(core && core->has_value());
  EXPECT_EQ(r["lift_curve"], core->value());
  // Every stop is 20 money away, so dividing by it keeps each sign and the streaks of wins come
  // out the same on both bases.
  EXPECT_EQ(r["streak_depth"]["win_stats"], streaks["win_stats"]);
  // The trade sections stay those of the profits.
  EXPECT_EQ(r["r_multiple"], profit["r_multiple"]);

  // Unlike the evidence, which answers an unoffered measure with an unavailable result, this
  // method refuses an unknown basis as a bad parameter.
  r_sel["by"] = "pips";
  auto refused = call("advanced.distribution_plus", r_sel);
  ASSERT_FALSE(refused.has_value());
  EXPECT_EQ(refused.error().code, "RPC.INVALID_PARAMS");

  // No stops: the R basis has nothing to show, and says why.
  json bare = {{"account_id", account({5, -3, 8}, 0.0, "bare")}, {"by", "r_multiple"}};
  const json none = ok("advanced.distribution_plus", bare);
  EXPECT_EQ(none["r_multiple"]["available"], false);
  EXPECT_EQ(none["qq_plot"]["n"], 0);
}

}  // namespace
}  // namespace kovra::engine
