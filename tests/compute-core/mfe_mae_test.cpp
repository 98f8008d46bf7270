// The excursion (MFE/MAE) methods: their input checks, caps and stated figures, and the members
// that must equal the single methods.
#include <gtest/gtest.h>

#include <cmath>

#include "call.hpp"

namespace kovra::compute {
namespace {

using nlohmann::json;
using testing::call_error;
using testing::call_ok;

// Sends JSON requests to the mfe_mae methods by name and compares the answers, often as dumped
// text, so that number format and rounding count too. call_error gives the message of a refused
// request, call_ok the result of an accepted one. Small helpers fill in the parameters a method
// needs, and the tests vary the lists of interest.
json filled(std::size_t n, double v) { return json(std::vector<double>(n, v)); }

// An empty list takes no part in the length check: with mfe_pips empty, two mae_pips and one
// sl_pips, the message blames sl_pips. Size matters as well, since 1e101 gets the same message as
// null. The last two cases pass a bad mfe_pips and still get the error of another list, because
// these methods do not read it.
TEST(MfeMaeInputs, ListErrorsAndLengths) {
  struct Case {
    const char* method;
    json params;
    const char* message;
  };
  const Case cases[] = {
      {"mfe_mae.full", {{"mfe_pips", nullptr}}, "mfe_pips 必须是数组"},
      {"mfe_mae.full", {{"mfe_pips", {true}}}, "mfe_pips[0] 必须是数字"},
      {"mfe_mae.full", {{"mfe_pips", {1, nullptr}}}, "mfe_pips[1] 必须是有限数字"},
      {"mfe_mae.full", {{"mfe_pips", {1e101}}}, "mfe_pips[0] 必须是有限数字"},
      {"mfe_mae.full",
       {{"mfe_pips", {1, 2, 3}}, {"pips", {1, 2, 3, 4}}},
       "pips 长度必须与其他交易数组一致"},
      {"mfe_mae.full",
       {{"mfe_pips", json::array()}, {"mae_pips", {1, 2}}, {"sl_pips", {1}}},
       "sl_pips 长度必须与其他交易数组一致"},
      {"mfe_mae.scatter", {{"mfe_pips", {1}}, {"pips", {1, 2}}}, "pips 长度必须与其他交易数组一致"},
      {"mfe_mae.stop_loss_diag", {{"mfe_pips", nullptr}, {"mae_pips", 3}}, "mae_pips 必须是数组"},
      {"mfe_mae.sl_simulation",
       {{"mfe_pips", 0}, {"mae_pips", {1}}, {"pips", {1, 2}}},
       "pips 长度必须与其他交易数组一致"},
  };
  for (const Case& c : cases) EXPECT_EQ(call_error(c.method, c.params), c.message) << c.params;

  // Only the lists of the method are read: mfe_pips may be anything for the MAE histogram.
  json mae_only = call_ok("mfe_mae.mae_histogram", {{"mfe_pips", nullptr}, {"mae_pips", {-3, 1}}});
  // The histogram works on magnitudes: -3 and 1 become 3 and 1, so the minimum is 1.
  EXPECT_EQ(mae_only["stats"]["min"].dump(), "1.0");
  EXPECT_EQ(mae_only["stats"]["max"].dump(), "3.0");
  // Text that reads as a number is accepted, and an empty pips does not clash with three mfe_pips.
  EXPECT_FALSE(
      call_ok("mfe_mae.full", {{"mfe_pips", {"12.5", 1, 2}}, {"pips", json::array()}}).is_null());
  // The dispatcher needs the key even where the handler does not read it.
  EXPECT_FALSE(dispatch_method("mfe_mae.mae_histogram", {{"mae_pips", {1}}}));
}

TEST(MfeMaeInputs, ItemCap) {
  EXPECT_FALSE(call_ok("mfe_mae.mfe_histogram", {{"mfe_pips", filled(1000000, 1)}}).is_null());
  EXPECT_EQ(call_error("mfe_mae.mfe_histogram", {{"mfe_pips", filled(1000001, 1)}}),
            "mfe_pips 最多允许 1000000 项");
}

TEST(MfeMaeFull, Availability) {
  EXPECT_EQ(call_ok("mfe_mae.full", {{"mfe_pips", json::array()}}).dump(),
            R"({"availability":{"available":false,"coverage":0,"has_mae":false,"has_mfe":false,)"
            R"("message":"MT4 报告默认无 MFE/MAE，需 broker 提供逐 tick 数据或后期回放估算"}})");
  // One list is enough for available to be true and coverage 100. Parts that lack their input
  // still appear, each in its empty or unavailable form.
  json r = call_ok("mfe_mae.full", {{"mfe_pips", json::array()}, {"mae_pips", {2, -4, 6}}});
  EXPECT_EQ(
      r["availability"].dump(),
      R"({"available":true,"coverage":100,"has_mae":true,"has_mfe":false,"message":"数据可用"})");
  EXPECT_EQ(r["mfe_histogram"].dump(), R"({"counts":[],"edges":[],"stats":{}})");
  EXPECT_EQ(r["mae_histogram"]["stats"]["count"], 3);
  EXPECT_EQ(r["stop_loss_diag"].dump(), R"({"available":false,"message":"缺少 MAE 或 SL 数据"})");
  EXPECT_EQ(r["take_profit_diag"].dump(), R"({"available":false,"message":"缺少 MFE"})");
  EXPECT_EQ(r["scatter"].dump(), R"({"points":[]})");
}

TEST(MfeMaeFull, MembersEqualSingleMethods) {
  const json p{{"mfe_pips", {12, 30, 5, 0}},
               {"mae_pips", {-8, 3, 11, 9.5}},
               {"pips", {10, -3, 4, -9}},
               {"sl_pips", {10, 10, -10, 10}}};
  json full = call_ok("mfe_mae.full", p);
  EXPECT_EQ(full["mfe_histogram"].dump(), call_ok("mfe_mae.mfe_histogram", p).dump());
  EXPECT_EQ(full["mae_histogram"].dump(), call_ok("mfe_mae.mae_histogram", p).dump());
  EXPECT_EQ(full["stop_loss_diag"].dump(), call_ok("mfe_mae.stop_loss_diag", p).dump());
  EXPECT_EQ(full["take_profit_diag"].dump(), call_ok("mfe_mae.take_profit_diag", p).dump());
  EXPECT_EQ(full["scatter"].dump(), call_ok("mfe_mae.scatter", p).dump());
  // Five members plus availability; a new member needs its own comparison above.
  EXPECT_EQ(full.size(), 6U);
}

json histogram(const json& values) {
  return call_ok("mfe_mae.mfe_histogram", {{"mfe_pips", values}});
}

// A single value, or a range as small as 1e-13, gets one bin of width 1 starting at the value. The
// four values get ten bins of width 0.3: 2 falls in 1.9..2.2, 3 in 2.8..3.1, and the maximum 4 in
// the last bin, which includes its upper edge. Quartiles interpolate: position 0.75 between 1 and
// 2 gives 1.75. The deviation divides by n - 1: sqrt(5 / 3) = 1.291.
TEST(ExcursionHistogram, StatedCases) {
  EXPECT_EQ(histogram({7.5}).dump(),
            R"({"counts":[1],"edges":[7.5,8.5],"stats":{"count":1,"max":7.5,"mean":7.5,)"
            R"("median":7.5,"min":7.5,"p25":7.5,"p75":7.5,"std":0.0}})");
  json four = histogram({4, 1, 3, 2});
  EXPECT_EQ(four["counts"].dump(), "[1,0,0,1,0,0,1,0,0,1]");
  EXPECT_EQ(four["edges"].dump(), "[1.0,1.3,1.6,1.9,2.2,2.5,2.8,3.1,3.4,3.7,4.0]");
  EXPECT_EQ(four["stats"].dump(),
            R"({"count":4,"max":4.0,"mean":2.5,"median":2.5,"min":1.0,"p25":1.75,"p75":3.25,)"
            R"("std":1.291})");
  EXPECT_EQ(histogram({5, 5 + 1e-13})["edges"].dump(), "[5.0,6.0]");
  EXPECT_EQ(histogram({5, 5 + 1e-13})["counts"].dump(), "[2]");
}

TEST(ExcursionHistogram, BinCountAndRounding) {
  auto ramp = [](std::size_t n) {
    json v = json::array();
    for (std::size_t i = 0; i < n; ++i) v.push_back(static_cast<double>(i));
    return v;
  };
  // The bin count is the square root of n, cut to a whole number and held within 10..50: 10000
  // gives 100 and so 50, 200 gives 14.1 and so 14, 120 gives 10.95 and so 10.
  EXPECT_EQ(histogram(ramp(10000))["counts"].size(), 50U);
  EXPECT_EQ(histogram(ramp(200))["counts"].size(), 14U);
  EXPECT_EQ(histogram(ramp(120))["counts"].size(), 10U);
  // Halves of x * 10^4 go away from zero.
  EXPECT_EQ(histogram({0.00025, 0.00025})["stats"]["mean"].dump(), "0.0003");
  EXPECT_EQ(call_ok("mfe_mae.take_profit_diag",
                    {{"mfe_pips", {0.00025}}, {"pips", {0.00025}}})["avg_actual_winners"]
                .dump(),
            "0.0003");
  // Away from zero holds for negative values too: -2.5 goes to -3, where rounding up would give
  // -2.
  json neg = call_ok("mfe_mae.scatter", {{"mfe_pips", {-0.00025}}, {"pips", {1}}});
  EXPECT_EQ(neg["points"][0]["mfe"].dump(), "-0.0003");
}

// mfe_pips is null because the dispatcher demands the key, though this method does not read it.
json stop_diag(const json& mae, const json& sl) {
  return call_ok("mfe_mae.stop_loss_diag",
                 {{"mfe_pips", nullptr}, {"mae_pips", mae}, {"sl_pips", sl}});
}

TEST(StopLossDiagnostics, NearAndOver) {
  // Near the stop are 9.5, 10 and 10.01 against 10; over it is 10.01 alone, since a trade exactly
  // at its distance does not pass it. The 50 has a stop of 0 and counts in neither group, yet it
  // stays in n, so the shares are 3 / 10 and 1 / 10.
  json r =
      stop_diag({9.5, -10, 10.01, 50, 1, 1, 1, 1, 1, 1}, {10, 10, -10, 0, 10, 10, 10, 10, 10, 0});
  EXPECT_EQ(r["n"], 10);
  EXPECT_EQ(r["near_sl_count"], 3);
  EXPECT_EQ(r["over_sl_count"], 1);
  EXPECT_EQ(r["near_sl_pct"].dump(), "30.0");
  EXPECT_EQ(r["over_sl_pct"].dump(), "10.0");
  EXPECT_EQ(r["diagnosis"], "止损偏紧");
  EXPECT_EQ(r["advice"], "止损分布健康");
}

TEST(StopLossDiagnostics, Thresholds) {
  auto with_over = [](std::size_t over, std::size_t n) {
    json mae = json::array(), sl = json::array();
    // Both lists grow in the same step, since unequal lengths would be refused. 20 against 10 is
    // over the stop.
    for (std::size_t i = 0; i < n; ++i) mae.push_back(i < over ? 20 : 1), sl.push_back(10);
    return stop_diag(mae, sl);
  };
  struct Case {
    std::size_t over, n;
    const char* diagnosis;
    const char* advice;
  };
  // The strongest label needs more than 30 percent, the middle one starts at 10: 3 of 10 stays in
  // the middle, 3001 of 10000 passes, 999 of 10000 falls below. The advice changes only at the
  // upper limit.
  const Case cases[] = {
      {3, 10, "止损偏紧", "止损分布健康"},
      {3001, 10000, "止损过紧", "建议放宽 SL：超过 30% 的交易触及或越过止损线"},
      {1, 10, "止损偏紧", "止损分布健康"},
      {999, 10000, "止损合理", "止损分布健康"},
  };
  for (const Case& c : cases) {
    json r = with_over(c.over, c.n);
    EXPECT_EQ(r["diagnosis"], c.diagnosis) << c.over;
    EXPECT_EQ(r["advice"], c.advice) << c.over;
  }
  EXPECT_EQ(with_over(3001, 10000)["over_sl_pct"].dump(), "30.01");
}

json take_profit(const json& mfe, const json& pips) {
  return call_ok("mfe_mae.take_profit_diag", {{"mfe_pips", mfe}, {"pips", pips}});
}

TEST(TakeProfitDiagnostics, CaptureAndMissed) {
  // Only the two trades with a profit count. Missed pips keep their sign: 0 - 5 = -5 and 20 - 5 =
  // 15 average to 5. Capture is averaged per trade, 25 percent for 5 / 20 and 100 for the trade
  // whose MFE is 0, hence 62.5.
  json r = take_profit({0, 20, 30}, {5, 5, -2});
  EXPECT_EQ(r.dump(), R"({"advice":"盈利捕获率良好","available":true,"avg_actual_winners":5.0,)"
                      R"("avg_mfe_winners":10.0,"avg_missed_pips":5.0,"capture_rate_pct":62.5,)"
                      R"("diagnosis":"止盈偏早","median_missed_pips":5.0,"n_winners":2})");
  EXPECT_EQ(take_profit({30}, {-2}).dump(), R"({"available":false,"message":"无盈利交易"})");
  EXPECT_EQ(take_profit(json::array(), {1}).dump(), R"({"available":false,"message":"缺少 MFE"})");
}

TEST(TakeProfitDiagnostics, Thresholds) {
  // One winner whose capture is pips / 100 * 100 = pips percent.
  struct Case {
    double capture;
    const char* diagnosis;
    const char* advice;
  };
  // The strongest label lies below 40, and 70 itself still counts as early. The advice changes at
  // a limit of its own, between 40 and 50. Its percentage loses the half, 12.5 becoming 12, unlike
  // the four-decimal figures.
  const Case cases[] = {
      {37.4, "止盈过早", "平均只捕获了 37% 的潜在利润，建议拉长止盈或加移动止损"},
      {40, "止盈偏早", "平均只捕获了 40% 的潜在利润，建议拉长止盈或加移动止损"},
      {50, "止盈偏早", "盈利捕获率良好"},
      {70, "止盈偏早", "盈利捕获率良好"},
      {70.5, "止盈合理", "盈利捕获率良好"},
      {12.5, "止盈过早", "平均只捕获了 12% 的潜在利润，建议拉长止盈或加移动止损"},
  };
  for (const Case& c : cases) {
    json r = take_profit({100}, {c.capture});
    EXPECT_EQ(r["diagnosis"], c.diagnosis) << c.capture;
    EXPECT_EQ(r["advice"], c.advice) << c.capture;
  }
}

TEST(ExcursionScatter, PointsAndCap) {
  // A trade closed at exactly 0 is on the loss side.
  EXPECT_EQ(call_ok("mfe_mae.scatter", {{"mfe_pips", {3.14159, 2}}, {"pips", {1, 0}}}).dump(),
            R"({"points":[{"actual":1.0,"mfe":3.1416,"side":"win"},)"
            R"({"actual":0.0,"mfe":2.0,"side":"loss"}]})");
  json r = call_ok("mfe_mae.scatter", {{"mfe_pips", filled(6000, 1)}, {"pips", filled(6000, 1)}});
  EXPECT_EQ(r["points"].size(), 5000U);
  EXPECT_EQ(call_ok("mfe_mae.scatter", {{"mfe_pips", json::array()}}).dump(), R"({"points":[]})");
}

// One trade that went 15 pips against the position and closed at +8. The keys of extra are added
// to the base or replace its own.
json replay(json extra) {
  json p{{"mfe_pips", nullptr}, {"mae_pips", {15}}, {"pips", {8}}};
  p.update(extra);
  return p;
}

TEST(StopLossReplay, Outcomes) {
  // At 10 the excursion of 15 passes the stop, so +8 becomes -10 and the delta is -10 - 8 = -18.
  // At 15 the trade is kept, as the stop must be passed and not just reached. The second 10 is
  // dropped, which leaves three results.
  json r = call_ok("mfe_mae.sl_simulation", replay({{"sl_pips_test", {10, 20, 15, 10}}}));
  EXPECT_EQ(
      r.dump(),
      R"({"available":true,"baseline_total_pips":8.0,"results":[)"
      R"({"delta":-18.0,"sl_pips":10.0,"stopped_count":1,"total_pips":-10.0,"win_count":0,"win_rate":0.0},)"
      R"({"delta":0.0,"sl_pips":20.0,"stopped_count":0,"total_pips":8.0,"win_count":1,"win_rate":100.0},)"
      R"({"delta":0.0,"sl_pips":15.0,"stopped_count":0,"total_pips":8.0,"win_count":1,"win_rate":100.0}]})");
  json defaults = call_ok("mfe_mae.sl_simulation", replay(json::object()));
  std::string tested;
  for (const json& e : defaults["results"]) tested += e["sl_pips"].dump() + ",";
  EXPECT_EQ(tested, "10.0,20.0,30.0,50.0,100.0,");
  EXPECT_EQ(call_ok("mfe_mae.sl_simulation", {{"mfe_pips", 1}}).dump(),
            R"({"available":false,"message":"缺少 MAE"})");
  // Repeats go, but the order of first appearance stays; the results are not sorted.
  json order = call_ok("mfe_mae.sl_simulation", replay({{"sl_pips_test", {20, 10, 20}}}));
  ASSERT_EQ(order["results"].size(), 2U);
  EXPECT_EQ(order["results"][0]["sl_pips"].dump(), "20.0");
}

TEST(StopLossReplay, DistanceErrors) {
  json many = json::array();
  for (int i = 1; i <= 201; ++i) many.push_back(i);
  struct Case {
    json value;
    const char* message;
  };
  // Inside the list a null is reported as out of range and text as not a number, while a null in
  // place of the list is a type error.
  const Case cases[] = {
      {nullptr, "sl_pips_test 必须是数组"},
      {5, "sl_pips_test 必须是数组"},
      {json::array(), "sl_pips_test 不能为空"},
      {many, "sl_pips_test 最多允许 200 项"},
      {{0}, "sl_pips_test[0] 必须在 0.01..1000000000"},
      {{10, nullptr}, "sl_pips_test[1] 必须在 0.01..1000000000"},
      {{10, "x"}, "sl_pips_test[1] 必须是数字"},
      {{1e9 + 1}, "sl_pips_test[0] 必须在 0.01..1000000000"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(call_error("mfe_mae.sl_simulation", replay({{"sl_pips_test", c.value}})), c.message)
        << c.value;
  }
}

// 21 distances times a million trades is refused, 20 times a million passes. The refusal comes
// even though pips is missing, so the product is checked before the method looks for something to
// replay.
TEST(StopLossReplay, WorkLimit) {
  json d21 = json::array(), d20 = json::array();
  for (int i = 1; i <= 21; ++i) d21.push_back(i);
  for (int i = 1; i <= 20; ++i) d20.push_back(i);
  const json trades = filled(1000000, 1);
  const char* too_big = "交易笔数 × SL 阈值数量过大；请缩小分析范围或减少阈值";
  EXPECT_EQ(call_error("mfe_mae.sl_simulation",
                       {{"mfe_pips", nullptr}, {"mae_pips", trades}, {"sl_pips_test", d21}}),
            too_big);
  // An empty pips list leaves nothing to replay, but the limit passes at 20 distances.
  EXPECT_EQ(call_ok("mfe_mae.sl_simulation",
                    {{"mfe_pips", nullptr}, {"mae_pips", trades}, {"sl_pips_test", d20}})
                .dump(),
            R"({"available":false,"message":"缺少 MAE"})");
}

}  // namespace
}  // namespace kovra::compute
