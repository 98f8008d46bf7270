// The robustness suite: parameter reading in order, the metric set, the seeded resampling tests
// against NumPy's streams, the cost and order tests, and the typed road.
#include <gtest/gtest.h>
#include <oneapi/tbb/global_control.h>

#include <cmath>
#include <fstream>
#include <limits>

#include "call.hpp"
#include "kovra/robustness_request.hpp"
#include "robustness/trade_metrics.hpp"

namespace kovra::compute {
namespace {

using nlohmann::json;
using testing::call_error;
using testing::call_ok;

// Six wins and four losses with a net of 15. Ten is also the smallest sample that the skip and
// order tests accept.
json ten_trades() { return json{5, -3, 8, -2, 4, 6, -7, 3, 2, -1}; }
json suite(json params) { return call_ok("robustness.run_suite", params); }

// Each row is refused with the message of the first rule it breaks. In the row where both lots and
// commission have the wrong length, the lots message shows that lots is checked first. Unlike
// horizon in the risk of ruin method, n_iterations refuses 100.0 although it is a whole number.
TEST(RobustnessSuiteParams, ErrorsInReadingOrder) {
  json big = json::array();
  // Exactly a million entries, the most allowed, so the length check passes and the limit on
  // trades × iterations is what refuses the 101 million.
  for (int i = 0; i < 1000000; ++i) big.push_back(1);
  struct Case {
    json params;
    const char* message;
  } cases[] = {
      {{{"profit_net", nullptr}}, "缺少 profit_net 数组"},
      {{{"profit_net", "abc"}}, "profit_net 必须是数组"},
      {{{"profit_net", {1, true}}}, "profit_net[1] 非法"},
      {{{"profit_net", {1}}, {"n_iterations", 100.0}}, "n_iterations 必须是整数"},
      {{{"profit_net", {1}}, {"n_iterations", "5"}}, "n_iterations 必须是整数"},
      {{{"profit_net", {1}}, {"n_iterations", 0}}, "n_iterations 必须在 1 到 1000 之间"},
      {{{"profit_net", {1}}, {"blackout_hours", 25}}, "blackout_hours 必须在 0 到 24 之间"},
      {{{"profit_net", {1}}, {"initial_balance", "NaN"}}, "initial_balance 必须是有限数字"},
      {{{"profit_net", {1}}, {"initial_balance", 0.5}},
       "initial_balance 必须在 1 到 1000000000000000 之间"},
      {{{"profit_net", {1}}, {"skip_pct", 1}}, "skip_pct 必须在 0 到 0.999 之间"},
      {{{"profit_net", {1}}, {"slippage_pips", true}}, "slippage_pips 必须是数字"},
      {{{"profit_net", {1}}, {"spread_mult", 101}}, "spread_mult 必须在 0 到 100 之间"},
      {{{"profit_net", {1}}, {"open_time_hour", {24}}}, "open_time_hour[0] 必须在 0 到 23 之间"},
      {{{"profit_net", {1}}, {"open_time_hour", {-1}}}, "open_time_hour[0] 必须在 0 到 23 之间"},
      {{{"profit_net", {1}}, {"open_time_hour", {3.0}}}, "open_time_hour[0] 必须是整数"},
      {{{"profit_net", {1}}, {"open_time_hour", {1e300}}}, "open_time_hour[0] 必须是整数"},
      {{{"profit_net", {1}}, {"lots", {1, 2}}, {"commission", {1, 2}}},
       "lots 长度必须与 profit_net 一致"},
      {{{"profit_net", {1}}, {"commission", {1, 2}}}, "commission 长度必须与 profit_net 一致"},
      {{{"profit_net", big}, {"n_iterations", 101}},
       "交易笔数 × n_iterations 过大；请缩小分析范围或降低迭代次数"},
  };
  for (const auto& c : cases) EXPECT_EQ(call_error("robustness.run_suite", c.params), c.message);
  // The work limit comes before the optional columns are read.
  EXPECT_EQ(call_error("robustness.run_suite",
                       {{"profit_net", big}, {"n_iterations", 101}, {"lots", "x"}}),
            "交易笔数 × n_iterations 过大；请缩小分析范围或降低迭代次数");
  // One entry over the million, with no n_iterations given: here the length message comes.
  json too_many = json::array();
  for (int i = 0; i < 1000001; ++i) too_many.push_back(0);
  EXPECT_EQ(call_error("robustness.run_suite", {{"profit_net", too_many}}),
            "profit_net 最多允许 1000000 项");
}

TEST(RobustnessSuiteParams, AcceptedForms) {
  // An empty trade list is answered before the other parameters are checked, so neither the
  // n_iterations of 0 nor the overlong lots column raises an error.
  EXPECT_EQ(suite({{"profit_net", json::array()}, {"n_iterations", 0}, {"lots", {1, 2}}}).dump(),
            R"({"available":false,"message":"无交易数据"})");
  // Loose forms that must pass: a number written as a string, a null for a default, and a pip
  // value column shorter than the trades, which lots and commission may not be. A source that is
  // no string becomes rule_estimate, and a symbol count of 2.5 becomes 0. The null trade makes the
  // net profit and the drawdown null.
  json r = suite({{"profit_net", {1, nullptr, 2}},
                  {"initial_balance", "5000"},
                  {"blackout_hours", nullptr},
                  {"pip_value_source", 5},
                  {"lots", {1, 1, 1}},
                  {"pip_value_per_lot", {10}},
                  {"pip_value_derived_symbols", 2.5}});
  EXPECT_TRUE(r["baseline"]["net_profit"].is_null());
  EXPECT_TRUE(r["baseline"]["max_drawdown_pct"].is_null());
  EXPECT_EQ(r["tests"]["slippage"]["pip_value_source"], "rule_estimate");
  EXPECT_EQ(r["tests"]["slippage"]["pip_value_derived_symbols"], 0);
  EXPECT_EQ(
      r["metric_notes"].dump(),
      R"({"sharpe":"逐笔盈亏的均值/样本标准差，不做年化；不能与按日收益年化的核心 Sharpe 直接比较。"})");
  // 500000 trades × 100 iterations is 50 million, a product that is still accepted.
  json p = json::array();
  for (int i = 0; i < 500000; ++i) p.push_back(i % 3 - 1);
  EXPECT_TRUE(suite({{"profit_net", p}, {"n_iterations", 100}})["available"]);
  // Only the seed differs between the two calls, and the bytes are the same: the seed a caller
  // sends does not change the draws.
  json a = suite({{"profit_net", ten_trades()},
                  {"seed", 1},
                  {"open_time_hour", json(std::vector<int>(10, 3))}});
  json b = suite({{"profit_net", ten_trades()},
                  {"seed", 2},
                  {"open_time_hour", json(std::vector<int>(10, 3))}});
  EXPECT_EQ(a.dump(), b.dump());
}

TEST(RobustnessMetrics, StatedFigures) {
  using robustness::compute_trade_metrics;
  // Equity goes 1000, 1010, 1005, so the drawdown is 5 from a peak of 1010, about 0.495 %. Win
  // rate and drawdown are percentages, while the profit factor is the plain ratio 10 / 5.
  const auto m = compute_trade_metrics(std::vector<double>{10, -5}, 1000);
  EXPECT_EQ(m.net_profit, 5);
  EXPECT_EQ(m.win_rate, 50);
  EXPECT_EQ(m.max_drawdown_pct, (1010.0 - 1005.0) / 1010.0 * 100.0);
  EXPECT_EQ(m.profit_factor, 2);
  EXPECT_EQ(m.expectancy, 2.5);
  EXPECT_EQ(*m.trade_count, 2U);
  // With no losses there is nothing to divide by, and the profit factor is written as 0, not as
  // infinity.
  EXPECT_EQ(compute_trade_metrics(std::vector<double>{3, 4}, 1000).profit_factor, 0);
  const json one =
      robustness::trade_metrics_json(compute_trade_metrics(std::vector<double>{5}, 1000));
  // One trade has no sample deviation, so both ratios are 0. The dump also checks that they are
  // written as 0.0, not as an integer.
  EXPECT_EQ(one["sharpe"].dump(), "0.0");
  EXPECT_EQ(one["trade_sharpe"].dump(), "0.0");
  EXPECT_EQ(compute_trade_metrics(std::vector<double>{2, 2, 2}, 1000).sharpe, 0);
  // Only a deviation of exactly 0 gives a Sharpe of 0. Three times 0.1 does not add up to exactly
  // 0.3 in binary, so the mean misses 0.1 by a hair, and the tiny deviation left over makes the
  // ratio huge.
  EXPECT_GT(compute_trade_metrics(std::vector<double>{0.1, 0.1, 0.1}, 1000).sharpe, 1e6);
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const auto with_nan = compute_trade_metrics(std::vector<double>{1, nan, 2}, 1000);
  EXPECT_TRUE(std::isnan(with_nan.net_profit) && std::isnan(with_nan.expectancy) &&
              std::isnan(with_nan.max_drawdown_pct));
  // A NaN trade is no win but still counts in the total, so two wins of three give 66.7 %, while
  // the sums turn into NaN.
  EXPECT_DOUBLE_EQ(with_nan.win_rate, 2.0 / 3.0 * 100.0);
  // An empty list gives zeros and leaves out trade_count, which is why that field has to be
  // dereferenced above. Keys come out in alphabetical order, so expectancy is first.
  const json empty = robustness::trade_metrics_json(compute_trade_metrics({}, 1000));
  EXPECT_FALSE(empty.contains("trade_count"));
  EXPECT_EQ(empty["net_profit"].dump(), "0.0");
  EXPECT_EQ(empty.begin().key(), "expectancy");

  // With a single iteration every percentile and the mean are that one value, and the deviation is
  // 0, not NaN.
  const json s = robustness::summarize_iterations(
      {compute_trade_metrics(std::vector<double>{1, -2, 4}, 100)}, "t", json::object());
  for (const auto& [key, stats] : s["metrics"].items()) {
    EXPECT_EQ(stats["std"].dump(), "0.0") << key;
    EXPECT_EQ(stats["p5"], stats["median"]);
    EXPECT_EQ(stats["p95"], stats["mean"]);
  }
  // No iterations at all gives an unavailable answer with the test's name and no message, which is
  // the shape a full blackout produces below.
  EXPECT_EQ(robustness::summarize_iterations({}, "t", json::object()).dump(),
            R"({"available":false,"test":"t"})");
}

json reference() {
  std::ifstream in(std::string(KOVRA_COMPUTE_FIXTURES) + "/robustness_reference.json");
  return json::parse(in);
}

// Every number of `got` equals the reference's to the bit; the shapes are the same.
void expect_same(const json& got, const json& want, const std::string& where) {
  // Objects are walked recursively, and the path in `where` grows with each level, so a failure
  // names the exact figure. The size check is needed because only the reference's keys are
  // visited.
  if (want.is_object()) {
    // ASSERT leaves only this level of the recursion, so the sibling keys are still compared.
    ASSERT_TRUE(got.is_object()) << where;
    EXPECT_EQ(got.size(), want.size()) << where;
    for (const auto& [k, v] : want.items()) expect_same(got[k], v, where + "." + k);
  } else if (want.is_number_float()) {
    EXPECT_EQ(got.get<double>(), want.get<double>()) << where;
  } else {
    EXPECT_EQ(got, want) << where;
  }
}

TEST(RobustnessResampling, DrawsMatchNumpyStreams) {
  for (const json& c : reference()["cases"]) {
    // A case object holds both the parameters and the expected answer, so it is copied and the
    // expected part removed before the call.
    json params = c;
    params.erase("expected");
    const json r = suite(params);
    expect_same(r["tests"]["skip_random"], c["expected"]["skip_random"], "skip");
    expect_same(r["tests"]["session_blackout"], c["expected"]["session_blackout"], "blackout");
  }
}

TEST(RobustnessResampling, StatedCases) {
  // Nine trades are one short for the skip and order tests. The blackout test reports its missing
  // column instead, although the sample is just as small.
  json nine = {1, 2, 3, -1, -2, 4, 5, 6, 7};
  json r = suite({{"profit_net", nine}});
  EXPECT_EQ(r["tests"]["skip_random"].dump(), R"({"available":false,"message":"样本太少"})");
  EXPECT_EQ(r["tests"]["order_reversal"].dump(), R"({"available":false,"message":"样本太少"})");
  EXPECT_EQ(r["tests"]["session_blackout"].dump(),
            R"({"available":false,"message":"缺少 open_time_utc"})");

  const json hours = json(std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9});
  // Skipping nothing and blocking no hours leaves every iteration with all ten trades, so median,
  // p5 and p95 of each metric must equal the baseline exactly.
  json zero = suite({{"profit_net", ten_trades()},
                     {"skip_pct", 0},
                     {"blackout_hours", 0},
                     {"open_time_hour", hours},
                     {"n_iterations", 5}});
  for (const char* test : {"skip_random", "session_blackout"}) {
    const json& t = zero["tests"][test];
    EXPECT_EQ(t["n_iterations"], 5);
    for (const auto& [key, stats] : t["metrics"].items()) {
      EXPECT_EQ(stats["median"], zero["baseline"][key]) << test << key;
      EXPECT_EQ(stats["p5"], zero["baseline"][key]) << test << key;
      EXPECT_EQ(stats["p95"], zero["baseline"][key]) << test << key;
    }
  }
  EXPECT_EQ(zero["tests"]["session_blackout"]["params"].dump(),
            R"({"n_hours_blocked":0,"n_iterations":5})");
  EXPECT_EQ(zero["tests"]["skip_random"]["params"].dump(), R"({"n_iterations":5,"skip_pct":0.0})");

  // Blocking all 24 hours leaves no trade in any iteration. The blackout test then has nothing to
  // summarise and is unavailable, unlike the skip test below, which keeps its empty iterations.
  json all =
      suite({{"profit_net", ten_trades()}, {"blackout_hours", 24}, {"open_time_hour", hours}});
  EXPECT_EQ(all["tests"]["session_blackout"].dump(),
            R"({"available":false,"test":"random_session_blackout"})");
  json sparse = suite({{"profit_net", ten_trades()}, {"skip_pct", 0.999}, {"n_iterations", 50}});
  const json& net = sparse["tests"]["skip_random"]["metrics"]["net_profit"];
  EXPECT_EQ(net["median"].dump(), "0.0");  // most subsets are empty and count as zeros
  // The count stays at 50: iterations that kept no trade are still counted.
  EXPECT_EQ(sparse["tests"]["skip_random"]["n_iterations"], 50);
}

TEST(RobustnessCostTests, StatedCases) {
  json lots = json(std::vector<double>(10, 0.1));
  json r = suite({{"profit_net", ten_trades()}, {"lots", lots}});
  const json& slip = r["tests"]["slippage"];
  // One pip × 0.1 lots × the fallback of 10 per pip costs 1 per trade, so 10 over the ten trades.
  // A tolerance is used because 0.1 is not exact in binary.
  EXPECT_NEAR(slip["delta_net_profit"].get<double>(), -10.0, 1e-9);
  EXPECT_EQ(slip["params"].dump(), R"({"slippage_pips":1.0})");
  EXPECT_EQ(slip["test"], "slippage_added");
  EXPECT_EQ(slip["method_note"],
            "每点每手价值优先按品种从历史成交反推（profit_gross/(pips×lots) "
            "中位数）；反推不出的品种回退到每标准手每点 ~$10。");
  // Zero, negative and null pip values are all unusable and fall back to 10. Each trade then costs
  // 2 pips × 1 lot × 10 = 20, and 6 - 60 = -54.
  json pv = suite({{"profit_net", {1, 2, 3}},
                   {"lots", {1, 1, 1}},
                   {"pip_value_per_lot", {0, -2, nullptr}},
                   {"slippage_pips", 2}})["tests"]["slippage"];
  EXPECT_EQ(pv["result"]["net_profit"].dump(), "-54.0");
  // The column has one value for two trades: the first costs 5 and the second falls back to 10, so
  // 3 - 15 = -12.
  json pv2 = suite(
      {{"profit_net", {1, 2}}, {"lots", {1, 1}}, {"pip_value_per_lot", {5}}})["tests"]["slippage"];
  EXPECT_EQ(pv2["result"]["net_profit"].dump(), "-12.0");
  json none = suite(
      {{"profit_net", ten_trades()}, {"slippage_pips", 0}, {"lots", lots}})["tests"]["slippage"];
  EXPECT_EQ(none["result"], none["baseline"]);
  EXPECT_EQ(none["delta_net_profit"].dump(), "0.0");
  EXPECT_EQ(r["tests"]["spread_mult"].dump(), R"({"available":false,"message":"缺少 commission"})");
  json no_lots = suite({{"profit_net", ten_trades()}});
  EXPECT_EQ(no_lots["tests"]["slippage"].dump(), R"({"available":false,"message":"缺少 lots"})");

  // The signs alternate so that the signed sum is 0. A multiplier of 2 still costs 10 and a
  // multiplier of 0 gives 10 back, which shows that the size of each commission is charged,
  // whatever its sign.
  json comm = json{-1, 1, -1, 1, -1, 1, -1, 1, -1, 1};
  auto spread = [&](double mult) {
    return suite({{"profit_net", ten_trades()},
                  {"commission", comm},
                  {"spread_mult", mult}})["tests"]["spread_mult"];
  };
  EXPECT_EQ(spread(1)["result"], spread(1)["baseline"]);
  EXPECT_EQ(spread(2)["delta_net_profit"].dump(), "-10.0");
  EXPECT_EQ(spread(0)["delta_net_profit"].dump(), "10.0");
  EXPECT_EQ(spread(2)["params"].dump(), R"({"spread_multiplier":2.0})");
}

TEST(RobustnessOrderReversal, StatedCases) {
  // Wins alone have no drawdown in either direction, so the change is 0 and the text reports no
  // dependence on order.
  json wins = json(std::vector<int>(10, 3));
  json w = suite({{"profit_net", wins}})["tests"]["order_reversal"];
  EXPECT_EQ(w["delta_max_drawdown_pct"].dump(), "0.0");
  EXPECT_EQ(w["interpretation"], "顺序反转后 DD 接近，说明无显著时间依赖");
  EXPECT_FALSE(w.contains("params"));
  // Losing first then recovering: reversed, the losses come on a higher peak.
  json path = json{-300, -300, -300, 100, 100, 100, 200, 200, 200, 300};
  json rev = suite({{"profit_net", path}, {"initial_balance", 1000}})["tests"]["order_reversal"];
  EXPECT_GT(std::fabs(rev["delta_max_drawdown_pct"].get<double>()), 5);
  EXPECT_EQ(rev["interpretation"], "DD 显著变化说明策略对时间顺序敏感（可能存在路径依赖）");
  // A NaN drawdown on both sides gives a NaN delta, which reads as no change.
  json nan = json{1, nullptr, 2, 3, 4, 5, 6, 7, 8, 9};
  json n = suite({{"profit_net", nan}})["tests"]["order_reversal"];
  EXPECT_TRUE(n["delta_max_drawdown_pct"].is_null());
  EXPECT_EQ(n["interpretation"], "顺序反转后 DD 接近，说明无显著时间依赖");
}

// The resampling iterations run on the pool while the draws are made: one thread gives the same
// bytes.
TEST(RobustnessResampling, OneThreadAndThePoolGiveTheSameBytes) {
  json profits = json::array(), lots = json::array(), hours = json::array();
  // Formulas instead of random draws keep the input the same on each run. Profits run through wins
  // and losses, and because 13 and 24 share no factor, the opening hours pass through all 24.
  for (int i = 0; i < 3000; ++i) {
    profits.push_back(((i * 7919) % 613 - 290) * 0.25);
    lots.push_back(0.01 * (1 + i % 9));
    hours.push_back((i * 13) % 24);
  }
  const json params{{"profit_net", profits},
                    {"lots", lots},
                    {"open_time_hour", hours},
                    {"n_iterations", 40},
                    {"skip_pct", 0.35}};
  const std::string pooled = suite(params).dump();
  std::string single;
  {
    // The inner block ends the one-thread limit as soon as the second run is done, which is why
    // `single` is declared outside it.
    tbb::global_control one(tbb::global_control::max_allowed_parallelism, 1);
    single = suite(params).dump();
  }
  EXPECT_EQ(pooled, single);
}

TEST(RobustnessTyped, SameBytesAsJson) {
  const std::vector<double> p{5, -3, 8, -2, 4, 6, -7, 3, 2, -1, 9, -4};
  // The pip column is shorter than the trades and holds a 0, so both roads must also agree on
  // which trades use the fallback value.
  const std::vector<double> lots(12, 0.2), comm(12, -0.5), pip{12, 0, 9};
  const std::vector<std::int64_t> hours{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
  robustness::SuiteRequest r;
  r.profit_net = p;
  r.lots = lots;
  r.commission = comm;
  r.pip_value_per_lot = pip;
  r.open_time_hour = hours;
  r.n_iterations = 40;
  r.blackout_hours = 6;
  r.pip_value_source = "derived";
  const json params{{"profit_net", p},         {"lots", lots},
                    {"commission", comm},      {"pip_value_per_lot", pip},
                    {"open_time_hour", hours}, {"n_iterations", 40},
                    {"blackout_hours", 6},     {"pip_value_source", "derived"}};
  EXPECT_EQ(robustness::run_suite(r).value().dump(), suite(params).dump());
  r.n_iterations = 0;
  EXPECT_EQ(robustness::run_suite(r).error().message, "n_iterations 必须在 1 到 1000 之间");
  // Each broken field is mended before the next is broken, because only the first error found is
  // reported.
  r.n_iterations = 10;
  r.skip_pct = std::numeric_limits<double>::quiet_NaN();
  EXPECT_EQ(robustness::run_suite(r).error().message, "skip_pct 必须是有限数字");
  r.skip_pct = 0.1;
  // 10,000,001 trades × 10 iterations is just over 100 million. The typed road answers with the
  // work limit here, not with the million-entry message of the JSON road, and does so before it
  // compares the lengths of the columns left at 12.
  const std::vector<double> long_p(10000001, 1.0);
  r.profit_net = long_p;
  EXPECT_EQ(robustness::run_suite(r).error().message,
            "交易笔数 × n_iterations 过大；请缩小分析范围或降低迭代次数");
}

}  // namespace
}  // namespace kovra::compute
