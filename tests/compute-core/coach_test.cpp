// The coach methods: readers and limits, each analysis's figures and texts, the summary and the
// typed road.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "call.hpp"
#include "coach/coach_analyses.hpp"
#include "expect_at.hpp"
#include "kovra/coach_request.hpp"

namespace kovra::compute {
namespace {

using Json = nlohmann::json;
using testing::call_error;
using testing::call_ok;
using testing::kAbsent;

// One call that has to succeed. `at` pairs JSON pointers into the result with expected values, so
// a case checks just the members it lists; a method can gain a member without breaking the table.
// `kAbsent` is for a member that must not be there.
struct Expect {
  const char* name;
  const char* method;
  Json params;
  testing::Members at;
};

// Runs the table in order through the dispatcher. The ASSERT leaves this function, so when a
// method declines or errors the remaining cases of the table do not run, while the calling test
// goes on with its next statement.
void run_cases(const std::vector<Expect>& cases) {
  for (const Expect& c : cases) {
    // The trace adds the case name to every failure below, including those raised inside the
    // helpers, which know nothing of the table.
    SCOPED_TRACE(c.name);
    const Json out = call_ok(c.method, c.params);
    // `call_ok` returns a JSON null once it has recorded a failure. Stopping here keeps the
    // pointer checks from running on that null and burying the real cause.
    ASSERT_TRUE(out.is_object());
    testing::expect_at(out, c.at);
  }
}

// One call that has to fail. The whole message is compared, index and limits included, so the
// texts are part of what these tests fix.
struct Error {
  const char* name;
  const char* method;
  Json params;
  std::string message;
};

// `call_error` also checks the error code, and returns an empty string when the call declines or
// succeeds. A case that wrongly succeeds therefore shows up as a mismatch with its non-empty
// message. EXPECT lets the later cases run.
void run_errors(const std::vector<Error>& cases) {
  for (const Error& c : cases) EXPECT_EQ(call_error(c.method, c.params), c.message) << c.name;
}

// Trades with the given profits, each at one lot.
Json one_lot(std::vector<double> profits, Json extra = Json::object()) {
  // The parentheses matter: they ask for `profits.size()` copies of 1.0, where braces would make a
  // two-element list. With one lot per trade, profit per lot equals profit, so expected
  // percentiles can be read straight off the inputs.
  Json p{{"profit_net", profits}, {"lots", std::vector<double>(profits.size(), 1.0)}};
  // `update` overwrites on equal keys, so a caller can add parameters such as `n_points` or
  // replace the generated lots.
  p.update(extra);
  return p;
}

// Parentheses again, for `count` copies of `value` rather than a list of two numbers.
std::vector<double> repeat(double value, int count) { return std::vector<double>(count, value); }

// Integers rather than doubles, because `open_hour` refuses a float such as 6.0 even when it is
// whole.
std::vector<std::int64_t> hours_at(std::int64_t hour, int count) {
  return std::vector<std::int64_t>(count, hour);
}

// Concatenates the parts in the order given. Tests that pair two joined lists, such as profits and
// durations, rely on both using the same part lengths.
std::vector<double> joined(std::vector<std::vector<double>> parts) {
  std::vector<double> out;
  for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

// The order of the checks matters as much as the texts, since input with several faults reports a
// single one. The pairs here fix that the element count comes before element contents, and faults
// in `profit_net` before those in `lots`.
TEST(CoachReaders, ErrorsAndLimits) {
  // One element over the limit of 250000, and each element is a fault in itself. Getting the count
  // message shows that the size is checked before any element is read.
  const Json too_many(std::vector<std::nullptr_t>(250001, nullptr));
  // A null element is reported as not finite, while a boolean is reported as not a number. The
  // work limit is trades times points: 150001 x 200 = 30000200 is refused.
  run_errors({
      {"lots null",
       "coach.optimal_sl",
       {{"profit_net", {1}}, {"lots", nullptr}},
       "lots 必须是数组"},
      {"null element",
       "coach.optimal_sl",
       {{"profit_net", {nullptr}}},
       "profit_net[0] 必须是有限数字"},
      {"beyond 1e100",
       "coach.optimal_tp",
       {{"profit_net", {1e101}}},
       "profit_net[0] 必须是有限数字"},
      {"boolean element", "coach.sl_curve", {{"profit_net", {true}}}, "profit_net[0] 必须是数字"},
      {"count before elements",
       "coach.sl_curve",
       {{"profit_net", too_many}},
       "profit_net 最多允许 250000 项"},
      {"profit fault before lots fault",
       "coach.optimal_sl",
       {{"profit_net", {1, false}}, {"lots", {1, nullptr}}},
       "profit_net[1] 必须是数字"},
      {"lots length",
       "coach.optimal_tp",
       {{"profit_net", {1, 2}}, {"lots", {1}}},
       "lots 长度必须与 profit_net 一致"},
      {"points as float",
       "coach.sl_curve",
       {{"profit_net", {1}}, {"n_points", 30.0}},
       "n_points 必须是整数"},
      {"points as text",
       "coach.sl_curve",
       {{"profit_net", {1}}, {"n_points", "30"}},
       "n_points 必须是整数"},
      {"points below range",
       "coach.sl_curve",
       {{"profit_net", {1}}, {"n_points", 4}},
       "n_points 必须在 5..200"},
      {"one bucket",
       "coach.optimal_holding",
       {{"profit_net", {1}}, {"n_buckets", 1}},
       "n_buckets 必须在 2..50"},
      {"51 buckets",
       "coach.optimal_holding",
       {{"profit_net", {1}}, {"n_buckets", 51}},
       "n_buckets 必须在 2..50"},
      {"duration length",
       "coach.optimal_holding",
       {{"profit_net", {1}}, {"duration_sec", Json::array()}},
       "duration_sec 长度必须与 profit_net 一致"},
      {"work limit",
       "coach.sl_curve",
       {{"profit_net", repeat(1.0, 150001)}, {"n_points", 200}},
       "交易笔数 × n_points 数量过大；请缩小分析范围或减少参数数量"},
  });
  // The accepted side of the same limits. 150000 x 200 = 30000000 passes and then ends in
  // `missing_lots`, so the work limit is tested before the lots are missed. Numeric text is read
  // as a number: "2.5" and 1 add up to 3.5. An absent list is a reason in a normal result, whereas
  // a null list is an error.
  run_cases({
      {"work limit at its edge",
       "coach.sl_curve",
       {{"profit_net", repeat(1.0, 150000)}, {"n_points", 200}},
       {{"/reason", "missing_lots"}}},
      {"numeric text",
       "coach.session_blacklist",
       {{"profit_net", {"2.5", 1}}, {"open_hour", {1, 2}}},
       {{"/original_total_pnl", 3.5}}},
      {"lots absent", "coach.optimal_sl", {{"profit_net", {1}}}, {{"/reason", "missing_lots"}}},
  });
}

// The small rules the analyses share. Their exact results show up in the figures and texts of the
// later tests, so a change of rounding or of a threshold here moves expectations throughout.
TEST(CoachRules, SharedNumerics) {
  // The rank is q/100 x (n - 1), interpolated between neighbours: 0.75 x 3 = 2.25, so a quarter of
  // the way from 3 to 4 gives 3.25. An empty list gives 0 and a single value is returned for any
  // rank.
  EXPECT_EQ(coach::percentile_sorted(std::vector<double>{1, 2, 3, 4}, 75), 3.25);
  EXPECT_EQ(coach::percentile_sorted(std::vector<double>{}, 75), 0.0);
  EXPECT_EQ(coach::percentile_sorted(std::vector<double>{7}, 10), 7.0);
  EXPECT_EQ(coach::linspace(0, 100, 7),
            (std::vector<double>{0, 16.666666666666668, 33.333333333333336, 50, 66.66666666666667,
                                 83.33333333333334, 100}));
  // With one point there is no step to divide by, and the start is returned.
  EXPECT_EQ(coach::linspace(3, 9, 1), std::vector<double>{3});
  // Halves round away from zero. Rounding them to even would give zero here.
  EXPECT_EQ(coach::r2(-0.005), -0.01);
  // A zero total yields 0 instead of a division by zero. A negative total counts by its size, 5 /
  // 20 = 25 %, so an improvement stays positive on a losing history.
  EXPECT_EQ(coach::pct_of_total(5, 0), 0.0);
  EXPECT_EQ(coach::pct_of_total(5, -20), 25.0);
  // The boundaries are inclusive from below: 50 is already medium and 200 already high.
  EXPECT_STREQ(coach::confidence_label(49), "low");
  EXPECT_STREQ(coach::confidence_label(50), "medium");
  EXPECT_STREQ(coach::confidence_label(199), "medium");
  EXPECT_STREQ(coach::confidence_label(200), "high");
  const struct {
    double seconds;
    const char* text;
  } durations[] = {{59.6, "60s"}, {3599, "60m"}, {5400, "1.5h"}, {129600, "1.5d"}, {30, "30s"}};
  // The unit is chosen from the raw seconds and the number is rounded afterwards. That is why 59.6
  // s reads "60s" and 3599 s reads "60m" instead of moving up to the next unit.
  for (const auto& d : durations) EXPECT_EQ(coach::format_duration(d.seconds), d.text);
}

// Comparing bits is stricter than comparing doubles: `==` holds 0.0 and -0.0 to be equal, and
// would hide a lost sign.
std::uint64_t bits(double x) { return std::bit_cast<std::uint64_t>(x); }

// Per-lot figures the stops read: repeats, a value far above the others and enough values to
// span several blocks of the replay.
std::vector<double> spread_values(std::size_t n) {
  // The modulus leaves at most 613 different values, so 10007 entries repeat each one about
  // sixteen times. Repeats are where selecting a rank and sorting could differ if ties were
  // mishandled.
  std::vector<double> out;
  for (std::size_t i = 0; i < n; ++i) out.push_back(static_cast<double>((i * 7919) % 613) * 0.37);
  // The huge value sits in the middle of the list, not at its end where it would already be in
  // sorted position. Short lists are left without it.
  if (n > 3) out[n / 2] = 1e300;
  return out;
}

// The ranks found by selection give percentile_sorted's figures of the sorted values, bit for bit.
TEST(CoachRules, SelectedPercentilesAreThoseOfTheSortedValues) {
  // 0 and 100 reach the first and last rank, where an interpolation that reads the next neighbour
  // could run off the end. With the one-element and empty series they cover the borders.
  const std::vector<double> qs = {0, 10, 25, 50, 75, 90, 98, 100};
  const std::vector<std::vector<double>> series = {
      {}, {7}, {3, 1}, {2, 2, 2, 2}, {5, 1, 4, 1, 5, 9, 2, 6}, spread_values(10007)};
  for (const auto& values : series) {
    SCOPED_TRACE(values.size());
    // Two separate copies, since the selection works inside the vector it is given and may reorder
    // it, while the reference needs its own sorted one.
    std::vector<double> sorted = values, selected = values;
    std::sort(sorted.begin(), sorted.end());
    const std::vector<double> found = coach::percentiles_in_place(selected, qs);
    // The size must match before the loop indexes `found`; for the empty series this also requires
    // one figure per requested percentile.
    ASSERT_EQ(found.size(), qs.size());
    for (std::size_t k = 0; k < qs.size(); ++k)
      EXPECT_EQ(bits(found[k]), bits(coach::percentile_sorted(sorted, qs[k]))) << qs[k];
  }
}

// The replay of every cap in one walk adds each cap's terms in trade order, as a walk per cap
// does: the same totals bit for bit, over volumes at and below the 1e-6 floor and across blocks.
TEST(CoachRules, CappedTotalsAreThoseOfOneWalkPerCap) {
  for (const std::size_t n :
       {std::size_t{0}, std::size_t{1}, std::size_t{2048}, std::size_t{5001}}) {
    SCOPED_TRACE(n);
    std::vector<double> profits, lots;
    for (std::size_t i = 0; i < n; ++i) {
      // Every third trade is a loss, with sizes up to 976 x 0.013 = 12.688. The first one is -1.0
      // x 0, a negative zero, which matters for the bit comparison below.
      profits.push_back((i % 3 == 0 ? -1.0 : 1.0) * static_cast<double>((i * 131) % 977) * 0.013);
      // Mixes volumes of exactly 0, volumes of 1e-9 that are positive but below the floor, and
      // ordinary ones up to 0.49 lots.
      lots.push_back(i % 17 == 0 ? 0.0 : (i % 29 == 0 ? 1e-9 : 0.01 * static_cast<double>(i % 50)));
    }
    // The ends are deliberate. A cap of 0 removes every loss. A cap of 1e9 cuts nothing: the
    // largest loss per lot is 12.688 / 1e-6, about 12.7 million.
    const std::vector<double> caps = {0.0, 0.5, 3.25, 1e9};
    const std::vector<double> totals = coach::PerLot(profits, lots).capped_totals(caps);
    ASSERT_EQ(totals.size(), caps.size());
    for (std::size_t k = 0; k < caps.size(); ++k) {
      // Negative zero is the true neutral start of a floating-point sum: adding -0.0 to it keeps
      // -0.0, while starting from 0.0 would give 0.0. For no trades, and for the single trade with
      // profit -0.0, the expected total is therefore -0.0, and the bit comparison notices the
      // difference.
      double sum = -0.0;
      for (std::size_t i = 0; i < n; ++i) {
        const double volume = std::max(lots[i], 1e-6);
        // The cap acts on the loss per lot, and the result is scaled back by the volume. For
        // example, a loss of 5 on 2 lots is 2.5 per lot; a cap of 1 makes it 1 per lot, so the
        // trade counts as -2. Wins pass unchanged apart from rounding in the division and
        // multiplication.
        sum += volume * std::max(profits[i] / volume, -caps[k]);
      }
      EXPECT_EQ(bits(totals[k]), bits(sum)) << caps[k];
    }
  }
}

// The advice rests on a replay: each loss per lot is cut at a percentile of the losses, and the
// new total is compared with the original. At least ten losers are needed, since nine give
// `too_few_losers`.
TEST(CoachOptimalSl, PercentilesReplayAndAdvice) {
  // Losses 1..10 per lot and one win of 30: total -25.
  const Json ladder = one_lot({-1, -2, -3, -4, -5, -6, -7, -8, -9, -10, 30});
  // Nine losses of 10 at one lot and a loss of 1 at zero volume, which becomes 1000000 per lot.
  // P90 has rank 8.1 and gives 10 + 0.1 x 999990 = 100009, while P75 stays at 10. Capping there
  // shrinks the last loss from 1 to 0.00001, an improvement that rounds to 1.00.
  Json with_zero_lot = one_lot(repeat(-10, 9));
  with_zero_lot["profit_net"].push_back(-1);
  with_zero_lot["lots"].push_back(0);
  // For the ladder, P75 has rank 0.75 x 9 = 6.75, hence 7.75. That cap saves 0.25 + 1.25 + 2.25 =
  // 3.75 on the losses of 8, 9 and 10, so -25 becomes -21.25, and 3.75 / 25 is 15 %. Equal losses
  // leave nothing above the cap, so each delta is 0. With a zero total the percentages are 0 but
  // the improvement in USD stands.
  run_cases({
      {"ladder of losses",
       "coach.optimal_sl",
       ladder,
       {{"/available", true},
        {"/n_losers", 10},
        {"/confidence", "low"},
        {"/loss_per_lot_p25", 3.25},
        {"/loss_per_lot_p50", 5.5},
        {"/loss_per_lot_p75", 7.75},
        {"/loss_per_lot_p90", 9.1},
        {"/recommended_sl_per_lot", 7.75},
        {"/original_total_pnl", -25.0},
        {"/expected_improvement_usd", 3.75},
        {"/expected_improvement_pct", 15.0},
        {"/advice",
         "建议止损距离设为 7.75 USD/手 (亏损 P75 分位). 预计相比无 SL/松 SL 改善 +3.75 USD "
         "(+15.0%)."},
        {"/simulations/0",
         {{"label", "P50 (中位数)"},
          {"cap_per_lot", 5.5},
          {"new_total_pnl", -12.5},
          {"delta", 12.5},
          {"delta_pct", 50.0}}},
        {"/simulations/1",
         {{"label", "P75 (建议)"},
          {"cap_per_lot", 7.75},
          {"new_total_pnl", -21.25},
          {"delta", 3.75},
          {"delta_pct", 15.0}}},
        {"/simulations/2",
         {{"label", "P90 (宽松)"},
          {"cap_per_lot", 9.1},
          {"new_total_pnl", -24.1},
          {"delta", 0.9},
          {"delta_pct", 3.6}}}}},
      {"nine losers", "coach.optimal_sl", one_lot(repeat(-5, 9)), {{"/reason", "too_few_losers"}}},
      {"fifty losers", "coach.optimal_sl", one_lot(repeat(-5, 50)), {{"/confidence", "medium"}}},
      {"two hundred losers",
       "coach.optimal_sl",
       one_lot(repeat(-5, 200)),
       {{"/confidence", "high"}}},
      {"no trades", "coach.optimal_sl", {{"profit_net", Json::array()}}, {{"/reason", "no_data"}}},
      {"equal losses per lot",
       "coach.optimal_sl",
       one_lot(joined({repeat(-4, 12), {50}})),
       {{"/loss_per_lot_p25", 4.0},
        {"/loss_per_lot_p90", 4.0},
        {"/expected_improvement_usd", 0.0},
        {"/simulations/0/delta", 0.0},
        {"/simulations/2/delta", 0.0}}},
      {"zero total",
       "coach.optimal_sl",
       one_lot({-1, -2, -3, -4, -5, -6, -7, -8, -9, -10, 55}),
       {{"/original_total_pnl", 0.0},
        {"/expected_improvement_pct", 0.0},
        {"/simulations/0/delta_pct", 0.0},
        {"/expected_improvement_usd", 3.75}}},
      // A zero volume counts as 1e-6 lot: a million per lot, and cut at cap x 1e-6 in the replay.
      {"zero lots",
       "coach.optimal_sl",
       with_zero_lot,
       {{"/loss_per_lot_p90", 100009.0},
        {"/loss_per_lot_p75", 10.0},
        {"/expected_improvement_usd", 1.0}}},
  });
}

// The early signal needs both enough winners and a narrow spread: thirty equal wins raise it,
// twenty-nine do not, and a ratio of exactly 1.5 does not either. Fewer than ten winners give only
// a reason.
TEST(CoachOptimalTp, EarlyProfitTaking) {
  const Json bunched = one_lot(repeat(20, 30));
  // Sixteen wins of 10 and fourteen of 15: P50 10, P75 15, a ratio of exactly 1.5.
  const Json at_edge = one_lot(joined({repeat(10, 16), repeat(15, 14), {-3, 0}}));
  // Ten wins of 1, one of them at zero volume and so 1000000 per lot. P90 has rank 8.1: 1 + 0.1 x
  // 999999 = 100000.9.
  Json zero_lot = one_lot(repeat(1, 10));
  zero_lot["lots"][0] = 0;
  // In the edge case the loss and the zero profit are not winners, which leaves thirty. P50 has
  // rank 14.5 and falls between two tens; P75 has rank 21.75 and falls between two fifteens. The
  // average is (160 + 210) / 30 = 12.33. In the wide case P50 lies between 1 and 10 at 5.5, so the
  // ratio is 10 / 5.5 = 1.82.
  run_cases({
      {"thirty equal wins",
       "coach.optimal_tp",
       bunched,
       {{"/n_winners", 30},
        {"/spread_ratio_p75_p50", 1.0},
        {"/early_tp_signal", true},
        {"/recommended_tp_per_lot", 20.0},
        {"/verdict", "存在过早止盈倾向"},
        {"/winner_avg_per_lot", 20.0},
        {"/confidence", "low"},
        {"/advice",
         "盈利单 P75/P50 = 1.00 偏低, 暗示大量单子在相同位置被止盈. 考虑放宽 TP 至 P75 (20.00) 或 "
         "P90 (20.00) USD/手."}}},
      {"twenty-nine equal wins",
       "coach.optimal_tp",
       one_lot(repeat(20, 29)),
       {{"/early_tp_signal", false}, {"/verdict", "盈利分布合理"}}},
      {"nine wins", "coach.optimal_tp", one_lot(repeat(20, 9)), {{"/reason", "too_few_winners"}}},
      {"ratio exactly 1.5",
       "coach.optimal_tp",
       at_edge,
       {{"/n_winners", 30},
        {"/winner_p50", 10.0},
        {"/winner_p75", 15.0},
        {"/winner_p25", 10.0},
        {"/winner_p90", 15.0},
        {"/spread_ratio_p75_p50", 1.5},
        {"/early_tp_signal", false},
        {"/recommended_tp_per_lot", 10.0},
        {"/winner_avg_per_lot", 12.33},
        {"/advice", "盈利单 P75/P50 = 1.50, 分布范围合理, 当前 TP 设置无明显改进空间."}}},
      {"zero lots", "coach.optimal_tp", zero_lot, {{"/winner_p90", 100000.9}}},
      {"two hundred wide wins",
       "coach.optimal_tp",
       one_lot(joined({repeat(1, 100), repeat(10, 100)})),
       {{"/confidence", "high"}, {"/verdict", "盈利分布合理"}, {"/spread_ratio_p75_p50", 1.82}}},
      {"lots absent", "coach.optimal_tp", {{"profit_net", {1}}}, {{"/reason", "missing_lots"}}},
  });
}

// Ten trades at each of 100 s, 1000 s and 10000 s, each group with its own profit.
Json holding(double a, double b, double c) {
  // The bucket edges are evenly spaced in the logarithm. From 100 to 10000 in three steps each
  // edge is the last one times 4.6416, giving 100, 464.16, 2154.43 and 10000. Each group of ten
  // lands in its own bucket, and the longest time belongs to the last bucket, although it equals
  // its upper edge.
  Json p{{"profit_net", joined({repeat(a, 10), repeat(b, 10), repeat(c, 10)})},
         {"duration_sec", joined({repeat(100, 10), repeat(1000, 10), repeat(10000, 10)})},
         {"n_buckets", 3}};
  return p;
}

// Covers how the best, worst and cliff buckets are picked and how the advice changes with them.
// The analysis needs thirty trades with a positive duration.
TEST(CoachOptimalHolding, BucketsBestWorstAndCliff) {
  Json with_zero = holding(1, 1, 1);
  // Takes one of the thirty trades out of the count, and 29 are too few.
  with_zero["duration_sec"][0] = 0;
  Json flat{{"profit_net", repeat(1, 40)}, {"duration_sec", repeat(600, 40)}};
  Json short_ones{{"profit_net", repeat(1, 40)}, {"duration_sec", repeat(0.5, 40)}};
  // The label uses the rounded durations, not the edges themselves: 100 s is 1.67 minutes and
  // reads "2m", 464.16 s is 7.7 minutes and reads "8m".
  const Json first_bucket{
      {"label", "2m-8m"},  {"duration_low_sec", 100.0}, {"duration_high_sec", 464.16},
      {"count", 10},       {"win_rate", 100.0},         {"avg_pnl", 3.0},
      {"total_pnl", 30.0}, {"expectancy", 3.0}};
  // Of two equal best buckets the later wins. The cliff is a losing bucket after the best one, and
  // its lower edge becomes the recommended maximum. With -1, -2, -0.5 the best bucket is the last,
  // so there is no cliff and the advice names the worst range; with -0.5, -2, -1 the second bucket
  // is the cliff even though the best one loses too.
  run_cases({
      {"a tie for best and a cliff",
       "coach.optimal_holding",
       holding(3, 3, -1),
       {{"/buckets/0", first_bucket},
        {"/buckets/1/label", "8m-36m"},
        {"/buckets/2/duration_low_sec", 2154.43},
        {"/buckets/2/duration_high_sec", 10000.0},
        {"/best_bucket/label", "8m-36m"},
        {"/cliff_bucket/label", "36m-2.8h"},
        {"/worst_bucket/label", "36m-2.8h"},
        {"/recommended_max_holding_sec", 2154.43},
        {"/confidence", "low"},
        {"/advice",
         "最佳持仓时长区间: 8m-36m (期望 +3.00 USD). 超过 36m 后期望转负, 建议设置硬性时间止损."}}},
      {"all negative",
       "coach.optimal_holding",
       holding(-1, -2, -0.5),
       {{"/best_bucket/expectancy", -0.5},
        {"/cliff_bucket", nullptr},
        {"/worst_bucket/expectancy", -2.0},
        {"/advice",
         "⚠ 全部时长区间期望均为负, 当前策略本身可能已失效, 不建议依赖时间止损. 8m-36m "
         "区间期望最差 "
         "(-2.00 USD)."}}},
      {"all negative, best first",
       "coach.optimal_holding",
       holding(-0.5, -2, -1),
       {{"/cliff_bucket/expectancy", -2.0},
        {"/worst_bucket/expectancy", -2.0},
        {"/advice",
         "⚠ 全部时长区间期望均为负, 当前策略本身可能已失效, 不建议依赖时间止损. 超过 8m "
         "后期望转负, 建议设置硬性时间止损."}}},
      {"no cliff",
       "coach.optimal_holding",
       holding(1, 2, 3),
       {{"/cliff_bucket", nullptr},
        {"/recommended_max_holding_sec", nullptr},
        {"/best_bucket/expectancy", 3.0},
        {"/worst_bucket/expectancy", 1.0},
        {"/advice", "最佳持仓时长区间: 36m-2.8h (期望 +3.00 USD)."}}},
      {"zero durations do not count",
       "coach.optimal_holding",
       with_zero,
       {{"/reason", "too_few_trades"}}},
      {"durations absent",
       "coach.optimal_holding",
       {{"profit_net", repeat(1, 40)}},
       {{"/reason", "too_few_trades"}}},
      {"all equal", "coach.optimal_holding", flat, {{"/reason", "insufficient_variance"}}},
      {"all below one second",
       "coach.optimal_holding",
       short_ones,
       {{"/reason", "insufficient_variance"}}},
  });
  // A trade on an inner edge counts once, in the bucket above it: the counts add up to the
  // trades. Tiny buckets are not eligible.
  Json edges{{"profit_net", joined({repeat(1, 15), {-4}, repeat(1, 15)})},
             {"duration_sec", joined({repeat(100, 15), {1000}, repeat(10000, 15)})},
             {"n_buckets", 2}};
  // Two buckets between 100 and 10000 meet at 1000, exactly the duration of the trade losing 4. It
  // goes to the upper bucket, which then holds 16 trades and 15 - 4 = 11, while the lower keeps 15
  // and 15.
  const Json out = call_ok("coach.optimal_holding", edges);
  ASSERT_EQ(out["buckets"].size(), 2u) << out.dump();
  EXPECT_EQ(out["buckets"][0]["count"], 15);
  EXPECT_EQ(out["buckets"][0]["total_pnl"], 15.0);
  EXPECT_EQ(out["buckets"][1]["count"], 16);
  EXPECT_EQ(out["buckets"][1]["total_pnl"], 11.0);
  // 85 trades over five holding times, many on the edges of six buckets: 85 in the buckets.
  std::vector<double> held;
  // Seventeen trades per holding time. Those of 60 s and 86400 s lie on the outermost edges, where
  // an edge computed slightly inside the range would drop them from the count.
  for (int i = 0; i < 85; ++i)
    held.push_back(std::vector<double>{60, 300, 900, 3600, 86400}[i % 5]);
  const Json six =
      call_ok("coach.optimal_holding",
              {{"profit_net", repeat(1, 85)}, {"duration_sec", held}, {"n_buckets", 6}});
  std::int64_t counted = 0;
  for (const Json& b : six["buckets"]) counted += b["count"].get<std::int64_t>();
  EXPECT_EQ(counted, 85) << six.dump();
  Json small{{"profit_net", repeat(1, 30)},
             {"duration_sec", joined({repeat(100, 26), {1000, 2000, 3000, 10000}})},
             {"n_buckets", 50}};
  // Most of the fifty buckets are empty and four hold a single trade. The 26 trades at 100 s still
  // have to be enough for a result.
  const Json out_small = call_ok("coach.optimal_holding", small);
  EXPECT_TRUE(out_small["available"].get<bool>()) << out_small.dump();
}

// The caps run evenly from P10 to P98 of the loss per lot, and each is replayed over the trades
// like a stop.
TEST(CoachSlCurve, CapsAndBestPoint) {
  const Json ladder = one_lot({-1, -2, -3, -4, -5, -6, -7, -8, -9, -10}, {{"n_points", 5}});
  const Json out = call_ok("coach.sl_curve", ladder);
  // P10 has rank 0.9, so 1.9; P98 has rank 8.82, so 9.82. Five points make four steps of 1.98,
  // which puts the second cap at 3.88.
  EXPECT_EQ(out["min_cap"], 1.9);
  EXPECT_EQ(out["max_cap"], 9.82);
  EXPECT_EQ(out["n_points"], 5);
  EXPECT_EQ(out["original_total_pnl"], -55.0);
  ASSERT_EQ(out["points"].size(), 5u);
  // A cap of 1.9 leaves the loss of 1 alone and cuts the other nine: 1 + 9 x 1.9 = 18.1. The gain
  // over -55 is 36.9, or 67.09 %.
  EXPECT_EQ(out["points"][0], (Json{{"cap_per_lot", 1.9},
                                    {"simulated_total_pnl", -18.1},
                                    {"delta_vs_original", 36.9},
                                    {"delta_pct", 67.09}}));
  EXPECT_EQ(out["points"][1]["cap_per_lot"], 3.88);
  EXPECT_EQ(out["best_cap_per_lot"], 1.9);
  EXPECT_EQ(out["best_delta"], 36.9);
  // Leading points with the same rounded total: the last of them is the best.
  const Json ties =
      call_ok("coach.sl_curve", one_lot(joined({repeat(-1, 9), {-1.001}}), {{"n_points", 5}}));
  // The caps reach only from 1 to 1.00082, so the totals run from -10 to -10.00082 and both ends
  // round to -10.00.
  EXPECT_EQ(ties["points"][0]["simulated_total_pnl"], ties["points"][4]["simulated_total_pnl"]);
  EXPECT_EQ(ties["best_delta"], ties["points"][4]["delta_vs_original"]);
  // Equal losses make P10 and P98 the same, which leaves no range of caps to draw. Without
  // `n_points` thirty points are used, so the last index is 29, and a zero total gives percentages
  // of 0 along the curve.
  run_cases({
      {"default points",
       "coach.sl_curve",
       one_lot({-1, -2, -3, -4, -5, -6, -7, -8, -9, -10}),
       {{"/n_points", 30}}},
      {"equal losses",
       "coach.sl_curve",
       one_lot(repeat(-3, 10)),
       {{"/reason", "insufficient_loss_variance"}}},
      {"nine losses",
       "coach.sl_curve",
       one_lot({-1, -2, -3, -4, -5, -6, -7, -8, -9}),
       {{"/reason", "too_few_losers"}}},
      {"zero total",
       "coach.sl_curve",
       one_lot({-1, -2, -3, -4, -5, -6, -7, -8, -9, -10, 55}),
       {{"/points/0/delta_pct", 0.0}, {"/points/29/delta_pct", 0.0}}},
      {"no trades", "coach.sl_curve", {{"profit_net", Json::array()}}, {{"/reason", "no_data"}}},
  });
}

// A symbol is listed when it loses on average and has at least `min_count` trades; the improvement
// is what the total gains when the listed symbols are taken out.
TEST(CoachSymbolBlacklist, LosingSymbols) {
  const Json mixed{{"profit_net", {-10, 5, -20, -10, 0, -20, -10, -20}},
                   {"symbol", {"A", "B", "C", "A", "B", "C", "A", "C"}},
                   {"min_count", 2}};
  // One more distinct name than allowed. The list without its last entry is the largest accepted
  // one, so both sides of the limit are tested with the same data.
  std::vector<std::string> many;
  for (int i = 0; i < 10001; ++i) many.push_back("S" + std::to_string(i));
  const std::vector<std::string> ten_thousand(many.begin(), many.end() - 1);
  std::string cjk;
  // Each of these characters takes three bytes in UTF-8, 384 in total. Accepting the text shows
  // that the limit of 128 counts characters, not bytes.
  for (int i = 0; i < 128; ++i) cjk += "汇";
  // In the mixed case A totals -30, B 5 and C -60. Removing A and C turns -85 into 5, an
  // improvement of 90, and the larger loss is listed first. X is not listed for its loss of 1000
  // because one trade is below the default minimum of 10. Equal totals stay in order of first
  // appearance, and names differing in case are separate symbols.
  run_cases({
      {"two losing symbols",
       "coach.symbol_blacklist",
       mixed,
       {{"/blacklist",
         {{{"symbol", "C"},
           {"count", 3},
           {"win_rate", 0.0},
           {"avg_pnl", -20.0},
           {"total_pnl", -60.0}},
          {{"symbol", "A"},
           {"count", 3},
           {"win_rate", 0.0},
           {"avg_pnl", -10.0},
           {"total_pnl", -30.0}}}},
        {"/n_blacklisted", 2},
        {"/original_total_pnl", -85.0},
        {"/improved_total_pnl", 5.0},
        {"/expected_improvement_usd", 90.0},
        {"/advice", "剔除 2 个长期负期望品种, 历史净利可改善 +90.00 USD."},
        {"/params", {{"min_count", 2}}},
        {"/confidence", "low"},
        {"/reason", kAbsent}}},
      {"too few trades however large the loss",
       "coach.symbol_blacklist",
       {{"profit_net", {-1000, 1}}, {"symbol", {"X", "Y"}}},
       {{"/blacklist", Json::array()},
        {"/n_blacklisted", 0},
        {"/expected_improvement_usd", 0.0},
        {"/improved_total_pnl", -999.0},
        {"/original_total_pnl", -999.0},
        {"/advice", "暂无长期负期望品种, 当前品种组合健康."},
        {"/params/min_count", 10}}},
      {"equal totals keep first appearance",
       "coach.symbol_blacklist",
       {{"profit_net", {-5, -5, -10}}, {"symbol", {"Y", "Y", "X"}}, {"min_count", 1}},
       {{"/blacklist/0/symbol", "Y"}, {"/blacklist/1/symbol", "X"}}},
      {"letter case counts",
       "coach.symbol_blacklist",
       {{"profit_net", {-5, -6}}, {"symbol", {"eurusd", "EURUSD"}}, {"min_count", 1}},
       {{"/n_blacklisted", 2}, {"/blacklist/0/symbol", "EURUSD"}}},
      {"symbol absent",
       "coach.symbol_blacklist",
       {{"profit_net", {1}}},
       {{"/available", false}, {"/reason", "no_data"}}},
      {"no trades",
       "coach.symbol_blacklist",
       {{"profit_net", Json::array()}},
       {{"/reason", "no_data"}}},
      {"128 characters",
       "coach.symbol_blacklist",
       {{"profit_net", {1}}, {"symbol", {cjk}}},
       {{"/available", true}}},
      {"10000 distinct",
       "coach.symbol_blacklist",
       {{"profit_net", repeat(1, 10000)}, {"symbol", ten_thousand}},
       {{"/confidence", "high"}}},
      {"fifty trades",
       "coach.symbol_blacklist",
       {{"profit_net", repeat(1, 50)}, {"symbol", std::vector<std::string>(50, "A")}},
       {{"/confidence", "medium"}}},
  });
  // Compared as a whole, unlike the table cases: an unavailable result holds these two members and
  // nothing else, not even the parameters.
  const Json unavailable = call_ok("coach.symbol_blacklist", {{"profit_net", {1}}});
  EXPECT_EQ(unavailable, (Json{{"available", false}, {"reason", "no_data"}}));
  // A length mismatch is an error even when there are no trades, so it is found before the
  // `no_data` answer. The minimum count is likewise checked when no symbols are given. An absent
  // list yields a reason, a null one an error.
  run_errors({
      {"symbols without trades",
       "coach.symbol_blacklist",
       {{"profit_net", Json::array()}, {"symbol", {"A"}}},
       "symbol 长度必须与 profit_net 一致"},
      {"129 characters",
       "coach.symbol_blacklist",
       {{"profit_net", {1}}, {"symbol", {cjk + "a"}}},
       "symbol[0] 最多允许 128 个字符"},
      {"10001 distinct",
       "coach.symbol_blacklist",
       {{"profit_net", repeat(1, 10001)}, {"symbol", many}},
       "symbol 最多允许 10000 个不同值"},
      {"not a string",
       "coach.symbol_blacklist",
       {{"profit_net", {1, 2}}, {"symbol", {"A", 3}}},
       "symbol[1] 必须是字符串"},
      {"null list",
       "coach.symbol_blacklist",
       {{"profit_net", {1}}, {"symbol", nullptr}},
       "symbol 必须是数组"},
      {"min count zero",
       "coach.symbol_blacklist",
       {{"profit_net", {1}}, {"min_count", 0}},
       "min_count 必须在 1..1000000"},
      {"min count float",
       "coach.symbol_blacklist",
       {{"profit_net", {1}}, {"min_count", 10.0}},
       "min_count 必须是整数"},
  });
}

// Hours are grouped in fours of six hours, and a session is judged like a symbol, by its average
// and a minimum number of trades.
TEST(CoachSessionBlacklist, LosingSessions) {
  // Hours 5, 6 and 23 fall in buckets 0, 1 and 3.
  const Json spread{
      {"profit_net", {-4, 2, -6, 3, -6}}, {"open_hour", {5, 6, 23, 12, 18}}, {"min_count", 1}};
  // Nineteen losses at hour 2, one short of the default minimum of 20, against twenty wins at hour
  // 13. The same data with `min_count` 19 must list the session at -190.
  Json nineteen{{"profit_net", joined({repeat(-10, 19), repeat(1, 20)})},
                {"open_hour", hours_at(2, 19)}};
  // Appends the winners' hours one by one to the existing JSON array, in the same order as the
  // joined profits.
  for (std::int64_t h : hours_at(13, 20)) nineteen["open_hour"].push_back(h);
  Json nineteen_counted = nineteen;
  nineteen_counted["min_count"] = 19;
  // In the filled case the totals by clock are -4, 2, 3 and -12. Dropping the two losing sessions
  // turns -11 into 5, an improvement of 16. `all_sessions` follows the code points of the names,
  // not the clock, while the blacklist starts with the largest loss. An average of exactly 0 is
  // not a losing one.
  run_cases({
      {"every bucket filled",
       "coach.session_blacklist",
       spread,
       {{"/all_sessions/0/session", "亚欧重叠 (UTC 06-12)"},
        {"/all_sessions/1/session", "凌晨 (UTC 00-06)"},
        {"/all_sessions/2/session", "欧美重叠 (UTC 12-18)"},
        {"/all_sessions/3",
         {{"session", "美盘 (UTC 18-24)"},
          {"count", 2},
          {"win_rate", 0.0},
          {"avg_pnl", -6.0},
          {"total_pnl", -12.0}}},
        {"/blacklist_sessions/0/session", "美盘 (UTC 18-24)"},
        {"/blacklist_sessions/1/session", "凌晨 (UTC 00-06)"},
        {"/original_total_pnl", -11.0},
        {"/improved_total_pnl", 5.0},
        {"/expected_improvement_usd", 16.0},
        {"/advice", "建议禁用 2 个负 EV 时段, 预计改善 +16.00 USD."},
        {"/n_blacklisted", kAbsent},
        {"/params", {{"min_count", 1}}}}},
      {"one bucket only",
       "coach.session_blacklist",
       {{"profit_net", {1, 2}}, {"open_hour", {7, 8}}},
       {{"/all_sessions",
         {{{"session", "亚欧重叠 (UTC 06-12)"},
           {"count", 2},
           {"win_rate", 100.0},
           {"avg_pnl", 1.5},
           {"total_pnl", 3.0}}}},
        {"/blacklist_sessions", Json::array()},
        {"/expected_improvement_usd", 0.0},
        {"/improved_total_pnl", 3.0},
        {"/advice", "全部时段表现合理, 无需禁用."},
        {"/params/min_count", 20}}},
      {"nineteen trades under the default",
       "coach.session_blacklist",
       nineteen,
       {{"/blacklist_sessions", Json::array()}}},
      {"nineteen trades counted",
       "coach.session_blacklist",
       nineteen_counted,
       {{"/blacklist_sessions/0/total_pnl", -190.0}}},
      {"an average of exactly 0",
       "coach.session_blacklist",
       {{"profit_net", {-5, 5}}, {"open_hour", {1, 2}}, {"min_count", 1}},
       {{"/blacklist_sessions", Json::array()}}},
      {"equal rounded totals keep clock order",
       "coach.session_blacklist",
       {{"profit_net", {-5.001, -5.002}}, {"open_hour", {20, 3}}, {"min_count", 1}},
       {{"/blacklist_sessions/0/session", "凌晨 (UTC 00-06)"},
        {"/blacklist_sessions/1/session", "美盘 (UTC 18-24)"}}},
      {"no trades",
       "coach.session_blacklist",
       {{"profit_net", Json::array()}},
       {{"/reason", "no_data"}}},
      {"hours absent",
       "coach.session_blacklist",
       {{"profit_net", {1}}},
       {{"/reason", "no_valid_open_time"}}},
  });
  // Hours must be integers from 0 to 23. Neither 24 nor -1 is wrapped round to a valid hour, and
  // 6.0 is refused for its type before its range could matter.
  run_errors({
      {"hour 24",
       "coach.session_blacklist",
       {{"profit_net", {1}}, {"open_hour", {24}}},
       "open_hour[0] 必须在 0..23"},
      {"hour -1",
       "coach.session_blacklist",
       {{"profit_net", {1}}, {"open_hour", {-1}}},
       "open_hour[0] 必须在 0..23"},
      {"hour 6.0",
       "coach.session_blacklist",
       {{"profit_net", {1}}, {"open_hour", {6.0}}},
       "open_hour[0] 必须是整数"},
      {"hours null",
       "coach.session_blacklist",
       {{"profit_net", {1}}, {"open_hour", nullptr}},
       "open_hour 必须是数组"},
      {"hour length",
       "coach.session_blacklist",
       {{"profit_net", {1}}, {"open_hour", {1, 2}}},
       "open_hour 长度必须与 profit_net 一致"},
      {"min count beyond",
       "coach.session_blacklist",
       {{"profit_net", {1}}, {"min_count", 1000001}},
       "min_count 必须在 1..1000000"},
  });
}

// `pairs` times a loss followed by a trade of `after`, opened `gap` minutes later; then
// `winners` winning trades.
Json cooldown(int pairs, double after, double gap, int winners = 0) {
  // The arrays are created up front so that they exist even with no pairs and no winners. Both
  // grow together, which keeps the lengths equal.
  Json p{{"profit_net", Json::array()}, {"gap_minutes", Json::array()}};
  for (int i = 0; i < pairs; ++i) {
    p["profit_net"].push_back(-10.0);
    // 500 minutes lies above the default candidates the tests look at, so the losses themselves
    // are not skipped under that list; only `gap` decides what a cooldown removes.
    p["gap_minutes"].push_back(500.0);
    p["profit_net"].push_back(after);
    p["gap_minutes"].push_back(gap);
  }
  for (int i = 0; i < winners; ++i) {
    p["profit_net"].push_back(1.0);
    p["gap_minutes"].push_back(500.0);
  }
  return p;
}

// A post-loss trade is one whose predecessor lost and whose gap is not negative. Each candidate
// skips the post-loss trades that came sooner than its minutes and totals the rest.
TEST(CoachEntryCooldown, CandidatesAndBest) {
  Json quick = cooldown(20, -4, 10);
  quick["candidate_minutes"] = {0, 7.5, 10, 30};
  // Here the trades after a loss win, so each loss follows a win and does not count: twenty pairs
  // give twenty post-loss trades, exactly the minimum.
  Json at_twenty = cooldown(20, 2, 10, 0);
  at_twenty["profit_net"].push_back(-1.0);  // one more loss followed by one more trade
  at_twenty["gap_minutes"].push_back(500.0);
  at_twenty["profit_net"].push_back(2.0);
  at_twenty["gap_minutes"].push_back(-3.0);  // a negative gap: not a post-loss trade
  Json repeats = cooldown(20, 1, 200);
  // Repeats are dropped by value, with -0.0 and 0 taken as equal. What remains keeps the given
  // order and is not sorted.
  repeats["candidate_minutes"] = {5, 5, 15, -0.0, 0};
  Json null_list = cooldown(20, 1, 200);
  // Unlike the lists of trade data, where null is an error, a null candidate list selects the
  // default one.
  null_list["candidate_minutes"] = nullptr;
  // In the quick case each trade but the first follows a loss, hence 39, with an average of -270 /
  // 39 = -6.92. A cooldown of 30 skips the twenty trades at gap 10 and gains 80; one of exactly 10
  // skips none. When no candidate improves anything, the tie goes to the later one, 120. Fewer
  // than 30 trades give `no_data`, fewer than 20 post-loss trades their own reason.
  run_cases({
      {"a quick re-entry after losses",
       "coach.entry_cooldown",
       quick,
       {{"/n_post_loss_trades", 39},  // the losses after a loss count too
        {"/candidates/0",
         {{"cooldown_minutes", 0.0},
          {"skipped_count", 0},
          {"skipped_pnl_total", 0.0},
          {"kept_after_loss_count", 39},
          {"kept_after_loss_winrate", 0.0},
          {"kept_after_loss_avg", -6.92},
          {"simulated_total_pnl", -280.0},
          {"delta_vs_original", 0.0}}},
        {"/candidates/1/cooldown_minutes", 7.5},
        {"/candidates/1/skipped_count", 0},
        {"/candidates/2/skipped_count", 0},  // a gap equal to the candidate is kept
        {"/candidates/3/skipped_count", 20},
        {"/candidates/3/skipped_pnl_total", -80.0},
        {"/candidates/3/simulated_total_pnl", -200.0},
        {"/candidates/3/delta_vs_original", 80.0},
        {"/best_cooldown_minutes", 30.0},
        {"/best_improvement", 80.0},
        {"/confidence", "low"},
        {"/advice", "建议亏损后强制冷却 30 分钟, 预计改善 +80.00 USD."},
        {"/params", kAbsent},
        {"/expected_improvement_usd", kAbsent}}},
      {"nothing to skip under the default list",
       "coach.entry_cooldown",
       cooldown(20, 1, 200),
       {{"/candidates/5/cooldown_minutes", 120.0},
        {"/candidates/5/delta_vs_original", 0.0},
        {"/best_cooldown_minutes", 120.0},
        {"/best_improvement", 0.0},
        {"/advice", "现有节奏已较优, 无需额外冷却规则."}}},
      {"repeats dropped",
       "coach.entry_cooldown",
       repeats,
       {{"/candidates/0/cooldown_minutes", 5.0},
        {"/candidates/1/cooldown_minutes", 15.0},
        {"/candidates/2/cooldown_minutes", -0.0},
        {"/candidates/3", kAbsent}}},
      {"null means the default",
       "coach.entry_cooldown",
       null_list,
       {{"/candidates/5/cooldown_minutes", 120.0}}},
      {"skipping every post-loss trade",
       "coach.entry_cooldown",
       [] {
         // The losses come 500 minutes after a win, also sooner than 600, yet only the twenty
         // trades after a loss are skipped. None of those is kept, so the rate and the average are
         // null instead of a division by zero.
         Json p = cooldown(20, 3, 1);
         p["candidate_minutes"] = {600};
         return p;
       }(),
       {{"/candidates/0/kept_after_loss_count", 0},
        {"/candidates/0/kept_after_loss_winrate", nullptr},
        {"/candidates/0/kept_after_loss_avg", nullptr},
        {"/candidates/0/skipped_count", 20}}},
      {"a fractional best",
       "coach.entry_cooldown",
       [] {
         // The result keeps the candidate at 7.5 while the advice prints whole minutes, 8.
         Json p = cooldown(20, -4, 5);
         p["candidate_minutes"] = {7.5};
         return p;
       }(),
       {{"/best_cooldown_minutes", 7.5},
        {"/advice", "建议亏损后强制冷却 8 分钟, 预计改善 +80.00 USD."}}},
      {"twenty post-loss trades", "coach.entry_cooldown", at_twenty, {{"/n_post_loss_trades", 20}}},
      {"fifty post-loss trades",
       "coach.entry_cooldown",
       cooldown(50, 1, 1),
       {{"/confidence", "medium"}}},
      {"two hundred post-loss trades",
       "coach.entry_cooldown",
       cooldown(200, 1, 1),
       {{"/confidence", "high"}}},
      {"29 trades", "coach.entry_cooldown", cooldown(14, 1, 1, 1), {{"/reason", "no_data"}}},
      {"gaps absent",
       "coach.entry_cooldown",
       {{"profit_net", repeat(-1, 30)}},
       {{"/reason", "no_valid_times"}}},
      {"19 post-loss trades",
       "coach.entry_cooldown",
       cooldown(19, 1, 1, 5),
       {{"/reason", "too_few_post_loss_trades"}}},
      // After a zero-profit trade, and the first trade: never post-loss.
      {"zero profit is no loss",
       "coach.entry_cooldown",
       {{"profit_net", repeat(0, 40)}, {"gap_minutes", repeat(1, 40)}},
       {{"/reason", "too_few_post_loss_trades"}}},
  });
  const Json base = cooldown(20, 1, 1);
  // Copies the valid base for each case, so the candidate list is the only fault and one case
  // cannot affect another.
  auto with = [&](Json list) {
    Json p = base;
    p["candidate_minutes"] = std::move(list);
    return p;
  };
  // A null item is reported as out of range, not as a wrong type like the text "x". An empty list
  // is an error and does not fall back to the default.
  run_errors({
      {"empty list", "coach.entry_cooldown", with(Json::array()), "candidate_minutes 不能为空"},
      {"65 items", "coach.entry_cooldown", with(Json(repeat(5, 65))),
       "candidate_minutes 最多允许 64 项"},
      {"not an array", "coach.entry_cooldown", with(5), "candidate_minutes 必须是数组"},
      {"not a number", "coach.entry_cooldown", with({1, "x"}), "candidate_minutes[1] 必须是数字"},
      {"negative", "coach.entry_cooldown", with({-1}), "candidate_minutes[0] 必须在 0..1000000"},
      {"null item", "coach.entry_cooldown", with({nullptr}),
       "candidate_minutes[0] 必须在 0..1000000"},
      {"too large", "coach.entry_cooldown", with({1000001}),
       "candidate_minutes[0] 必须在 0..1000000"},
      {"gap length",
       "coach.entry_cooldown",
       {{"profit_net", {1}}, {"gap_minutes", {1, 2}}},
       "gap_minutes 长度必须与 profit_net 一致"},
  });
}

// The summary runs six analyses on one set of parameters; `coach.sl_curve` is not among them. One
// that cannot run leaves its reason under its key and adds nothing to the total, and the summary
// itself carries no `available` member.
TEST(CoachSummary, SixAnalysesAndTheirTotal) {
  const Json only_profits{{"profit_net", repeat(1, 100)}};
  run_cases({{"only profits",
              "coach.summary",
              only_profits,
              {{"/optimal_sl/reason", "missing_lots"},
               {"/optimal_tp/reason", "missing_lots"},
               {"/optimal_holding/reason", "too_few_trades"},
               {"/symbol_blacklist/reason", "no_data"},
               {"/session_blacklist/reason", "no_valid_open_time"},
               {"/entry_cooldown/reason", "no_valid_times"},
               {"/total_potential_improvement_usd", 0.0},
               {"/note", "总潜在改善值是各建议独立估算的总和, 实际叠加效果会因相关性不同而异."},
               {"/available", kAbsent}}}});
  const Json out = call_ok("coach.summary", only_profits);
  // `substr` counts bytes. Thirty bytes are ten characters of three bytes each, so the cut does
  // not split a character.
  EXPECT_EQ(
      out["disclaimer"].get<std::string>().substr(0, 30),
      std::string("所有建议与『预计改善 USD』都是在同一段历史上做的样本内回溯估算").substr(0, 30));

  // Every analysis at once, with the standalone methods' own results under their keys.
  Json full = one_lot({-1, -2, -3, -4, -5, -6, -7, -8, -9, -10, 30});
  // Symbol A totals -6, B -49 and C 30. With a minimum of 3 trades A and B are listed, for an
  // improvement of 55.
  full["symbol"] = {"A", "A", "A", "B", "B", "B", "B", "B", "B", "B", "C"};
  // One session holds all eleven trades and totals -25, so disabling it gains 25.
  full["open_hour"] = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
  // The summary needs a separate minimum for symbols and for sessions, where the standalone
  // methods each read a plain `min_count`.
  full["min_count_symbol"] = 3;
  full["min_count_session"] = 5;
  const Json s = call_ok("coach.summary", full);
  EXPECT_EQ(s["optimal_sl"], call_ok("coach.optimal_sl", full));
  Json sym = full;
  // The standalone method reads its minimum under this name, so it is set to the summary's 3
  // before the two results are compared.
  sym["min_count"] = 3;
  EXPECT_EQ(s["symbol_blacklist"], call_ok("coach.symbol_blacklist", sym));
  // 3.75 (stop loss) + 55 (symbols A and B) + 25 (the one session).
  EXPECT_EQ(s["total_potential_improvement_usd"], 83.75);

  using coach::potential_improvement;
  // Only `expected_improvement_usd` is summed: 120 + 0 + 30.25. A result that has
  // `best_improvement` instead, as the cooldown does, adds nothing.
  EXPECT_EQ(potential_improvement(
                {{"expected_improvement_usd", 120.0}}, {{"expected_improvement_usd", 0}},
                {{"expected_improvement_usd", 30.25}}, {{"best_improvement", 99.0}}),
            150.25);
  // An unavailable result, a negative improvement and a number given as text each count as 0. A
  // negative one therefore does not reduce what the others promise.
  EXPECT_EQ(potential_improvement({{"available", false}}, {{"expected_improvement_usd", -5.0}},
                                  {{"expected_improvement_usd", 30.25}},
                                  {{"expected_improvement_usd", "7"}}),
            30.25);

  // Two trades but one gap. The durations have the right length, so the gap list is the only fault
  // until the copy below shortens the lots as well.
  Json gaps_off = one_lot({1, 2}, {{"gap_minutes", {1}}, {"duration_sec", {5, 6}}});
  Json lots_off = gaps_off;
  lots_off["lots"] = {1};
  // The checks run in stages: elements of every list, then lengths, then minimum counts, then
  // candidates. In the element case `lots` has the wrong length, yet the bad gap element is
  // reported, because reading comes before comparing lengths.
  run_errors({
      {"gap length", "coach.summary", gaps_off, "gap_minutes 长度必须与 profit_net 一致"},
      {"lots before gaps", "coach.summary", lots_off, "lots 长度必须与 profit_net 一致"},
      {"element fault before length fault",
       "coach.summary",
       {{"profit_net", {1, 2}}, {"lots", {1}}, {"gap_minutes", {1, "x"}}},
       "gap_minutes[1] 必须是数字"},
      {"min count symbol",
       "coach.summary",
       {{"profit_net", {1}}, {"min_count_symbol", 0}},
       "min_count_symbol 必须在 1..1000000"},
      {"length before min count",
       "coach.summary",
       {{"profit_net", {1}}, {"symbol", {"A", "B"}}, {"min_count_session", 0}},
       "symbol 长度必须与 profit_net 一致"},
      {"min count before candidates",
       "coach.summary",
       {{"profit_net", {1}}, {"min_count_session", 0}, {"candidate_minutes", Json::array()}},
       "min_count_session 必须在 1..1000000"},
      {"candidates",
       "coach.summary",
       {{"profit_net", {1}}, {"candidate_minutes", Json::array()}},
       "candidate_minutes 不能为空"},
  });
}

// The typed entry points give the JSON methods' results and errors, value for value.
TEST(CoachTypedRoad, MatchesTheJsonRoad) {
  std::vector<double> p, lots, dur, gaps;
  std::vector<std::int64_t> hours;
  std::vector<std::string> names;
  // A fixed seed makes the data the same on each run, so a mismatch can be reproduced.
  std::uint64_t state = 99;
  auto next = [&state] {
    // The multiplication is meant to overflow; for unsigned integers it wraps modulo 2^64, which
    // is well defined.
    state = state * 6364136223846793005ULL + 1442695040888963407ULL;
    // Keeps the upper 53 bits, as many as a double holds exactly, and scales them to at least 0
    // and below 1. Truncated products such as `next() * 24` therefore stay at 23 or less.
    return static_cast<double>(state >> 11) * 0x1p-53;
  };
  const char* kSymbols[] = {"EURUSD", "XAUUSD", "GBPJPY", "US30"};
  for (int i = 0; i < 2000; ++i) {
    // Each round draws six numbers in a fixed order, so adding or moving a draw changes all the
    // data after it. Profits run from about -188 to 212 in cents, which gives every analysis both
    // winners and losers.
    p.push_back(std::round((next() - 0.47) * 40000) / 100);
    lots.push_back(0.01 * (1 + static_cast<int>(next() * 10)));
    // The exponential spreads the durations evenly over the logarithmic buckets. The smallest is
    // 1, so no trade drops out for a zero duration.
    dur.push_back(std::floor(std::exp(next() * 12)));
    // Gaps start at -3, so both roads also have to leave negative ones out in the same way.
    gaps.push_back(std::floor(next() * 240) - 3);
    hours.push_back(static_cast<std::int64_t>(next() * 24));
    names.push_back(kSymbols[static_cast<int>(next() * 4)]);
  }
  // These views point into the strings of `names`, so `names` must not grow or change while the
  // request is in use.
  const std::vector<std::string_view> symbols(names.begin(), names.end());
  // Contains a repeated 10, which both roads have to drop alike.
  const std::vector<double> candidates{0, 3, 10, 10, 45};
  coach::Request r;
  r.profit_net = p;
  r.lots = lots;
  r.duration_sec = dur;
  r.gap_minutes = gaps;
  r.symbol = symbols;
  r.open_hour = hours;
  r.candidate_minutes = candidates;
  r.n_buckets = 8;
  r.n_points = 12;
  r.min_count_symbol = 30;
  // Must mirror the request field by field. A value set on one side only would compare a default
  // with a chosen setting.
  const Json params{{"profit_net", p},
                    {"lots", lots},
                    {"duration_sec", dur},
                    {"gap_minutes", gaps},
                    {"symbol", names},
                    {"open_hour", hours},
                    {"candidate_minutes", candidates},
                    {"n_buckets", 8},
                    {"n_points", 12},
                    {"min_count_symbol", 30}};
  // The typed functions share one signature, so a table can pair each with its method name. A new
  // coach method needs a row here to be compared.
  const std::pair<const char*, JsonResult (*)(const coach::Request&)> methods[] = {
      {"coach.summary", &coach::summary},
      {"coach.optimal_sl", &coach::optimal_sl},
      {"coach.optimal_tp", &coach::optimal_tp},
      {"coach.optimal_holding", &coach::optimal_holding},
      {"coach.sl_curve", &coach::sl_curve},
      {"coach.symbol_blacklist", &coach::symbol_blacklist},
      {"coach.session_blacklist", &coach::session_blacklist},
      {"coach.entry_cooldown", &coach::entry_cooldown},
  };
  for (const auto& [name, typed] : methods) {
    const auto out = typed(r);
    ASSERT_TRUE(out.has_value()) << name << ": " << out.error().message;
    const Json json = call_ok(name, params);
    // The texts are compared because JSON equality treats 1 and 1.0 as the same; the dump also
    // shows a figure that is an integer on one road and a double on the other.
    EXPECT_EQ(out->dump(), json.dump()) << name;
    // Two roads that both refuse would match trivially, so each method must really produce a
    // result. The default of true covers the summary, which has no such member.
    EXPECT_NE(json.value("available", true), false) << name << json.dump();
  }

  coach::Request bad;
  // A typed caller can pass a NaN directly. It must give the same message that a null element
  // gives on the JSON road.
  const std::vector<double> nan{std::nan("")};
  bad.profit_net = nan;
  EXPECT_EQ(coach::summary(bad).error().message, "profit_net[0] 必须是有限数字");
}

}  // namespace
}  // namespace kovra::compute
