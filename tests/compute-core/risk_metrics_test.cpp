// The risk metrics on stated and repeated return patterns, with the day-based ratios.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "call.hpp"
#include "kovra/numeric.hpp"
#include "kovra/rng.hpp"
#include "risk/risk_groups.hpp"

namespace kovra::compute {
namespace {

using nlohmann::json;
using testing::call_error;
using testing::call_ok;

// Close times are int64 nanoseconds, so a day is 86,400,000,000,000. The LL suffixes keep the
// product in 64 bits.
constexpr std::int64_t kDay = 86400LL * 1000000000LL;

json risk(const json& params) { return call_ok("risk_metrics.compute", params); }

// Cycles through the pattern until n values are written, so a length that is not a multiple cuts
// the last cycle short: {1, -2, 3} with n = 4 gives 1, -2, 3, 1. The pattern must not be empty,
// because its size is the divisor.
json repeat(std::initializer_list<double> pattern, std::size_t n) {
  json out = json::array();
  std::vector<double> p(pattern);
  for (std::size_t i = 0; i < n; ++i) out.push_back(p[i % p.size()]);
  return out;
}

// Messages are matched in full, including the zero-based index of the bad element. A close time
// must be an integer or the text of one: 1.0 is refused although it is whole, and
// "9223372036854775808" is one past INT64_MAX. INT64_MIN fits the type but is kept as the NaT
// sentinel, so it has its own message. The value 1e101 is reported as not finite although a double
// can hold it.
TEST(RiskMetricsParams, Errors) {
  const json two{1, 2};
  struct Case {
    json params;
    const char* message;
  };
  const Case cases[] = {
      {{{"profit_net", 5}}, "profit_net 必须为数组"},
      {{{"profit_net", nullptr}}, "profit_net 必须为数组"},
      {{{"profit_net", {1, nullptr}}}, "profit_net[1] 必须是有限数字"},
      {{{"profit_net", {1, true}}}, "profit_net[1] 必须是数字"},
      {{{"profit_net", {1e101}}}, "profit_net[0] 必须是有限数字"},
      {{{"profit_net", two}, {"r_multiple", {1}}}, "r_multiple 长度必须与 profit_net 一致"},
      {{{"profit_net", two}, {"r_multiple", {1, "inf"}}}, "r_multiple[1] 必须是有限数字"},
      {{{"profit_net", {1}}, {"close_ns", {1.0}}}, "close_ns[0] 必须是 int64 整数"},
      {{{"profit_net", {1}}, {"close_ns", {"1e3"}}}, "close_ns[0] 必须是 int64 整数"},
      {{{"profit_net", {1}}, {"close_ns", {"+"}}}, "close_ns[0] 必须是 int64 整数"},
      {{{"profit_net", {1}}, {"close_ns", {"9223372036854775808"}}},
       "close_ns[0] 必须是 int64 整数"},
      {{{"profit_net", {1}}, {"close_ns", {json(18446744073709551615ULL)}}},
       "close_ns[0] 必须是 int64 整数"},
      {{{"profit_net", {1}}, {"close_ns", {json(INT64_MIN)}}}, "close_ns[0] 不能是 NaT 时间哨兵"},
      {{{"profit_net", {1}}, {"close_ns", {"-9223372036854775808"}}},
       "close_ns[0] 不能是 NaT 时间哨兵"},
      {{{"profit_net", two}, {"close_ns", {5, 4}}}, "close_ns 必须按时间非递减排序"},
      {{{"profit_net", two}, {"close_ns", {5}}}, "close_ns 长度必须与 profit_net 一致"},
      {{{"profit_net", two}, {"close_ns", "x"}}, "close_ns 必须为数组或 null"},
      {{{"profit_net", two}, {"daily_returns", nullptr}}, "daily_returns 必须为数组"},
      {{{"profit_net", two}, {"initial_balance", 0.5}},
       "initial_balance 必须在 1 到 1000000000000000 之间"},
      {{{"profit_net", two}, {"risk_free_rate", 100.5}}, "risk_free_rate 必须在 -100 到 100 之间"},
      {{{"profit_net", two}, {"elapsed_years", nullptr}}, "elapsed_years 必须是有限数字"},
      // The balance is read before the trades.
      {{{"profit_net", 5}, {"initial_balance", "x"}}, "initial_balance 必须是数字"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(call_error("risk_metrics.compute", c.params), c.message) << c.params;

  json many = json::array();
  for (int i = 0; i < 250001; ++i) many.push_back(1);
  EXPECT_EQ(call_error("risk_metrics.compute", {{"profit_net", many}}),
            "profit_net 最多允许 250000 项");
  // These times rise steadily, so ordering is not at fault. Their count also differs from the two
  // profits, which shows that the cap is checked before the length match.
  json ok_times = json::array();
  for (int i = 0; i < 250001; ++i) ok_times.push_back(i);
  EXPECT_EQ(call_error("risk_metrics.compute", {{"profit_net", two}, {"close_ns", ok_times}}),
            "close_ns 最多允许 250000 项");
}

// Inputs just inside the limits that Errors tests from outside: 1e100 passes where 1e101 fails,
// and a risk-free rate of 100 where 100.5 fails. Equal close times pass because the order need
// only be non-decreasing, and a null inside r_multiple is allowed although one inside profit_net
// is not.
TEST(RiskMetricsParams, Accepted) {
  EXPECT_FALSE(risk({{"profit_net", {1e100}}}).is_null());
  EXPECT_FALSE(risk({{"profit_net", {1, 2}}, {"r_multiple", nullptr}}).is_null());
  EXPECT_FALSE(risk({{"profit_net", {1, 2}}, {"r_multiple", {1, nullptr}}}).is_null());
  EXPECT_FALSE(risk({{"profit_net", {1, 2}}, {"close_ns", {"1000", 2000}}}).is_null());
  EXPECT_FALSE(risk({{"profit_net", {1, 2}}, {"close_ns", {5, 5}}}).is_null());
  EXPECT_FALSE(risk({{"profit_net", {1}}, {"risk_free_rate", 100}}).is_null());
}

// The dump lists keys in alphabetical order, and it separates integer 0 from 0.0, so this pins the
// number types as well as the values. Changing a zero in the recovery statistics to a double would
// fail here.
TEST(RiskMetrics, EmptyHistoryHasSevenGroups) {
  EXPECT_EQ(risk({{"profit_net", json::array()}}).dump(),
            R"({"k_ratio":{"k_ratio":0.0,"r_squared":0.0,"slope":0.0},)"
            R"("recovery":{"recoveries":[],"stats":{"count":0,"max":0,"mean":0,"median":0}},)"
            R"("sqn":{"method":"n/a","n":0,"rating":"n/a","sqn":0.0},)"
            R"("stagnation":{"current_stagnation_trades":0,"max_stagnation_trades":0,)"
            R"("stagnation_periods":[]},)"
            R"("time_under_water":{"total_tuw_days":0.0,"total_tuw_hours":0.0,"tuw_pct":0.0},)"
            R"("ulcer":{"pain_index":0.0,"ulcer_index":0.0,"ulcer_performance_index":0.0},)"
            R"("z_score":{"interpretation":"n/a","n":0,"z_score":0.0}})");
}

TEST(RiskMetrics, SingleTrade) {
  json r = risk({{"profit_net", {5}}, {"initial_balance", 100}});
  // One trade is enough for the full result: the seven groups of an empty history plus hurst,
  // gini, fractal_dimension, downside_capture and sterling_burke_ir.
  EXPECT_EQ(r.size(), 12U);
  EXPECT_EQ(r["sqn"].dump(), R"({"method":"n/a","n":1,"rating":"n/a","sqn":0.0})");
  EXPECT_EQ(r["downside_capture"].dump(),
            R"({"available":false,"capture_ratio":null,"downside_capture":null,)"
            R"("interpretation":null,"note":"样本不足，无法计算下行/上行捕获率。",)"
            R"("upside_capture":null})");
  EXPECT_EQ(r["sterling_burke_ir"]["sample_count"], 1);
}

// Nine trades and the starting balance make ten points on the curve. From there the note no longer
// blames the sample size but the absence of a benchmark.
TEST(RiskMetrics, DownsideCaptureNoteFromTenPoints) {
  json r = risk({{"profit_net", repeat({1}, 9)}});
  EXPECT_EQ(r["downside_capture"]["note"],
            "下行/上行捕获率需要真实基准价格序列；无基准时不计算(常数隐含基准会让下行捕获恒为 0% "
            "并误显『防御型』)。");
}

// Without complete R multiples, profits are divided by the average loss. In the first case that is
// 5, giving R values 2, -1, 4, -1, 3 with mean 1.4 and sample deviation 2.302, so sqn = sqrt(5) *
// 1.4 / 2.302 = 1.36. With no losses the divisor is 1, as in the second case, where one null
// multiple also sends the whole list back to "approx".
TEST(RiskSqn, StatedCases) {
  struct Case {
    json params;
    const char* sqn;
  };
  const Case cases[] = {
      {{{"profit_net", {10, -5, 20, -5, 15}}},
       R"({"avg_r":1.4,"method":"approx","n":5,"rating":"poor","sqn":1.3598002073001696,)"
       R"("std_r":2.302172886644268})"},
      {{{"profit_net", {1, 2}}, {"r_multiple", {1, nullptr}}},
       R"({"avg_r":1.5,"method":"approx","n":2,"rating":"world_class","sqn":3.0,)"
       R"("std_r":0.7071067811865476})"},
      {{{"profit_net", {3, 1}}, {"r_multiple", {1, 3}}},
       R"({"avg_r":2.0,"method":"r_multiple","n":2,"rating":"good","sqn":2.0,)"
       R"("std_r":1.4142135623730951})"},
      // No spread: sqn 0 and "poor".
      {{{"profit_net", {2, 2, 2}}},
       R"({"avg_r":2.0,"method":"approx","n":3,"rating":"poor","sqn":0.0,"std_r":0.0})"},
  };
  for (const Case& c : cases) EXPECT_EQ(risk(c.params)["sqn"].dump(), c.sqn) << c.params;
}

// Zero profits are dropped before runs are counted, so {1, 2, 0, 3} has n = 3. With 4 wins and 4
// losses, 2 * 4 * 4 / 8 + 1 = 5 runs are expected. Eight actual runs lie 2.29 deviations above
// that and two runs the same distance below, so the sign tells alternating from trending. A side
// without losses has no deviation to divide by and gives "n/a".
TEST(RiskZScore, StatedCases) {
  struct Case {
    json profits;
    const char* z;
  };
  const Case cases[] = {
      {{1, -1, 1, -1, 1, -1, 1, -1},
       R"({"interpretation":"alternating","losses":4,"n":8,"runs_actual":8,"runs_expected":5.0,)"
       R"("wins":4,"z_score":2.2912878474779204})"},
      {{1, 1, 1, 1, -1, -1, -1, -1},
       R"({"interpretation":"trending","losses":4,"n":8,"runs_actual":2,"runs_expected":5.0,)"
       R"("wins":4,"z_score":-2.2912878474779204})"},
      {{1, 2, 0, 3}, R"({"interpretation":"n/a","n":3,"z_score":0.0})"},
      {{1, 2, 3, 4, 0}, R"({"interpretation":"n/a","losses":0,"n":4,"wins":4,"z_score":0.0})"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(risk({{"profit_net", c.profits}})["z_score"].dump(), c.z) << c.profits;
  }
}

// A figure of 0.5 also stands for a series that was not measured, so the interpretation, not the
// number, tells the two apart. Nineteen varied trades already get "n/a".
TEST(RiskHurst, StatedCases) {
  EXPECT_EQ(risk({{"profit_net", repeat({1, -2, 3}, 19)}})["hurst"].dump(),
            R"({"hurst":0.5,"interpretation":"n/a","n":19})");
  EXPECT_EQ(risk({{"profit_net", repeat({-1, 0, 1}, 40)}})["hurst"].dump(),
            R"({"hurst":0.246,"interpretation":"mean_reverting","n":40})");
  // Constant blocks collect no ratio at all.
  EXPECT_EQ(risk({{"profit_net", repeat({3}, 30)}})["hurst"].dump(),
            R"({"hurst":0.5,"interpretation":"n/a","n":30})");
}

// Losses count by their size: {1, -2, 3, -4} is sorted as 1, 2, 3, 4, whose running sums 1, 3, 6,
// 10 add up to 20. With the total of 10 this gives (5 - 2 * 20 / 10) / 4 = 0.25. When the total is
// zero the division is skipped, and the result carries a different interpretation text from an
// even spread of nonzero profits.
TEST(RiskGini, StatedCases) {
  struct Case {
    json profits;
    const char* gini;
  };
  const Case cases[] = {
      {{0, 0, 10}, R"({"gini":0.6667,"interpretation":"高度集中","n":3})"},
      {{1, 1, 1, 1}, R"({"gini":0.0,"interpretation":"均匀分布","n":4})"},
      {{1, -2, 3, -4}, R"({"gini":0.25,"interpretation":"均匀分布","n":4})"},
      {{0, 0}, R"({"gini":0.0,"interpretation":"uniform","n":2})"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(risk({{"profit_net", c.profits}})["gini"].dump(), c.gini) << c.profits;
  }
}

// The balances are 100, 110, 90, 95, 125, 120, 115, 125. Their drops from the running peak are
// 18.18, 13.64, 4 and 8 percent, averaged over eight points because the start counts, which gives
// the pain index 5.477. The ulcer index is the root of the mean square, and the 25 percent total
// return divided by it gives 2.895. Stagnation indexes are positions on this curve, with the start
// at 0; the last trade merely equals the peak of 125, and that already ends the second period.
TEST(RiskBalanceCurve, StatedCurve) {
  json r = risk({{"profit_net", {10, -20, 5, 30, -5, -5, 10}}, {"initial_balance", 100}});
  EXPECT_EQ(r["ulcer"].dump(),
            R"({"pain_index":5.4772727272727275,"ulcer_index":8.635167381265944,)"
            R"("ulcer_performance_index":2.8951378585014664})");
  EXPECT_EQ(r["k_ratio"].dump(), R"({"k_ratio":0.7847876902084536,"r_squared":0.45090815784993155,)"
                                 R"("slope":0.0347826992275088})");
  EXPECT_EQ(r["stagnation"].dump(),
            R"({"current_stagnation_trades":0,"max_stagnation_trades":2,"stagnation_periods":)"
            R"([{"end_idx":3,"length":2,"start_idx":2},{"end_idx":6,"length":2,"start_idx":5}]})");
}

// The balances are 10, 9, 8, 10, 11, 8. The last drop is never regained, so its period is marked
// ongoing and its length is the current stagnation. On the rising curve the ulcer index is zero,
// and the performance index is then reported as 0.0 instead of a division by zero.
TEST(RiskBalanceCurve, OpenStagnationAndRisingCurve) {
  json r = risk({{"profit_net", {-1, -1, 2, 1, -3}}, {"initial_balance", 10}});
  EXPECT_EQ(r["stagnation"].dump(),
            R"({"current_stagnation_trades":1,"max_stagnation_trades":2,"stagnation_periods":)"
            R"([{"end_idx":2,"length":2,"start_idx":1},)"
            R"({"end_idx":5,"length":1,"ongoing":true,"start_idx":5}]})");
  json up = risk({{"profit_net", {1, 2, 3}}});
  EXPECT_EQ(up["ulcer"].dump(),
            R"({"pain_index":0.0,"ulcer_index":0.0,"ulcer_performance_index":0.0})");
  EXPECT_EQ(up["stagnation"]["stagnation_periods"].dump(), "[]");
}

TEST(RiskBalanceCurve, StagnationKeepsTenLongest) {
  json p = json::array();
  // Each run of len losses of 1 is followed by a gain of len + 1, which ends one above the old
  // peak, so the runs stay separate periods. The twelve lengths are cut to ten, longest first,
  // which drops lengths 1 and 2.
  for (int len = 1; len <= 12; ++len) {
    for (int i = 0; i < len; ++i) p.push_back(-1);
    p.push_back(len + 1);
  }
  json s = risk({{"profit_net", p}})["stagnation"];
  ASSERT_EQ(s["stagnation_periods"].size(), 10U);
  EXPECT_EQ(s["stagnation_periods"][0]["length"], 12);
  EXPECT_EQ(s["stagnation_periods"][9]["length"], 3);
  EXPECT_EQ(s["max_stagnation_trades"], 12);
}

TEST(RiskBalanceCurve, KRatioSkipsNonPositiveBalances) {
  // Balances 10, 0, -5, 5: only two are positive.
  EXPECT_EQ(risk({{"profit_net", {-10, -5, 10}}, {"initial_balance", 10}})["k_ratio"].dump(),
            R"({"k_ratio":0.0,"r_squared":0.0,"slope":0.0})");
  // Balances 10, 0, 20, 40: the fit uses 10, 20, 40 at positions 0, 1, 2 (an exact line).
  json k = risk({{"profit_net", {-10, 20, 20}}, {"initial_balance", 10}})["k_ratio"];
  // The line is fitted to the logarithm of the balance. It doubles at each position, so the slope
  // is ln 2.
  EXPECT_DOUBLE_EQ(k["slope"].get<double>(), std::log(2.0));
  EXPECT_NEAR(k["r_squared"].get<double>(), 1.0, 1e-12);
}

// The point count n includes the starting balance: eight trades make nine points, which is too
// few, and nine trades make ten, the first length measured here. A flat curve has no path length
// and is given dimension 1. In the last case every second point is equal, so the path at step 2
// has length zero and no logarithm, which gives null.
TEST(RiskFractalDimension, StatedCases) {
  EXPECT_EQ(risk({{"profit_net", repeat({0}, 12)}})["fractal_dimension"].dump(),
            R"({"fractal_dimension":1.0,"interpretation":"flat","n":13})");
  EXPECT_EQ(risk({{"profit_net", repeat({1, -3}, 8)}})["fractal_dimension"].dump(),
            R"({"fractal_dimension":1.0,"interpretation":"n/a","n":9})");
  json measured = risk({{"profit_net", repeat({1, -3, 4}, 9)}})["fractal_dimension"];
  EXPECT_EQ(measured["n"], 10);
  EXPECT_NE(measured["interpretation"], "n/a");
  // 100, 200, 100, ... (twelve points): zero length at step 2.
  EXPECT_EQ(
      risk({{"profit_net", repeat({100, -100}, 11)}, {"initial_balance", 100}})["fractal_dimension"]
          .dump(),
      R"({"fractal_dimension":null,"interpretation":"irregular","n":12})");
}

// Turns days into integer nanoseconds. The cast matters because close_ns refuses floating-point
// numbers, even whole ones.
json days(std::initializer_list<double> d) {
  json out = json::array();
  for (double x : d) out.push_back(static_cast<std::int64_t>(x * static_cast<double>(kDay)));
  return out;
}

// After the closes on days 1, 2, 4 and 5 the balance is below its peak, and the one-day gaps that
// follow them add up to 4 of 6 days. A recovery runs from the peak itself, not from the first
// loss: day 0 to 3 and day 3 to 6. Since both last 3 days, the histogram range is widened by half
// a day on each side so that the bins have a width.
TEST(RiskUnderWater, StatedCurve) {
  json r = risk({{"profit_net", {10, -20, 5, 30, -5, -5, 10}},
                 {"initial_balance", 100},
                 {"close_ns", days({0, 1, 2, 3, 4, 5, 6})}});
  EXPECT_EQ(r["time_under_water"].dump(),
            R"({"total_period_days":6.0,"total_tuw_days":4.0,"total_tuw_hours":96.0,)"
            R"("tuw_pct":66.66666666666666})");
  EXPECT_EQ(r["recovery"].dump(),
            R"({"histogram":{"counts":[0,0,2,0,0],"edges":[2.5,2.7,2.9,3.1,3.3,3.5]},)"
            R"("recoveries":[3.0,3.0],"stats":{"count":2,"max":3.0,"mean":3.0,"median":3.0,)"
            R"("min":3.0,"p25":3.0,"p75":3.0}})");
}

// There is no close time for the starting balance, so a drop on the first trade is timed from the
// first close: day 0 to day 3 gives 3.0. The second recovery runs from the peak on day 3 to day 5.
// Quartiles interpolate between 2 and 3, giving 2.25 and 2.75.
TEST(RiskUnderWater, FirstTradeLoses) {
  json t = days({0, 1, 3, 3, 5});
  // Moves the fourth close to one hour after the third. That hour starts at a peak, so it is the
  // one part of the 120 hours not under water, leaving 119.
  t[3] = t[3].get<std::int64_t>() + 3600LL * 1000000000LL;
  json r = risk({{"profit_net", {-10, 5, 10, -1, 2}}, {"initial_balance", 100}, {"close_ns", t}});
  EXPECT_EQ(r["time_under_water"]["total_tuw_hours"].dump(), "119.0");
  EXPECT_EQ(r["time_under_water"]["tuw_pct"].dump(), "99.16666666666667");
  const json& rec = r["recovery"];
  EXPECT_EQ(rec["recoveries"].dump(), "[3.0,2.0]");
  EXPECT_EQ(rec["histogram"].dump(), R"({"counts":[1,0,0,0,1],"edges":[2.0,2.2,2.4,2.6,2.8,3.0]})");
  EXPECT_EQ(rec["stats"]["mean"].dump(), "2.5");
  EXPECT_EQ(rec["stats"]["p25"].dump(), "2.25");
  EXPECT_EQ(rec["stats"]["p75"].dump(), "2.75");
}

// A single close spans no time, and the percentage is then 0.0 instead of a division by zero.
// Without close times, the result also lacks total_period_days, hence three keys.
TEST(RiskUnderWater, ShortAndMissingTimes) {
  json one = risk({{"profit_net", {5}}, {"close_ns", {0}}});
  EXPECT_EQ(
      one["time_under_water"].dump(),
      R"({"total_period_days":0.0,"total_tuw_days":0.0,"total_tuw_hours":0.0,"tuw_pct":0.0})");
  EXPECT_EQ(one["recovery"].dump(),
            R"({"recoveries":[],"stats":{"count":0,"max":0,"mean":0,"median":0}})");
  json none = risk({{"profit_net", {5, -3}}});
  EXPECT_EQ(none["time_under_water"].size(), 3U);
  EXPECT_EQ(none["recovery"]["stats"]["count"], 0);
  // Ends under water: counted as time under water, not as a recovery.
  json open = risk({{"profit_net", {5, -3, -1}}, {"close_ns", days({0, 1, 2})}});
  EXPECT_EQ(open["time_under_water"]["total_tuw_days"].dump(), "1.0");
  EXPECT_EQ(open["recovery"]["recoveries"].dump(), "[]");
}

TEST(RiskUnderWater, ExtremeCloseTimesDoNotOverflow) {
  // The full signed range apart from the NaT sentinel: the gap is exact before it becomes a double.
  json r = risk({{"profit_net", {-1, 2}}, {"close_ns", {json(INT64_MIN + 1), json(INT64_MAX)}}});
  // INT64_MAX - (INT64_MIN + 1) is 2^64 - 2, which does not fit int64. The comparison is exact, so
  // the order of the two divisions matters: another order may change the last bit.
  const double days = 18446744073709551614.0 / 1e9 / 86400.0;
  EXPECT_EQ(r["time_under_water"]["total_period_days"].get<double>(), days);
  EXPECT_EQ(r["recovery"]["recoveries"][0].get<double>(), days);
}

// The expected bin counts match the whole part of the square root of the number of recoveries,
// held between 5 and 20: 35 gives 5, 36 gives 6, and 500 would give 22 but stops at 20.
TEST(RiskUnderWater, HistogramBinsFollowRecoveryCount) {
  const std::pair<int, std::size_t> cases[] = {{1, 5}, {35, 5}, {36, 6}, {500, 20}};
  for (auto [recoveries, bins] : cases) {
    json p = json::array(), t = json::array();
    // The second term is zero, so each gain is exactly 1.0 and brings the balance back to its
    // peak. Each pair of trades is therefore one recovery.
    for (int i = 0; i < recoveries; ++i) p.push_back(-1), p.push_back(1 + (i % 7) * 0.0);
    // Gaps between closes grow by two nanoseconds per step, so the times rise and the durations
    // are not all identical.
    for (std::size_t i = 0; i < p.size(); ++i)
      t.push_back(static_cast<std::int64_t>(i) * (kDay + static_cast<std::int64_t>(i)));
    json rec = risk({{"profit_net", p}, {"close_ns", t}})["recovery"];
    EXPECT_EQ(rec["stats"]["count"], recoveries);
    EXPECT_EQ(rec["histogram"]["counts"].size(), bins) << recoveries;
  }
}

// The balance goes from 100 to 150 in one year, with drawdowns of 18.18, 8 and 6.90 percent. The
// excess return of 50 - 2 is divided by their mean, 11.03, for Sterling (4.3533) and by the root
// of their summed squares, 21.03, for Burke (2.2828). The mean daily return of 0.00625 over 252
// days is 157.5 percent, less the risk-free 2 gives 155.5.
TEST(RiskSterlingBurke, StatedCurve) {
  const json profits{10, -20, 5, 30, -5, -5, 10, 20, -10, 15};
  json r = risk({{"profit_net", profits},
                 {"initial_balance", 100},
                 {"elapsed_years", 1},
                 {"risk_free_rate", 0.02},
                 {"daily_returns", {0.01, -0.005, 0.02, 0}}})["sterling_burke_ir"];
  EXPECT_EQ(r["annualized_return"].dump(), "50.0");
  EXPECT_EQ(r["annualized_return_available"], true);
  EXPECT_EQ(r["drawdown_count"].dump(), "3");
  EXPECT_EQ(r["sterling"].dump(), "4.3533");
  EXPECT_EQ(r["burke"].dump(), "2.2828");
  EXPECT_EQ(r["active_return_annualized"].dump(), "155.5");
  EXPECT_EQ(r["information_ratio"].dump(), "8.8354");
  EXPECT_EQ(r["risk_free_rate_pct"].dump(), "2.0");
  EXPECT_EQ(r["sample_count"].dump(), "10");
  EXPECT_EQ(r["elapsed_years"].dump(), "1.0");
  EXPECT_FALSE(r.contains("unavailable_reason"));
  EXPECT_EQ(r.size(), 18U);

  // With neither elapsed_years nor close times there is no span to annualize over, so the drawdown
  // ratios are unavailable. The information ratio needs just the daily returns and stays
  // available.
  json no_span = risk({{"profit_net", profits},
                       {"initial_balance", 100},
                       {"daily_returns", {0.01, -0.005}}})["sterling_burke_ir"];
  EXPECT_EQ(no_span["annualized_return"].dump(), "null");
  EXPECT_EQ(no_span["sterling_available"], false);
  EXPECT_EQ(no_span["drawdown_count"].dump(), "0");
  EXPECT_EQ(no_span["unavailable_reason"], "calendar_span_or_positive_equity_unavailable");
  EXPECT_EQ(no_span["information_ratio_available"], true);
}

TEST(RiskSterlingBurke, FallbackCases) {
  // Eight trades are too few even with a span and daily returns, and this also withholds the
  // active return. The nineteenth key is unavailable_reason.
  json short_curve = risk({{"profit_net", repeat({1, -1}, 8)},
                           {"elapsed_years", 1},
                           {"daily_returns", {0.01, 0.02}}})["sterling_burke_ir"];
  EXPECT_EQ(short_curve["unavailable_reason"], "too_few_equity_observations");
  EXPECT_EQ(short_curve["active_return_annualized"].dump(), "null");
  EXPECT_EQ(short_curve.size(), 19U);

  // The balances run 100, 40, 50, -10, so the curve stops being positive and cannot be annualized
  // despite a valid span.
  json broke = risk({{"profit_net", repeat({-60, 10}, 10)},
                     {"initial_balance", 100},
                     {"elapsed_years", 2}})["sterling_burke_ir"];
  EXPECT_EQ(broke["drawdown_count"].dump(), "0");
  EXPECT_EQ(broke["unavailable_reason"], "calendar_span_or_positive_equity_unavailable");

  // A curve without drawdowns has an annualized return but nothing to divide it by, so the ratios
  // are null without an unavailable_reason. One daily return is too few for the active figures.
  json rising = risk({{"profit_net", repeat({1}, 12)},
                      {"elapsed_years", 0.5},
                      {"daily_returns", {0.01}}})["sterling_burke_ir"];
  EXPECT_EQ(rising["annualized_return_available"], true);
  EXPECT_EQ(rising["drawdown_count"].dump(), "0");
  EXPECT_EQ(rising["sterling"].dump(), "null");
  EXPECT_EQ(rising["burke_available"], false);
  EXPECT_EQ(rising["active_return_annualized"].dump(), "null");
  EXPECT_FALSE(rising.contains("unavailable_reason"));

  // Equal daily returns still give an active return, 0.01 * 252 = 252 percent, but their spread is
  // zero, so the information ratio is null.
  json flat_daily = risk({{"profit_net", repeat({1}, 12)},
                          {"daily_returns", {0.01, 0.01, 0.01}}})["sterling_burke_ir"];
  EXPECT_EQ(flat_daily["active_return_annualized"].dump(), "252.0");
  EXPECT_EQ(flat_daily["information_ratio"].dump(), "null");
}

}  // namespace
}  // namespace kovra::compute

namespace kovra::compute {
namespace {

// The Gini figure of a long list (sorted by bit patterns in the core) equals the one computed
// after an ordinary sort.
TEST(RiskGini, LongListsGiveTheFigureOfAPlainSort) {
  // The fixed seed makes the list the same on each run, so a failure can be repeated.
  Pcg64 g = seed_pcg64(5);
  for (std::size_t n : {5000U, 70001U}) {
    std::vector<double> p;
    for (std::size_t i = 0; i < n; ++i) {
      const double u = random_double(g);
      // Every ninth value is a zero of alternating sign, since 0.0 and -0.0 compare equal but
      // differ in their bits. Every seventh of the others is drawn from a far wider range, which
      // mixes magnitudes up to 500000 with ones up to 150.
      p.push_back(i % 9 == 0 ? (i % 2 == 0 ? 0.0 : -0.0) : (u - 0.5) * (i % 7 == 0 ? 1e6 : 300.0));
    }
    std::vector<double> a;
    for (double x : p) a.push_back(std::fabs(x));
    std::sort(a.begin(), a.end());
    // Adds in ascending order, keeping the running sum and the sum of those running sums. The
    // order affects the last bits of both.
    double running = 0.0, c_sum = 0.0;
    for (double v : a) {
      running += v;
      c_sum += running;
    }
    const double nf = static_cast<double>(n);
    const double expected =
        std::max(std::min(((nf + 1.0) - (c_sum / running) * 2.0) / nf, 1.0), 0.0);
    // Calls the group function directly, without the parameter reading. The expected figure goes
    // through the same rounding and JSON conversion, so the texts can be compared exactly.
    EXPECT_EQ(risk_gini(p)["gini"].dump(), json_f64(round4_away(expected)).dump()) << n;
  }
}

}  // namespace
}  // namespace kovra::compute
