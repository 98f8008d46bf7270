// The extended distribution methods: readers, every section's stated figures, the statistics
// against SciPy, and the typed road against the JSON road.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <limits>

#include "call.hpp"
#include "distribution_plus/moments.hpp"
#include "distribution_plus/sections.hpp"
#include "kovra/distribution_plus_request.hpp"
#include "kovra/numeric.hpp"
#include "kovra/stats.hpp"

namespace kovra::compute {
namespace {

using nlohmann::json;
using testing::call_error;
using testing::call_ok;

// Runs all sections in one call; the sections tested below through section() are reached this way.
json summary(const json& params) { return call_ok("distribution_plus.summary", params); }
// Returning by value matters: the indexed element lives inside a temporary that ends with this
// statement. A key that does not exist would give null here, not a failure.
json section(const char* key, const json& params) { return summary(params)[key]; }
json profits(const json& p) { return json{{"profit_net", p}}; }
// Both ends are included, so range(1, 5000) has 5000 values and range(0, 5000) has 5001, which the
// limit tests depend on.
json range(int from, int to) {
  json out = json::array();
  for (int i = from; i <= to; ++i) out.push_back(i);
  return out;
}

TEST(DistributionPlusReader, ErrorsInReadingOrder) {
  json big = json::array();
  // One value above the limit; after the refusals are checked, the last one is removed to show
  // that exactly 1000000 values pass.
  for (int i = 0; i < 1000001; ++i) big.push_back(1);
  // The finite check also bounds the size: 1e101 and 1e300 are refused as not finite, while an
  // hour of 1e99 gets past it and fails on the 0..23 range instead. A fraction such as 7.5 fails
  // that range message too.
  struct Case {
    json params;
    const char* message;
  } cases[] = {
      {{{"profit_net", nullptr}}, "profit_net 必须是数组"},
      {{{"profit_net", {true}}}, "profit_net[0] 必须是数字"},
      {{{"profit_net", {1, 1e101}}}, "profit_net[1] 必须是有限数字"},
      {{{"profit_net", big}}, "profit_net 最多允许 1000000 项"},
      {{{"profit_net", {1, 2}}, {"lots", {1}}}, "lots 长度必须与 profit_net 一致"},
      {{{"profit_net", {1, 2}}, {"open_hour", {3, 24}}}, "open_hour[1] 必须是 0..23 的整数"},
      {{{"profit_net", {1, 2}}, {"open_hour", {7.5, 1}}}, "open_hour[0] 必须是 0..23 的整数"},
      {{{"profit_net", {1}}, {"open_hour", {1e300}}}, "open_hour[0] 必须是有限数字"},
      {{{"profit_net", {1}}, {"open_hour", {1e99}}}, "open_hour[0] 必须是 0..23 的整数"},
      {{{"profit_net", {1, 2}}, {"open_minute", {59, 60}}}, "open_minute[1] 必须是 0..59 的整数"},
      // A non-array wait_hours is read before any length is compared.
      {{{"profit_net", {1, 2}}, {"duration_sec", {1}}, {"wait_hours", 5}}, "wait_hours 必须是数组"},
      {{{"profit_net", {1, 2}}, {"lots", {1, "x"}}}, "lots[1] 必须是数字"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(call_error("distribution_plus.summary", c.params), c.message);
  big.erase(big.size() - 1);
  EXPECT_EQ(call_ok("distribution_plus.normality_test", profits(big))["n"], 1000000);
  // A single method checks lengths with the same message as the summary.
  EXPECT_EQ(call_error("distribution_plus.martingale", {{"profit_net", {1, 2}}, {"lots", {1}}}),
            "lots 长度必须与 profit_net 一致");
  // Numeric text counts as a number, while the text "x" in the table above is refused.
  EXPECT_EQ(call_ok("distribution_plus.normality_test", profits({"12.5", 1}))["n"], 2);
}

TEST(DistributionPlusReader, BasisAndFreeLengths) {
  // A basis that is not text is ignored and the profit basis is used; only text is compared with
  // the known names.
  for (const json& by : {json(nullptr), json(3), json(true)}) {
    EXPECT_EQ(section("qq_plot", {{"profit_net", {1, 2}}, {"by", by}})["by"], "profit");
  }
  // The match is exact, so "Profit" is refused because of its capital letter.
  for (const char* by : {"Profit", "pnl"}) {
    // Kept to be compared with the summary's answer, which must be the same text for the same
    // basis.
    const std::string basis =
        call_error("distribution_plus.qq_plot", {{"profit_net", {1}}, {"by", by}});
    EXPECT_NE(basis.find("by=profit"), std::string::npos);
    EXPECT_EQ(call_error("distribution_plus.summary", {{"profit_net", {1}}, {"by", by}}), basis);
    // The series checks come first in the summary.
    EXPECT_EQ(call_error("distribution_plus.summary",
                         {{"profit_net", {1}}, {"lots", {1, 2}}, {"by", by}}),
              "lots 长度必须与 profit_net 一致");
  }
  // r_multiple and wait_hours may differ in length from the profits, here 1 and 4 against 3, while
  // the hours and minutes match them. An hour of -0.0 passes as hour 0.
  json r = summary({{"profit_net", {1, -2, 3}},
                    {"r_multiple", {1}},
                    {"wait_hours", {1, 2, 3, 4}},
                    {"open_hour", {-0.0, 0, 23}},
                    {"open_minute", {0, 59, 0}}});
  EXPECT_EQ(r.size(), 12U);
  EXPECT_EQ(r["r_multiple"]["n"], 1);
  // With profits alone, sections lacking their column still appear and say so, instead of being
  // left out or failing the call.
  json only = summary(profits({1, -2, 3}));
  EXPECT_EQ(only["martingale"]["message"], "无手数数据");
  EXPECT_EQ(only["wait_time"].dump(), R"({"available":false,"n":0})");
}

TEST(DistributionPlusQq, SizesReasonsAndPoints) {
  // The empty sample has a short answer: a reason and zero figures, but no truncation flag, since
  // there is no curve to cut.
  json e = call_ok("distribution_plus.qq_plot", profits(json::array()));
  EXPECT_EQ(e["unavailable_reason"], "empty_sample");
  EXPECT_FALSE(e.contains("curve_points_truncated"));
  EXPECT_EQ(e["shapiro_p"].dump(), "0.0");
  EXPECT_EQ(call_ok("distribution_plus.qq_plot", profits({1, 2}))["unavailable_reason"],
            "too_few_samples");
  // Five values are enough for the curve but not for the test. The middle point sits at (2 + 0.5)
  // / 5 = 0.5, whose normal quantile is 0.
  json five = call_ok("distribution_plus.qq_plot", profits({3, 1, 5, 2, 4}));
  EXPECT_EQ(five["theoretical"].size(), 5U);
  EXPECT_EQ(five["theoretical"][2].dump(), "0.0");
  EXPECT_EQ(five["unavailable_reason"], "too_few_samples");
  EXPECT_FALSE(five["test_available"]);
  EXPECT_EQ(five["curve_points_truncated"], false);
  // Equal values have no deviation to divide by, so the standardised sample is all zeros. The
  // constant reason wins over the small size here, whereas the normality test names the size first
  // for seven equal values.
  json same = call_ok("distribution_plus.qq_plot", profits({1.0, 1.0, 1.0, 1.0, 1.0}));
  EXPECT_EQ(same["unavailable_reason"], "constant_sample");
  EXPECT_EQ(same["sample"].dump(), "[0.0,0.0,0.0,0.0,0.0]");
  json constant = json::array();
  for (int i = 0; i < 20; ++i) constant.push_back(7);
  EXPECT_EQ(call_ok("distribution_plus.qq_plot", profits(constant))["unavailable_reason"],
            "constant_sample");
  // Eight is the smallest size that is tested. shapiro_p repeats the p-value of the test that was
  // run, and is_normal is the plain opposite of reject_normality.
  json eight = call_ok("distribution_plus.qq_plot", profits({1, 2, 3, 4, 5, 6, 7, 100}));
  EXPECT_TRUE(eight["test_available"]);
  EXPECT_EQ(eight["shapiro_p"], eight["p_value"]);
  EXPECT_EQ(eight["is_normal"], !eight["reject_normality"].get<bool>());
  EXPECT_TRUE(eight["unavailable_reason"].is_null());

  // 5000 points is the curve's limit: the first series fits whole, the second is one value too
  // long.
  json v5000 = range(1, 5000), v5001 = range(0, 5000);
  json a = call_ok("distribution_plus.qq_plot", profits(v5000));
  EXPECT_EQ(a["sample"].size(), 5000U);
  EXPECT_EQ(a["curve_points_truncated"], false);
  json b = call_ok("distribution_plus.qq_plot", profits(v5001));
  ASSERT_EQ(b["theoretical"].size(), 5000U);
  EXPECT_EQ(b["curve_points_truncated"], true);
  // Positions 0 .. 4998 and 5000: the point of position 4999 is skipped.
  const double last = (5000 + 0.5) / 5001, before = (4998 + 0.5) / 5001;
  // The plotting position divides by the full sample size, 5001, not by the 5000 points kept.
  // Index 4999 of the curve therefore stands for sorted position 5000, so the largest value
  // survives the cut.
  EXPECT_DOUBLE_EQ(b["theoretical"][4999].get<double>(),
                   distribution_plus::approx_normal_quantile(last));
  EXPECT_DOUBLE_EQ(b["theoretical"][4998].get<double>(),
                   distribution_plus::approx_normal_quantile(before));
}

TEST(DistributionPlusNormality, StatedFigures) {
  json e = call_ok("distribution_plus.normality_test", profits(json::array()));
  EXPECT_EQ(e["unavailable_reason"], "empty_sample");
  EXPECT_EQ(e["interpretation"], "样本为空，无法检验正态性");
  EXPECT_EQ(e["skewness"].dump(), "0.0");
  // Three values give a skewness, but the kurtosis is held at 0.0: the moment formula would return
  // -1.5 for any three values that are not all equal, which says nothing about the sample.
  json three = call_ok("distribution_plus.normality_test", profits({1, 2, 10}));
  EXPECT_NE(three["skewness"].get<double>(), 0.0);
  EXPECT_EQ(three["kurtosis"].dump(), "0.0");
  EXPECT_EQ(three["unavailable_reason"], "too_few_samples");
  EXPECT_EQ(three["interpretation"], "样本少于 8 个，Jarque-Bera 渐近检验不可靠，未执行检验");
  // Seven equal values are both too few and constant; the size is checked first. With eight, the
  // constant reason is the one left.
  EXPECT_EQ(call_ok("distribution_plus.normality_test",
                    profits({2, 2, 2, 2, 2, 2, 2}))["unavailable_reason"],
            "too_few_samples");
  json c8 = call_ok("distribution_plus.normality_test", profits({2, 2, 2, 2, 2, 2, 2, 2}));
  EXPECT_EQ(c8["unavailable_reason"], "constant_sample");
  EXPECT_EQ(c8["interpretation"], "常数序列没有分布方差，正态性检验无定义");
  EXPECT_EQ(c8["kurtosis"].dump(), "0.0");

  // The second moment is 28 / 8 = 3.5 and the fourth 196 / 8 = 24.5, so the excess kurtosis is
  // 24.5 / 12.25 - 3 = -1. With no skew the statistic is 8 / 6 * (1 / 4) = 0.3333 and p is
  // exp(-0.1667) = 0.8465.
  json sym = call_ok("distribution_plus.normality_test", profits({-3, -2, -1, 0, 0, 1, 2, 3}));
  EXPECT_EQ(sym["statistic"].dump(), "0.3333");
  EXPECT_EQ(sym["jarque_bera_statistic"].dump(), "0.3333");
  EXPECT_EQ(sym["p_value"].dump(), "0.8465");
  EXPECT_EQ(sym["shapiro_p"].dump(), "0.8465");
  EXPECT_EQ(sym["skewness"].dump(), "0.0");
  EXPECT_EQ(sym["kurtosis"].dump(), "-1.0");
  EXPECT_EQ(sym["is_normal"], true);
  EXPECT_EQ(sym["reject_normality"], false);
  EXPECT_EQ(sym["interpretation"], "未发现显著偏离正态");
  EXPECT_TRUE(sym["shapiro_w"].is_null());

  // One outlier gives 8 / 6 * (2.2521^2 + 3.1034^2 / 4) = 9.973 and p = exp(-4.9865) = 0.0068. The
  // interpretation then adds a clause for the positive skew and one for the heavy tail.
  json tail = call_ok("distribution_plus.normality_test", profits({1, 2, 3, 4, 5, 6, 7, 100}));
  EXPECT_EQ(tail["skewness"].dump(), "2.2521");
  EXPECT_EQ(tail["kurtosis"].dump(), "3.1034");
  EXPECT_EQ(tail["statistic"].dump(), "9.973");
  EXPECT_EQ(tail["p_value"].dump(), "0.0068");
  EXPECT_EQ(tail["reject_normality"], true);
  EXPECT_EQ(tail["interpretation"], "拒绝正态假设，显著正偏，肥尾（极端值风险较高）");
  // Almost constant values leave a tiny variance to divide by; whatever comes of it, the p-value
  // must stay a probability.
  const std::vector<double> wild{0, 0, 0, 0, 0, 0, 0, 1e-9};
  EXPECT_LE(distribution_plus::jarque_bera(wild).p_value, 1.0);
}

TEST(DistributionPlusLift, StatedFigures) {
  const char* empty = R"({"concentration_metrics":{},"cum_pct":[],"top_pct":[]})";
  EXPECT_EQ(call_ok("distribution_plus.lift_curve", profits(json::array())).dump(), empty);
  // Profits that sum to zero get the empty answer, because shares of a zero total cannot be
  // formed.
  EXPECT_EQ(call_ok("distribution_plus.lift_curve", profits({5, -5})).dump(), empty);
  json one = call_ok("distribution_plus.lift_curve", profits({3}));
  EXPECT_EQ(one["top_pct"].dump(), "[100.0]");
  EXPECT_EQ(one["cum_pct"].dump(), "[100.0]");
  EXPECT_EQ(
      one["concentration_metrics"].dump(),
      R"({"gini_coefficient":0.0,"top_10_pct_contribution":100.0,"top_20_pct_contribution":100.0,)"
      R"("top_50_pct_contribution":100.0,"top_5_pct_contribution":100.0})");
  // Sorted from the largest, 10, 5, -5 add up to 10, 15, 10 against a total of 10, so the curve
  // may rise above 100 % before losses pull it back.
  json three = call_ok("distribution_plus.lift_curve", profits({10, -5, 5}));
  EXPECT_EQ(three["cum_pct"].dump(), "[100.0,150.0,100.0]");
  EXPECT_DOUBLE_EQ(three["top_pct"][0].get<double>(), 1.0 / 3.0 * 100.0);
  // The losses do not enter with their sign, which would give 1.0; the winners 5 and 10 give (10 -
  // 5) / (2 * 15) = 0.1667.
  EXPECT_EQ(three["concentration_metrics"]["gini_coefficient"].dump(), "0.1667");
  // Half of three trades is 1.5, rounded down to one trade, so the figure is 10 / 10 and not 15 /
  // 10.
  EXPECT_EQ(three["concentration_metrics"]["top_50_pct_contribution"].dump(), "100.0");
  json ten =
      call_ok("distribution_plus.lift_curve", profits(range(1, 10)))["concentration_metrics"];
  // The number of trades is rounded down but is at least one: 5 % of ten still takes the best
  // trade, 10 / 55 = 18.18 %. For 20 % it is 19 / 55 and for 50 % it is 40 / 55.
  EXPECT_EQ(ten["top_5_pct_contribution"].dump(), "18.18");
  EXPECT_EQ(ten["top_10_pct_contribution"].dump(), "18.18");
  EXPECT_EQ(ten["top_20_pct_contribution"].dump(), "34.55");
  EXPECT_EQ(ten["top_50_pct_contribution"].dump(), "72.73");
  EXPECT_EQ(ten["gini_coefficient"].dump(), "0.3");
  // Equal profits put the curve on the diagonal with a Gini of 0. The points are compared with a
  // tolerance because the shares come from floating-point arithmetic.
  json ones = json::array();
  for (int i = 0; i < 20; ++i) ones.push_back(1);
  json diag = call_ok("distribution_plus.lift_curve", profits(ones));
  for (std::size_t i = 0; i < 20; ++i)
    EXPECT_NEAR(diag["cum_pct"][i].get<double>(), diag["top_pct"][i].get<double>(), 1e-9);
  EXPECT_EQ(diag["concentration_metrics"]["gini_coefficient"].dump(), "0.0");
  // The cut to 5000 points keeps the last trade, so the curve still ends at 100 %, and the
  // horizontal share is taken of all 6000 trades.
  json big = call_ok("distribution_plus.lift_curve", profits(range(1, 6000)));
  ASSERT_EQ(big["top_pct"].size(), 5000U);
  EXPECT_EQ(big["top_pct"][4999].dump(), "100.0");
  EXPECT_DOUBLE_EQ(big["top_pct"][0].get<double>(), 1.0 / 6000 * 100);
  EXPECT_EQ(big["curve_points_truncated"], true);
}

TEST(DistributionPlusStreaks, StatedFigures) {
  // The zero neither ends nor extends a streak: -1, 0, -2 is one losing streak of 2. The histogram
  // bins are one wide, so edges 1, 2, 3 hold the lengths 1 and 2.
  json r = call_ok("distribution_plus.streak_depth", profits({1, 2, -1, 0, -2, 3}));
  EXPECT_EQ(r.dump(),
            R"({"loss_histogram":{"counts":[0,1],"edges":[1,2,3]},"loss_streaks":[2],)"
            R"("stats":{"loss":{"count":1,"max":2,"mean":2.0,"median":2.0,"min":2},)"
            R"("win":{"count":2,"max":2,"mean":1.5,"median":1.5,"min":1}},)"
            R"("streak_series_truncated":false,"win_histogram":{"counts":[1,1],"edges":[1,2,3]},)"
            R"("win_streaks":[2,1]})");
  // With no streak at all the figures are integer zeros and min is left out, while the empty
  // history has no win or loss entry at all.
  json zeros = call_ok("distribution_plus.streak_depth", profits({0, 0, 0}));
  EXPECT_EQ(zeros["stats"].dump(), R"({"loss":{"count":0,"max":0,"mean":0,"median":0},)"
                                   R"("win":{"count":0,"max":0,"mean":0,"median":0}})");
  EXPECT_EQ(zeros["streak_series_truncated"], false);
  json empty = call_ok("distribution_plus.streak_depth", profits(json::array()));
  EXPECT_EQ(empty["stats"].dump(), "{}");
  EXPECT_FALSE(empty.contains("streak_series_truncated"));

  // A streak of 1500 would need 1500 bins of width one, so the bins are capped at 1000 and the
  // edges spread: edge i fits 1 + i * 1500 / 1000 rounded down, giving 4 at i = 2 and 1499 at i =
  // 999. The last edge lies one past the longest streak, so that streak is counted.
  json long_run = json::array();
  for (int i = 0; i < 1500; ++i) long_run.push_back(1);
  json h = call_ok("distribution_plus.streak_depth", profits(long_run))["win_histogram"];
  ASSERT_EQ(h["edges"].size(), 1001U);
  EXPECT_EQ(h["counts"].size(), 1000U);
  EXPECT_EQ(h["edges"][2], 4);
  EXPECT_EQ(h["edges"][999], 1499);
  EXPECT_EQ(h["edges"][1000], 1501);
  EXPECT_EQ(h["counts"][999], 1);
  // One length above the cap: the edges step by one up to 1000 and only the last bin, 1000 to
  // 1002, is two wide.
  json m1001 = json::array();
  for (int i = 0; i < 1001; ++i) m1001.push_back(1);
  json e = call_ok("distribution_plus.streak_depth", profits(m1001))["win_histogram"]["edges"];
  EXPECT_EQ(e.size(), 1001U);
  EXPECT_EQ(e[999], 1000);
  EXPECT_EQ(e[1000], 1002);

  // 10002 alternating trades make 5001 streaks on each side. The lists stop at 5000 but the
  // statistics count them all, so they must not be computed from the cut lists.
  json alternating = json::array();
  for (int i = 0; i < 10002; ++i) alternating.push_back(i % 2 == 0 ? 1 : -1);
  json alt = call_ok("distribution_plus.streak_depth", profits(alternating));
  EXPECT_EQ(alt["win_streaks"].size(), 5000U);
  EXPECT_EQ(alt["loss_streaks"].size(), 5000U);
  EXPECT_EQ(alt["streak_series_truncated"], true);
  EXPECT_EQ(alt["stats"]["win"]["count"], 5001);
}

TEST(DistributionPlusTransitions, StatedFigures) {
  // One trade has no transition, so the matrix is empty and n is the number of trades; in the full
  // answer below n counts transitions.
  EXPECT_EQ(call_ok("distribution_plus.transition_matrix", profits({1})).dump(),
            R"({"interpretation":"n/a","matrix":{},"n":1})");
  EXPECT_EQ(call_ok("distribution_plus.transition_matrix", profits(json::array()))["n"], 0);
  // Zero counts as a win here, unlike in the streaks: 1 to 0 is WW, 0 to -1 is WL and -1 to -1 is
  // LL. Percentages are per starting side, so WW and WL share the two transitions from a win.
  json r = call_ok("distribution_plus.transition_matrix", profits({1, 0, -1, -1}));
  EXPECT_EQ(
      r.dump(),
      R"({"from_loss_count":1,"from_win_count":2,"interpretation":"接近随机：前一笔结果对下一笔影响不大",)"
      R"("matrix":{"LL":{"count":1,"pct":100.0},"LW":{"count":0,"pct":0.0},)"
      R"("WL":{"count":1,"pct":50.0},"WW":{"count":1,"pct":50.0}},"n":3})");
  EXPECT_EQ(
      call_ok("distribution_plus.transition_matrix", profits({1, -1, 1, -1, 1}))["interpretation"],
      "交替依赖：胜后更容易败，均值回归特征");
  // LL is 100 %, but no transition starts from a win, and one side alone is not called dependence.
  EXPECT_EQ(call_ok("distribution_plus.transition_matrix",
                    profits({-1, -1, -1, -1, -1}))["interpretation"],
            "接近随机：前一笔结果对下一笔影响不大");
  // Two of three transitions from a win stay wins and both from a loss stay losses, so the two
  // sides agree on clustering.
  EXPECT_EQ(call_ok("distribution_plus.transition_matrix",
                    profits({1, 1, 1, -1, -1, -1}))["interpretation"],
            "联赛依赖：胜后更容易胜，败后更容易败，市场条件影响显著");
}

TEST(DistributionPlusMartingale, StatedFigures) {
  // Lots are matched to profits by position, so both lists must have the same length.
  auto run = [](json p, json lots) {
    return call_ok("distribution_plus.martingale", {{"profit_net", p}, {"lots", lots}});
  };
  EXPECT_EQ(
      run({-1, -1, 1, 1}, {1, 2, 4, 4}).dump(),
      R"({"avg_multiplier":2.0,"detected":true,"increase_ratio":100.0,)"
      R"("interpretation":"检测到明显马丁格尔加仓模式","loss_count":2,"loss_then_increase":2,"n":4,"score":100})");
  // A rise from 1 to 1.2 after a loss is not counted as an increase, whereas 1.3 is in the case
  // further down. With no increase the average multiplier is the neutral 1.0.
  json flat = run({-1, 1, 1}, {1, 1.2, 1});
  EXPECT_EQ(flat["loss_then_increase"], 0);
  EXPECT_EQ(flat["avg_multiplier"].dump(), "1.0");
  EXPECT_EQ(flat["score"], 0);
  EXPECT_EQ(flat["detected"], false);
  // The only loss is the last trade, so no next lot exists to compare; it is not counted as a loss
  // and the short answer results.
  EXPECT_EQ(run({1, 1, -1}, {1, 1, 1}).dump(),
            R"({"detected":false,"loss_count":0,"n":3,"score":0})");
  // A loss at lot 0 is counted, but no multiplier can be formed from it, so the jump to 5 is not
  // an increase.
  json zero_lot = run({-1, 1, 1}, {0, 5, 5});
  EXPECT_EQ(zero_lot["loss_count"], 1);
  EXPECT_EQ(zero_lot["loss_then_increase"], 0);
  EXPECT_EQ(call_ok("distribution_plus.martingale", profits({1, -1, 2})).dump(),
            R"({"detected":false,"message":"无手数数据","n":3,"score":0})");
  // Two trades are too few for the pattern, so even the loss count is left out.
  EXPECT_EQ(run({1, -1}, {1, 1}).dump(), R"({"detected":false,"n":2,"score":0})");
  EXPECT_EQ(call_ok("distribution_plus.martingale", profits(json::array())).dump(),
            R"({"detected":false,"n":0,"patterns":[],"score":0})");
  // The scores fit the share of losses followed by an increase, times the average multiplier,
  // times 50: here 1 * 1.5 * 50 = 75. One such loss in ten trades is enough for detection.
  json one_loss = run({1, 1, 1, 1, -1, 1, 1, 1, 1, 1}, {1, 1, 1, 1, 1, 1.5, 1, 1, 1, 1});
  EXPECT_EQ(one_loss["score"], 75);
  EXPECT_EQ(one_loss["detected"], true);
  // One of the two losses is followed by a rise, to 1.3, so the product is 0.5 * 1.3 * 50 = 32.5,
  // reported as the integer 32 and not detected.
  json half = run({-1, 1, -1, 1, 1}, {1, 1.3, 1, 1, 1});
  EXPECT_EQ(half["score"], 32);
  EXPECT_EQ(half["detected"], false);
  // Lots of 1e100 scale: the raw score saturates and never overflows the integer.
  json huge = run({-1, 1, 1}, {1e-100, 1e100, 1});
  EXPECT_EQ(huge["score"], 100);
}

TEST(DistributionPlusDuration, StatedFigures) {
  EXPECT_EQ(
      section("duration_scatter", profits({1, 2})).dump(),
      R"({"buckets":[],"points":[],"regression":{"intercept":0.0,"r_squared":0.0,"slope":0.0}})");
  // Below ten trades the points are still listed, but no line is fitted: p stays 1.0 and no
  // buckets are formed.
  json nine =
      section("duration_scatter", {{"profit_net", range(1, 9)}, {"duration_sec", range(1, 9)}});
  EXPECT_EQ(nine["points"].size(), 9U);
  EXPECT_EQ(nine["regression"]["p_value"].dump(), "1.0");
  EXPECT_EQ(nine["buckets"].dump(), "[]");
  // Twelve equal durations have no spread, so a slope would divide by zero and the quartile edges
  // fall together; the answer is a zero line without buckets.
  json flat_d = json::array();
  for (int i = 0; i < 12; ++i) flat_d.push_back(7200);
  json flat = section("duration_scatter", {{"profit_net", range(1, 12)}, {"duration_sec", flat_d}});
  EXPECT_EQ(flat["regression"].dump(),
            R"({"intercept":0.0,"p_value":1.0,"r_squared":0.0,"slope":0.0})");
  EXPECT_EQ(flat["buckets"].dump(), "[]");

  // Hours 1 to 10 give interpolated quartiles 3.25, 5.5 and 7.75. A bucket includes its lower edge
  // and excludes its upper one, except the last, which includes both, hence the counts 3, 2, 2, 3.
  // The first holds the profits 1, -1, 2: total 2, average 0.67, two wins of three.
  json secs = json::array();
  for (int h = 1; h <= 10; ++h) secs.push_back(h * 3600);
  json ten = section("duration_scatter",
                     {{"profit_net", {1, -1, 2, -2, 3, -3, 4, -4, 5, -5}}, {"duration_sec", secs}});
  ASSERT_EQ(ten["buckets"].size(), 4U);
  const int counts[] = {3, 2, 2, 3};
  const char* labels[] = {"Q1 短", "Q2", "Q3", "Q4 长"};
  for (int b = 0; b < 4; ++b) {
    EXPECT_EQ(ten["buckets"][b]["count"], counts[b]);
    EXPECT_EQ(ten["buckets"][b]["label"], labels[b]);
  }
  EXPECT_EQ(ten["buckets"][1]["min_h"].dump(), "3.25");
  EXPECT_EQ(ten["buckets"][3]["max_h"].dump(), "10.0");
  EXPECT_EQ(
      ten["buckets"][0].dump(),
      R"({"avg_profit":0.67,"count":3,"label":"Q1 短","max_h":3.25,"min_h":1.0,"total_profit":2.0,"win_rate":66.67})");

  // Five trades of 1 h, two of 2 h and five of 3 h give the percentiles 1, 1, 2, 3, 3. Equal edges
  // are merged to 1, 2, 3, which leaves two buckets of 5 and 7, labelled by their position.
  json tw = json::array();
  for (int i = 0; i < 12; ++i) tw.push_back((i < 5 ? 1 : i < 7 ? 2 : 3) * 3600);
  json twelve = section("duration_scatter", {{"profit_net", range(1, 12)}, {"duration_sec", tw}});
  ASSERT_EQ(twelve["buckets"].size(), 2U);
  EXPECT_EQ(twelve["buckets"][0]["count"], 5);
  EXPECT_EQ(twelve["buckets"][1]["label"], "Q2");
  EXPECT_EQ(twelve["buckets"][1]["count"], 7);

  // The scatter's sampling differs from the quantile curve's: with 5001 trades it ends at index
  // 4999 and leaves out the last trade.
  json p5001 = range(1, 5001), d5001 = range(1, 5001);
  json big = section("duration_scatter", {{"profit_net", p5001}, {"duration_sec", d5001}});
  ASSERT_EQ(big["points"].size(), 5000U);
  EXPECT_EQ(big["points"][4999]["profit"].dump(), "5000.0");  // index 4999
  int in_buckets = 0;
  // The buckets are built from all trades, not from the 5000 sampled points, so their counts must
  // add up to 5001.
  for (const json& b : big["buckets"]) in_buckets += b["count"].get<int>();
  EXPECT_EQ(in_buckets, 5001);
  const std::vector<std::size_t> even = distribution_plus::scatter_sample_indices(10000);
  EXPECT_EQ(even[1], 2U);
  EXPECT_EQ(even.back(), 9998U);
}

TEST(DistributionPlusRMultiple, StatedFigures) {
  EXPECT_EQ(section("r_multiple", profits({1})).dump(),
            R"({"available":false,"message":"缺少 R-multiple 数据（需要原始 SL）"})");
  // A single value has no range, so the bins start at it and are made one wide; otherwise every
  // edge would coincide and the width would be zero.
  json one = section("r_multiple", {{"profit_net", {1}}, {"r_multiple", {1.5}}});
  EXPECT_EQ(
      one.dump(),
      R"({"available":true,"avg_loss_r":0.0,"avg_win_r":1.5,"expectancy_r":1.5,)"
      R"("histogram":{"counts":[1,0,0,0,0,0,0,0,0,0],"edges":[1.5,2.5,3.5,4.5,5.5,6.5,7.5,8.5,9.5,10.5,11.5]},)"
      R"("max_r":1.5,"min_r":1.5,"n":1,"p25":1.5,"p50":1.5,"p75":1.5,"std_r":0.0,"win_rate_r":100.0})");
  // The bin count follows the square root of the sample size, at least 10 and at most 50: 121
  // values give 11, while 3000 would give 54 and are capped. The one profit shows again that this
  // column has its own length.
  auto bins = [](int a) {
    json r = json::array();
    for (int i = 0; i < a; ++i) r.push_back(i);
    return section("r_multiple", {{"profit_net", {1}}, {"r_multiple", r}})["histogram"]["counts"]
        .size();
  };
  EXPECT_EQ(bins(100), 10U);
  EXPECT_EQ(bins(121), 11U);
  EXPECT_EQ(bins(3000), 50U);
  // Zero is neither a win nor a loss in the averages: the average loss is -1 and not -0.5, yet the
  // zero still counts in the win rate, 1 of 3, and in the expectancy, 1 / 3.
  json three = section("r_multiple", {{"profit_net", {1}}, {"r_multiple", {-1, 0, 2}}});
  EXPECT_EQ(three["win_rate_r"].dump(), "33.33");
  EXPECT_EQ(three["avg_win_r"].dump(), "2.0");
  EXPECT_EQ(three["avg_loss_r"].dump(), "-1.0");
  EXPECT_EQ(three["expectancy_r"].dump(), "0.3333");
  EXPECT_EQ(three["histogram"]["counts"][9], 1);  // the maximum falls in the last bin
}

TEST(DistributionPlusHistogram, SubnormalRangeStaysInBins) {
  // The range is the smallest positive double, and a tenth of it rounds to zero. An index found by
  // dividing by the bin width would be undefined, so this checks that all four values still land
  // in the first or last bin.
  const double tiny = std::numeric_limits<double>::denorm_min();
  const std::vector<double> v{0.0, tiny, tiny, 0.0};
  const auto h = distribution_plus::equal_width_histogram(v, 10, 0.0, tiny);
  std::uint64_t total = 0;
  for (auto c : h.counts) total += c;
  EXPECT_EQ(total, 4U);
  EXPECT_EQ(h.counts[0], 2U);
  EXPECT_EQ(h.counts[9], 2U);
  // The same hazard through the summary, once with a range that crosses zero and once with the
  // five bins of the waiting times.
  json r = section("r_multiple", {{"profit_net", {1}}, {"r_multiple", {0.0, 5e-324, -5e-324}}});
  EXPECT_EQ(r["n"], 3);
  json w = section("wait_time", {{"profit_net", {1}}, {"wait_hours", {0.0, 5e-324}}});
  EXPECT_EQ(w["histogram"]["counts"].dump(), "[1,0,0,0,1]");
}

TEST(DistributionPlusTimeScatter, StatedFigures) {
  EXPECT_EQ(section("time_scatter", profits({1})).dump(), R"({"hourly_density":[],"points":[]})");
  // The minute becomes a fraction of the hour, 45 / 60 = 0.75. At hour 13 the profits 10, -5, 0
  // give one win in three, as zero is not a win, and the rows come in hour order without the hours
  // that had no trade.
  json r = section("time_scatter", {{"profit_net", {10, -5, 0, 4}},
                                    {"open_hour", {13, 13, 13, 9}},
                                    {"open_minute", {45, 0, 0, 0}}});
  EXPECT_EQ(r["points"][0]["hour"].dump(), "13.75");
  EXPECT_EQ(r["hourly_density"].dump(),
            R"([{"avg_profit":4.0,"count":1,"hour":9,"total_profit":4.0,"win_rate":100.0},)"
            R"({"avg_profit":1.67,"count":3,"hour":13,"total_profit":5.0,"win_rate":33.33}])");
  // Minutes are optional; without them a point sits on the full hour.
  json whole = section("time_scatter", {{"profit_net", {1, 2}}, {"open_hour", {9, 15}}});
  EXPECT_EQ(whole["points"][1]["hour"].dump(), "15.0");
  EXPECT_EQ(whole["hourly_density"].size(), 2U);
  json p = json::array(), h = json::array();
  // 12000 trades over all 24 hours pass the 5000-point limit. The points are sampled, but the
  // hourly counts must still cover each trade.
  for (int i = 0; i < 12000; ++i) {
    p.push_back(1);
    h.push_back(i % 24);
  }
  json big = section("time_scatter", {{"profit_net", p}, {"open_hour", h}});
  EXPECT_EQ(big["points"].size(), 5000U);
  int total = 0;
  for (const json& row : big["hourly_density"]) total += row["count"].get<int>();
  EXPECT_EQ(total, 12000);
}

TEST(DistributionPlusLots, StatedFigures) {
  auto run = [](json p, json lots) {
    return section("profit_lots_corr", {{"profit_net", p}, {"lots", lots}});
  };
  EXPECT_EQ(section("profit_lots_corr", profits({1})).dump(),
            R"({"available":false,"message":"缺少手数数据"})");
  // Lots of zero or less are dropped before anything is computed, so n counts what is left: 0 here
  // and 4 in the next case, one short of the five needed.
  EXPECT_EQ(run({1, 2, 3}, {0, -1, 0}).dump(), R"({"available":false,"n":0})");
  EXPECT_EQ(run({1, 2, 3, 4, 5}, {1, 1, 1, 1, 0}).dump(), R"({"available":false,"n":4})");
  // Equal lots have no variance, so the correlation is set to 0.0 instead of dividing by zero, and
  // the collapsed edges leave no bucket. The sixth trade is dropped for its zero lot.
  json flat = run({1, 2, 3, 4, 5, 6}, {2, 2, 2, 2, 2, 0});
  EXPECT_EQ(flat["correlation"].dump(), "0.0");
  EXPECT_EQ(flat["interpretation"], "无显著相关");
  EXPECT_EQ(flat["buckets"].dump(), "[]");
  EXPECT_EQ(flat["n"], 5);
  // The quartile edges are the lots 1 to 5 themselves; the last bucket includes its upper edge, so
  // it holds lots 4 and 5 and counts 2.
  json r = run({10, 20, 30, 40, 50}, {1, 2, 3, 4, 5});
  EXPECT_EQ(r["correlation"].dump(), "1.0");
  EXPECT_EQ(r["interpretation"], "正相关：大仓更赚");
  ASSERT_EQ(r["buckets"].size(), 4U);
  EXPECT_EQ(r["buckets"][3]["count"], 2);
  EXPECT_EQ(r["buckets"][0]["label"], "小仓");
  EXPECT_EQ(r["buckets"][3]["label"], "大仓");
  EXPECT_EQ(r["buckets"][2]["win_rate"].dump(), "100.0");
  json neg = run({50, 40, 30, 20, 10}, {1, 2, 3, 4, 5});
  EXPECT_EQ(neg["interpretation"], "负相关：大仓更亏");
  // Quartiles 1, 1, 2, 3.5, 5 merge to the edges 1, 2, 3.5, 5, and the first bucket has one win in
  // three. This win rate has one decimal, unlike the two decimals of the duration buckets.
  json third = run({1, -1, -1, 5, 5, 5, 5}, {1, 1, 1, 2, 3, 4, 5});
  EXPECT_EQ(third["buckets"][0]["win_rate"].dump(), "33.3");
}

TEST(DistributionPlusStops, StatedFigures) {
  EXPECT_EQ(
      section("sl_tp_distance", profits({1})).dump(),
      R"({"risk_reward_pips":0.0,"sl":{"available":false,"count":0},"tp":{"available":false,"count":0}})");
  // A distance of 0 means no stop was set and is skipped, so the statistics rest on the 15 alone.
  json one = section("sl_tp_distance", {{"profit_net", {1, 2, 3}}, {"sl_pips", {0, 0, 15}}})["sl"];
  EXPECT_EQ(
      one.dump(),
      R"({"available":true,"count":1,"max":15.0,"mean":15.0,"median":15.0,"min":15.0,"p25":15.0,"p75":15.0,"std":0.0})");
  EXPECT_EQ(section("sl_tp_distance", {{"profit_net", {1, 2}},
                                       {"sl_pips", {20, 30}},
                                       {"tp_pips", {40, 60}}})["risk_reward_pips"]
                .dump(),
            "2.0");
  // The ratio is taken from the means after rounding to one decimal: 20.1 / 10.0 = 2.01, where the
  // raw 20.06 / 10.04 would give 2.00.
  EXPECT_EQ(
      section("sl_tp_distance",
              {{"profit_net", {1}}, {"sl_pips", {10.04}}, {"tp_pips", {20.06}}})["risk_reward_pips"]
          .dump(),
      "2.01");
  // Without stop distances there is nothing to divide by, so the ratio is reported as 0.0.
  EXPECT_EQ(section("sl_tp_distance", {{"profit_net", {1}}, {"tp_pips", {20}}})["risk_reward_pips"]
                .dump(),
            "0.0");
}

TEST(DistributionPlusWait, StatedFigures) {
  auto run = [](json w) { return section("wait_time", {{"profit_net", {1}}, {"wait_hours", w}}); };
  EXPECT_EQ(run({3}).dump(), R"({"available":false,"n":1})");
  // The negative wait is dropped, and 2 and 4 are left. At least five bins are used, so each is (4
  // - 2) / 5 = 0.4 wide, and the maximum falls in the last one.
  json r = run({-1, 2, 4});
  EXPECT_EQ(r["n"], 2);
  EXPECT_EQ(r["histogram"].dump(), R"({"counts":[1,0,0,0,1],"edges":[2.0,2.4,2.8,3.2,3.6,4.0]})");
  // A wait of zero is kept, unlike a stop distance of zero, so it sets both the minimum and the
  // median.
  json z = run({0, 0, 3});
  EXPECT_EQ(z["min_h"].dump(), "0.0");
  EXPECT_EQ(z["median_h"].dump(), "0.0");
  // Equal waits take bins one hour wide, as in the R-multiple histogram, and all fall in the
  // first.
  json eq = run({1.5, 1.5});
  EXPECT_EQ(eq["histogram"].dump(), R"({"counts":[2,0,0,0,0],"edges":[1.5,2.5,3.5,4.5,5.5,6.5]})");
  EXPECT_EQ(eq["std_h"].dump(), "0.0");
  // The square root of 1000 is above 31, but this histogram is capped at 30 bins.
  json k = json::array();
  for (int i = 0; i < 1000; ++i) k.push_back(i);
  EXPECT_EQ(run(k)["histogram"]["counts"].size(), 30U);
}

// The directory is a macro set by the build. If the file cannot be opened, the parse throws and
// the calling test fails instead of passing with no samples.
json reference() {
  std::ifstream in(std::string(KOVRA_COMPUTE_FIXTURES) + "/distribution_plus_reference.json");
  return json::parse(in);
}

// The divisor is at least 1, so the error is relative for large figures and absolute for those
// near zero, where a relative error would blow up.
double rel_err(double got, double want) {
  return std::fabs(got - want) / std::max(1.0, std::fabs(want));
}

TEST(DistributionPlusReference, MomentsTestAndQuantilesMatchScipy) {
  for (const json& s : reference()["samples"]) {
    const std::vector<double> x = s["values"].get<std::vector<double>>();
    const std::string name = s["name"];
    EXPECT_LT(rel_err(distribution_plus::skewness(x), s["skewness"]), 1e-10) << name;
    EXPECT_LT(rel_err(distribution_plus::excess_kurtosis(x), s["excess_kurtosis"]), 1e-10) << name;
    json qq = call_ok("distribution_plus.qq_plot", profits(s["values"]));
    // The quantile plot reports the statistic unrounded, which allows this tight bound; the
    // normality test rounds its figures to four decimals.
    EXPECT_LT(rel_err(qq["statistic"], s["jarque_bera"]), 1e-10) << name;
    EXPECT_LT(std::fabs(qq["p_value"].get<double>() - s["jarque_bera_p"].get<double>()), 1e-12)
        << name;
    EXPECT_EQ(qq["shapiro_p"], qq["p_value"]);
    const json& want = s["normal_quantiles"];
    ASSERT_EQ(qq["theoretical"].size(), want.size()) << name;
    // The quantiles come from an approximation, so they are held to 4.5e-4 while the other figures
    // are held to 1e-10 or closer.
    for (std::size_t i = 0; i < want.size(); ++i)
      ASSERT_LT(std::fabs(qq["theoretical"][i].get<double>() - want[i].get<double>()), 4.5e-4)
          << name << " point " << i;
  }
}

TEST(DistributionPlusReference, LineAndCorrelationMatchScipy) {
  for (const json& p : reference()["pairs"]) {
    const std::vector<double> x = p["x"].get<std::vector<double>>(),
                              y = p["y"].get<std::vector<double>>();
    // The slope is sxy / sxx, the intercept follows from the two means, and the correlation is sxy
    // over the root of sxx * syy. Checking the sums directly avoids the rounding of the sections.
    const auto s = stats::centred_sums(x, y);
    const double slope = s.sxy / s.sxx;
    EXPECT_LT(rel_err(slope, p["slope"]), 1e-10);
    EXPECT_LT(rel_err(s.my - s.mx * slope, p["intercept"]), 1e-10);
    EXPECT_LT(std::fabs(s.sxy / std::sqrt(s.sxx * s.syy) - p["pearson"].get<double>()), 1e-12);
    // Through the sections: lots against profit, and profit on holding hours.
    json secs = json::array();
    // The section divides seconds by 3600, so the reference hours are multiplied first to come
    // back as the x of the pair.
    for (double h : x) secs.push_back(h * 3600.0);
    json r = summary({{"profit_net", p["y"]}, {"lots", p["x"]}, {"duration_sec", secs}});
    // The sections round to four decimals, which may move a figure by 5e-5; the tolerance allows
    // just a little more.
    EXPECT_NEAR(r["profit_lots_corr"]["correlation"].get<double>(), p["pearson"].get<double>(),
                5.01e-5);
    EXPECT_NEAR(r["duration_scatter"]["regression"]["slope"].get<double>(),
                p["slope"].get<double>(), 5.01e-5);
    const double r2 = p["r"].get<double>() * p["r"].get<double>();
    EXPECT_NEAR(r["duration_scatter"]["regression"]["r_squared"].get<double>(), r2, 5.01e-5);
  }
}

// A long column's quartile buckets come from the seconds selected and divided; durations too
// small to divide to anything but zero, and zeros of both signs, must give the buckets of the
// hours themselves.
TEST(DistributionPlusDuration, LongColumnBucketsAreThoseOfTheHours) {
  for (const bool tiny : {false, true}) {
    const std::size_t n = 30011;
    std::vector<double> p(n), d(n), hours(n);
    for (std::size_t i = 0; i < n; ++i) {
      p[i] = static_cast<double>(i % 13) - 6.0;
      // The multiplier scatters the values over the column, so nothing arrives sorted. Residues
      // below 300 become zeros of both signs, enough repeated values to merge quartile edges, and
      // the rest become multiples of 61 seconds.
      const std::size_t k = (i * 7919) % 1009;
      d[i] = k < 300 ? (k % 2 == 0 ? 0.0 : -0.0) : static_cast<double>(k) * 61.0;
      // The second round replaces some of the zeros with subnormal seconds of both signs.
      if (tiny && k < 120) d[i] = k % 3 == 0 ? 1e-320 : -4e-321;
      hours[i] = d[i] / 3600.0;
    }
    distribution_plus::Request req;
    req.profit_net = p;
    req.duration_sec = d;
    const json buckets = distribution_plus::summary(req).value()["duration_scatter"]["buckets"];
    std::vector<double> edges;
    // The expected edges are rebuilt from the divided hours, with repeated percentiles merged as
    // in the section.
    for (const double q : {0.0, 25.0, 50.0, 75.0, 100.0}) {
      const double e = percentile(hours, q);
      if (edges.empty() || e != edges.back()) edges.push_back(e);
    }
    ASSERT_EQ(buckets.size(), edges.size() - 1) << tiny;
    for (std::size_t b = 0; b + 1 < edges.size(); ++b) {
      std::uint64_t count = 0;
      for (const double h : hours) {
        // Only the last bucket includes its upper edge; otherwise the longest trades would be
        // counted nowhere.
        const bool last = b + 2 == edges.size();
        count += h >= edges[b] && (last ? h <= edges[b + 1] : h < edges[b + 1]) ? 1 : 0;
      }
      // Comparing the printed text also tells -0.0 from 0.0, which compare equal as numbers.
      EXPECT_EQ(buckets[b]["min_h"].dump(), json(std::round(edges[b] * 1e4) / 1e4).dump()) << tiny;
      EXPECT_EQ(buckets[b]["count"], count) << tiny << " bucket " << b;
    }
  }
}

// A long series is checked in parts side by side; the error names the first refused value.
TEST(DistributionPlusTyped, LongSeriesReportTheFirstRefusedValue) {
  std::vector<double> p(200000, 1.5);
  // Two bad values sit close together near the end; whichever part finishes first, the lower index
  // must be reported.
  p[199990] = std::numeric_limits<double>::infinity();
  p[199995] = std::nan("");
  distribution_plus::Request req;
  req.profit_net = p;
  EXPECT_EQ(distribution_plus::summary(req).error().message, "profit_net[199990] 必须是有限数字");
  // The request views the vector and does not copy it, so this change is seen by the next call
  // without setting the field again. The value is finite but beyond the accepted size, and it now
  // comes before the infinity.
  p[150001] = 1e101;
  EXPECT_EQ(distribution_plus::summary(req).error().message, "profit_net[150001] 必须是有限数字");
  std::vector<double> hours(200000, 3.0);
  // A fraction and an hour out of range break the same rule; the earlier index wins.
  hours[170000] = 7.5;
  hours[180000] = 24.0;
  // The profits are made valid again so that the hours are what fails. The new size equals the
  // old, so the storage stays in place and the request's view of it remains valid.
  p.assign(200000, 1.5);
  req.open_hour = std::span<const double>(hours);
  EXPECT_EQ(distribution_plus::summary(req).error().message,
            "open_hour[170000] 必须是 0..23 的整数");
}

TEST(DistributionPlusTyped, SameBytesAsJson) {
  const std::vector<double> p{12.5, -3, 0, 7.25, -8, 40, -1, 2, 2, -30, 15, 4};
  const std::vector<double> d{600, 7200, 30, 86400, 5, 4000, 100, 100, 9000, 20, 3600, 1};
  const std::vector<double> lots{0.1, 0.2, 0.4, 0.1, 0.1, 0.3, 0.6, 0.1, 0.1, 0.1, 1, 0.5};
  const std::vector<double> hour{0, 1, 2, 23, 13, 13, 9, 9, 9, 14, 0, 5};
  const std::vector<double> r{1.2, -1, 0.5}, wait{0.5, 2, 30, -1};
  distribution_plus::Request req;
  req.profit_net = p;
  req.duration_sec = d;
  req.lots = lots;
  req.open_hour = hour;
  req.r_multiple = r;
  req.wait_hours = wait;
  // The JSON parameters are built from the same vectors as the typed request, so a difference in
  // the answers can only come from the two roads themselves.
  const json params{{"profit_net", p},   {"duration_sec", d}, {"lots", lots},
                    {"open_hour", hour}, {"r_multiple", r},   {"wait_hours", wait}};
  // Comparing the dumped text catches differences in number type, sign of zero or missing keys
  // that a comparison by value could pass over.
  auto same = [&](const char* method, const JsonResult& typed) {
    auto j = dispatch_method(method, params);
    ASSERT_TRUE(j && j->has_value() && typed.has_value()) << method;
    EXPECT_EQ(typed.value().dump(), j->value().dump()) << method;
  };
  same("distribution_plus.summary", distribution_plus::summary(req));
  same("distribution_plus.qq_plot", distribution_plus::qq_plot(req));
  same("distribution_plus.lift_curve", distribution_plus::lift_curve(req));
  same("distribution_plus.streak_depth", distribution_plus::streak_depth(req));
  same("distribution_plus.normality_test", distribution_plus::normality_test(req));
  same("distribution_plus.transition_matrix", distribution_plus::transition_matrix(req));
  same("distribution_plus.martingale", distribution_plus::martingale(req));

  const std::vector<double> bad_hour{0, 1, 2, 24, 13, 13, 9, 9, 9, 14, 0, 5};
  req.open_hour = bad_hour;
  EXPECT_EQ(distribution_plus::summary(req).error().message, "open_hour[3] 必须是 0..23 的整数");
  // Two lots against twelve profits is also a wrong length, and the hours are still bad, yet the
  // infinite lot is named: values are checked before lengths, and lots before hours.
  const std::vector<double> inf_lots{0.1, std::numeric_limits<double>::infinity()};
  req.lots = inf_lots;
  EXPECT_EQ(distribution_plus::summary(req).error().message, "lots[1] 必须是有限数字");
  req.lots.reset();
  // The open hours still hold the 24, but the quantile plot complains only about the basis, with
  // the same text as the JSON road.
  req.by = "pips";
  EXPECT_EQ(distribution_plus::qq_plot(req).error().message,
            call_error("distribution_plus.qq_plot", {{"profit_net", {1}}, {"by", "pips"}}));
}

}  // namespace
}  // namespace kovra::compute
