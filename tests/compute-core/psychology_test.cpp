// The psychology summary: parameter reading, each analysis's figures and verdicts, the score and
// its issues, and the typed road.
#include <gtest/gtest.h>

#include <cmath>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "call.hpp"
#include "expect_at.hpp"
#include "kovra/psychology_request.hpp"
#include "psychology/psychology_analyses.hpp"

namespace kovra::compute {
namespace {

using Json = nlohmann::json;
using testing::call_error;
using testing::call_ok;
using testing::kAbsent;

// The JSON tests all send their request under this one method name. Only the tests that call the
// psychology functions directly (assemble_summary, group_stats, compute) go round it.
constexpr const char* kMethod = "psychology.summary";

// Trades added group by group: `wins` of `count` trades win 10, the others lose 10, and each
// named column gets the group's value.
struct Trades {
  // Starting with an empty profit_net array keeps the request well formed even when no group is
  // ever added.
  Json params = Json{{"profit_net", Json::array()}};
  // A group of `count` trades with `wins` winners has a net profit of 10 * (2 * wins - count), so
  // 5 of 8 gives 20 in total and 2.5 on average. Winners come first in each group, which matters
  // wherever a rule looks at neighbouring trades.
  Trades& add(int count, int wins, const Json& columns = Json::object()) {
    for (int i = 0; i < count; ++i) {
      params["profit_net"].push_back(i < wins ? 10.0 : -10.0);
      // The first push_back on an unknown key turns its null value into an array. A column must be
      // named in every add() call of a chain, otherwise it ends up shorter than profit_net and the
      // request fails on length instead of testing the intended rule.
      for (const auto& [key, value] : columns.items()) params[key].push_back(value);
    }
    return *this;
  }
};

// One request with the places to look at in its answer. Keys of `at` are JSON pointers such as
// "/revenge_trading/count", so a case checks only the members it names and ignores the rest of the
// summary.
struct Expect {
  const char* name;
  Json params;
  testing::Members at;
};

void run_cases(const std::vector<Expect>& cases) {
  for (const Expect& c : cases) {
    // The trace puts the case name into each failure message below, which is the only way to tell
    // table rows apart.
    SCOPED_TRACE(c.name);
    const Json out = call_ok(kMethod, c.params);
    // A fatal failure here returns from run_cases, so later rows of the same table are not run,
    // though the calling test goes on.
    ASSERT_TRUE(out.is_object());
    testing::expect_at(out, c.at);
  }
}

// Each row holds a request and the exact message expected. Rows with two faults pin the order of
// checks: lots is one short, yet the boolean in gap_minutes is reported, so elements of all series
// are read before lengths are compared. A null counts as a number that is not finite, while a
// boolean is not a number at all, hence the two different messages.
TEST(PsychologyParams, ErrorsInReadingOrder) {
  const struct {
    const char* name;
    Json params;
    std::string message;
  } cases[] = {
      {"lots one short",
       {{"profit_net", {1, 2}}, {"lots", {1}}},
       "lots 长度必须与 profit_net 一致"},
      {"element fault before a length fault",
       {{"profit_net", {1, 2}}, {"lots", {1}}, {"gap_minutes", {1, true}}},
       "gap_minutes[1] 必须是数字"},
      {"not an array", {{"profit_net", {1}}, {"duration_sec", nullptr}}, "duration_sec 必须是数组"},
      {"null element", {{"profit_net", {nullptr}}}, "profit_net[0] 必须是有限数字"},
      {"beyond 1e100", {{"profit_net", {1, 1e101}}}, "profit_net[1] 必须是有限数字"},
      {"hour out of range",
       {{"profit_net", {1, 2}}, {"open_hour", {3, 24}}},
       "open_hour[1] 必须在 0..23"},
      {"hour written as float",
       {{"profit_net", {1}}, {"open_hour", {3.0}}},
       "open_hour[0] 必须是整数"},
      {"day of month zero", {{"profit_net", {1}}, {"open_dom", {0}}}, "open_dom[0] 必须在 1..31"},
      {"intraday index text",
       {{"profit_net", {1}}, {"intraday_idx", {"1"}}},
       "intraday_idx[0] 必须是整数"},
      {"int series length",
       {{"profit_net", {1}}, {"open_weekday", {1, 2}}},
       "open_weekday 长度必须与 profit_net 一致"},
      {"jump key and alias disagree",
       {{"profit_net", {1}}, {"revenge_position_jump_pct", 40}, {"position_jump_pct", 30}},
       "revenge_position_jump_pct 与兼容参数 position_jump_pct 冲突"},
      {"streak key and alias disagree",
       {{"profit_net", {1}}, {"overconfidence_streak_min", 2}, {"streak_min", 3}},
       "overconfidence_streak_min 与兼容参数 streak_min 冲突"},
      {"streak zero",
       {{"profit_net", {1}}, {"overconfidence_streak_min", 0}},
       "overconfidence_streak_min 必须在 1..10000"},
      {"streak fraction",
       {{"profit_net", {1}}, {"overconfidence_streak_min", 2.5}},
       "overconfidence_streak_min 必须是整数"},
      {"streak alias text", {{"profit_net", {1}}, {"streak_min", "x"}}, "streak_min 必须是整数"},
      {"threshold null",
       {{"profit_net", {1}}, {"revenge_loss_threshold_usd", nullptr}},
       "revenge_loss_threshold_usd 必须是有限数字"},
      {"threshold boolean",
       {{"profit_net", {1}}, {"revenge_loss_threshold_usd", true}},
       "revenge_loss_threshold_usd 必须是数字"},
      {"threshold negative",
       {{"profit_net", {1}}, {"loss_threshold_usd", -1}},
       "loss_threshold_usd 必须在 0..1000000000000000"},
      {"correlation above one",
       {{"profit_net", {1}}, {"daily_count_pnl_corr", 1.5}},
       "daily_count_pnl_corr 必须在 -1..1"},
      {"cooldown beyond a year",
       {{"profit_net", {1}}, {"cooldown_minutes", 525601}},
       "cooldown_minutes 必须在 0..525600"},
  };
  // Messages are compared as whole strings, so the parameter name, the index and the limits in the
  // text are all part of the contract. An alias is reported under the name the caller used, as
  // with streak_min and loss_threshold_usd.
  for (const auto& c : cases) {
    EXPECT_EQ(call_error(kMethod, c.params), c.message) << c.name;
  }
  // One element above the limit of 250000. Every value is a valid 1.0, so nothing but the count
  // can cause the error.
  EXPECT_EQ(call_error(kMethod, Json{{"profit_net", Json(std::vector<double>(250001, 1.0))}}),
            "profit_net 最多允许 250000 项");
}

TEST(PsychologyParams, AliasesAndDefaults) {
  // Four trades are one more than the default streak of 3, the least that makes the overconfidence
  // analysis available, and the lots and gaps columns let the revenge analysis run too. Both must
  // be available for their params blocks to appear.
  const Json base{
      {"profit_net", {-100, 50, 1, 1}}, {"lots", {1, 2, 2, 2}}, {"gap_minutes", {0, 10, 10, 10}}};
  auto with = [&](Json extra) {
    // The copy keeps base unchanged between rows; update() then adds or replaces only the keys
    // given in extra.
    Json p = base;
    p.update(extra);
    return p;
  };
  // In the agreement row the two values are adjacent doubles, 2^-48 apart, about 1.2e-16 of the
  // value, so they do not conflict and 30.0 is reported. In the 4.0 row the evidence is indirect:
  // the streak is accepted as 4, four trades are not more than 4, and the analysis answers no_data
  // instead of an integer error.
  run_cases({
      {"defaults",
       base,
       {{"/revenge_trading/params",
         {{"loss_threshold_usd", 50.0}, {"cooldown_minutes", 30.0}, {"position_jump_pct", 50.0}}},
        {"/overconfidence/params", {{"streak_min", 3}, {"position_jump_pct", 50.0}}}}},
      {"one alias sets both jumps",
       with({{"position_jump_pct", 30}}),
       {{"/revenge_trading/params/position_jump_pct", 30.0},
        {"/overconfidence/params/position_jump_pct", 30.0}}},
      {"values within 2^-49 agree",
       with({{"revenge_position_jump_pct", 30}, {"position_jump_pct", 30.000000000000004}}),
       {{"/revenge_trading/params/position_jump_pct", 30.0}}},
      {"equal streaks agree",
       with({{"overconfidence_streak_min", 2}, {"streak_min", 2}}),
       {{"/overconfidence/params/streak_min", 2}}},
      {"streak 4.0 is whole", with({{"streak_min", 4.0}}), {{"/overconfidence/reason", "no_data"}}},
      {"numeric text",
       with({{"revenge_loss_threshold_usd", "80"}}),
       {{"/revenge_trading/params/loss_threshold_usd", 80.0}}},
  });
}

// An unavailable analysis costs no points, so with no trades the score stays 100. Loss aversion
// answers missing_duration where the others answer no_data, because it has no minimum trade count
// that comes before the missing column.
TEST(PsychologySummary, EmptyHistoryScoresFull) {
  run_cases({{"no trades",
              {{"profit_net", Json::array()}},
              {{"/score", 100},
               {"/grade", "A"},
               {"/summary", "心理状态优秀, 各维度无显著行为偏差."},
               {"/issues", Json::array()},
               {"/deductions",
                {{"revenge", 0},
                 {"overconfidence", 0},
                 {"loss_aversion", 0},
                 {"decision_cooling", 0},
                 {"fatigue", 0}}},
               {"/revenge_trading", {{"available", false}, {"reason", "no_data"}}},
               {"/overconfidence/reason", "no_data"},
               {"/loss_aversion/reason", "missing_duration"},
               {"/decision_cooling/reason", "no_data"},
               {"/fatigue/reason", "no_data"},
               {"/weekly_emotion/reason", "no_data"}}}});
}

TEST(PsychologySummary, DeductionsGradesAndIssues) {
  using psychology::assemble_summary;
  // The arguments go in the order revenge, overconfidence, loss aversion, decision cooling,
  // fatigue, weekly emotion. Hand-made verdicts reach combinations that would be hard to build
  // from trades, and the objects carry only the members the assembly reads.
  const Json out = assemble_summary(
      {{"verdict", "严重"}}, {{"verdict", "轻度"}}, {{"verdict", "严重"}, {"advice", "hold less"}},
      {{"verdict", "显著"}, {"advice", "cool"}},
      {{"verdict", "存在疲劳信号"}, {"fatigue_signal", ""}, {"late_signal", "late"}},
      {{"available", false}});
  // The points follow the verdict: 20 for 严重, 15 for 显著, 8 for 轻度 and 10 for a fatigue signal.
  // Together they make 73, which leaves the score of 27 checked next.
  EXPECT_EQ(out["deductions"], (Json{{"revenge", 20},
                                     {"overconfidence", 8},
                                     {"loss_aversion", 20},
                                     {"decision_cooling", 15},
                                     {"fatigue", 10}}));
  EXPECT_EQ(out["score"], 27);
  EXPECT_EQ(out["grade"], "D");
  // Fatal on purpose, since the loop below indexes five entries.
  ASSERT_EQ(out["issues"].size(), 5u);
  // Deductions of 20 and 15 become high issues, those of 8 and 10 medium ones.
  const char* severities[] = {"high", "medium", "high", "high", "medium"};
  // A result without advice yields an empty string, not a missing member. Fatigue has no advice
  // member: its fatigue_signal is used, and late_signal steps in here because the first is empty.
  const char* advice[] = {"", "", "hold less", "cool", "late"};
  const char* labels[] = {"报复性交易", "过度自信", "损失厌恶", "决策冷却不足", "疲劳交易"};
  for (std::size_t i = 0; i < 5; ++i) {
    EXPECT_EQ(out["issues"][i]["severity"], severities[i]);
    EXPECT_EQ(out["issues"][i]["advice"], advice[i]);
    EXPECT_EQ(out["issues"][i]["label"], labels[i]);
  }
  EXPECT_EQ(out["issues"][4]["key"], "fatigue");
  // Weekly emotion is passed through unchanged and takes no part in the score or the issues.
  EXPECT_EQ(out["weekly_emotion"], (Json{{"available", false}}));

  // Rows sit close to the grade limits: 85 is still an A while 84 is a B, 60 is a C and 52 a D. An
  // empty {} is a null result and costs nothing. The last row shows that verdicts such as 样本不足 or
  // 无明显疲劳 also cost nothing.
  const struct {
    Json verdicts[5];
    std::int64_t score;
    const char* grade;
  } grades[] = {
      {{{{"verdict", "轻度"}}, {{"verdict", "轻度"}}, {}, {}, {}}, 84, "B"},
      {{{{"verdict", "显著"}}, {}, {}, {}, {}}, 85, "A"},
      {{{{"verdict", "严重"}}, {{"verdict", "轻度"}}, {}, {}, {}}, 72, "B"},
      {{{{"verdict", "严重"}}, {{"verdict", "严重"}}, {}, {}, {}}, 60, "C"},
      {{{{"verdict", "严重"}}, {{"verdict", "严重"}}, {{"verdict", "轻度"}}, {}, {}}, 52, "D"},
      {{{{"verdict", "无明显差异"}},
        {{"verdict", "样本不足"}},
        {},
        {},
        {{"verdict", "无明显疲劳"}}},
       100,
       "A"},
  };
  for (const auto& g : grades) {
    const Json s = assemble_summary(g.verdicts[0], g.verdicts[1], g.verdicts[2], g.verdicts[3],
                                    g.verdicts[4], Json::object());
    EXPECT_EQ(s["score"], g.score);
    EXPECT_EQ(s["grade"], g.grade) << g.score;
  }
}

TEST(PsychologyRevenge, FlagsAndVerdicts) {
  // Trade 1 meets all conditions: the trade before it lost 100, more than the default 50; it
  // opened 10 minutes later, within 30; and its size doubled, above the 50 % jump. The variants
  // below change one column each, so only one condition moves at a time.
  const Json flagged{{"profit_net", {-100, 50}}, {"lots", {1, 2}}, {"gap_minutes", {0, 10}}};
  Json not_enough = flagged;
  // The loss must be larger than the threshold, so exactly 50 flags nothing.
  not_enough["profit_net"][0] = -50;
  auto variant = [&](const char* key, Json value) {
    Json p = flagged;
    p[key] = std::move(value);
    return p;
  };
  // The 48 fillers win, keep one size and are 100 minutes apart, so none of them can be flagged.
  // With the two trades put in front, the ratio is 1 / 50 = 0.02.
  Json one_in_fifty = Trades{}.add(48, 48, {{"lots", 1}, {"gap_minutes", 100}}).params;
  // These two go to the front, a loss of 100 followed by a win of 10, and the win is the flagged
  // trade.
  one_in_fifty["profit_net"].insert(one_in_fifty["profit_net"].begin(), {-100.0, 10.0});
  for (const char* key : {"lots", "gap_minutes"}) {
    // Both columns need the same two-element insertion to stay aligned with profit_net. Lots get 1
    // then 2, a doubling; gaps get 1 then 0, so the second trade opens at once.
    one_in_fifty[key].insert(one_in_fifty[key].begin(), {1, key[0] == 'l' ? 2 : 0});
  }
  // Limits are inclusive for size and time: 3 / 2 = 1.5 and a gap of 30 both count, 30.5 does not.
  // A gap of -0.0 equals zero and counts, -1 is ignored. A previous size of zero gives no ratio,
  // so it never flags. With nothing flagged, the revenge averages are null and edge_loss_pct is
  // left out.
  run_cases({
      {"flagged after a large loss",
       flagged,
       {{"/revenge_trading/count", 1},
        {"/revenge_trading/ratio", 0.5},
        {"/revenge_trading/verdict", "严重"},
        {"/revenge_trading/win_rate_revenge", 100.0},
        {"/revenge_trading/win_rate_overall", 50.0},
        {"/revenge_trading/edge_loss_pct", 50.0},
        {"/revenge_trading/avg_pnl_revenge", 50.0},
        {"/revenge_trading/avg_pnl_overall", -25.0},
        {"/revenge_trading/samples", Json::array()},
        {"/revenge_trading/available", true},
        {"/deductions/revenge", 20}}},
      {"a loss of exactly the threshold",
       not_enough,
       {{"/revenge_trading/count", 0},
        {"/revenge_trading/ratio", 0.0},
        {"/revenge_trading/win_rate_revenge", nullptr},
        {"/revenge_trading/avg_pnl_revenge", nullptr},
        {"/revenge_trading/edge_loss_pct", kAbsent},
        {"/revenge_trading/verdict", "健康"}}},
      {"size ratio exactly 1.5", variant("lots", {2, 3}), {{"/revenge_trading/count", 1}}},
      {"gap exactly the cooldown",
       variant("gap_minutes", {0, 30}),
       {{"/revenge_trading/count", 1}}},
      {"gap of -0.0", variant("gap_minutes", {0, -0.0}), {{"/revenge_trading/count", 1}}},
      {"gap of -1", variant("gap_minutes", {0, -1}), {{"/revenge_trading/count", 0}}},
      {"gap beyond the cooldown",
       variant("gap_minutes", {0, 30.5}),
       {{"/revenge_trading/count", 0}}},
      {"previous size zero", variant("lots", {0, 2}), {{"/revenge_trading/count", 0}}},
      {"one trade", {{"profit_net", {-100}}}, {{"/revenge_trading/reason", "no_data"}}},
      {"lots absent", {{"profit_net", {-100, 5}}}, {{"/revenge_trading/reason", "missing_lots"}}},
      {"gaps absent",
       {{"profit_net", {-100, 5}}, {"lots", {1, 2}}},
       {{"/revenge_trading/reason", "missing_gap"}}},
      {"one flagged among fifty",
       one_in_fifty,
       {{"/revenge_trading/count", 1},
        {"/revenge_trading/ratio", 0.02},
        {"/revenge_trading/verdict", "轻度"}}},
  });
}

TEST(PsychologyOverconfidence, StreaksAndVerdicts) {
  // `wins` winning trades of size 1, then one of size 2 losing, then losers of size 1.
  auto streak_then_jump = [](int wins, int losers_after, int extra_wins, Json extra = {}) {
    Json p{{"profit_net", Json::array()}, {"lots", Json::array()}};
    auto add = [&](double profit, double lots) {
      p["profit_net"].push_back(profit);
      p["lots"].push_back(lots);
    };
    for (int i = 0; i < wins; ++i) add(10, 1);
    add(-10, 2);
    // Wins after a loss, each at the same size as the one before: none is a jump.
    for (int i = 0; i < extra_wins; ++i) add(10, 1);
    for (int i = 0; i < losers_after; ++i) add(-10, 1);
    // The default argument is a null Json, and update() accepts only objects.
    if (extra.is_object()) p.update(extra);
    return p;
  };
  // The edge is the win rate after a streak minus the overall one. For the -15 row, 3 wins in 20
  // trades give 15 %, the flagged trade lost, so 0 - 15 = -15 at a ratio of 0.05, already 严重. Ten
  // trades with one win give -10 at 0.1, which is 轻度. A large edge alone is not enough: at a ratio
  // of 0.02 the verdict stays 健康.
  run_cases({
      {"n equal to the streak",
       {{"profit_net", {1, 1, 1}}, {"lots", {1, 1, 1}}},
       {{"/overconfidence/reason", "no_data"}}},
      {"lots absent", {{"profit_net", {1, 1, 1, 1}}}, {{"/overconfidence/reason", "missing_lots"}}},
      {"jump after three wins",
       {{"profit_net", {1, 1, 1, 5}}, {"lots", {1, 1, 1, 1.5}}},
       {{"/overconfidence/count", 1},
        {"/overconfidence/ratio", 0.25},
        {"/overconfidence/win_rate_after", 100.0},
        {"/overconfidence/avg_pnl_after", 5.0},
        {"/overconfidence/win_rate_overall", 100.0},
        {"/overconfidence/edge_loss_pct", 0.0},
        {"/overconfidence/avg_pnl_overall", kAbsent},
        {"/overconfidence/verdict", "健康"}}},
      {"a loss inside the window",
       {{"profit_net", {1, -1, 1, 5}}, {"lots", {1, 1, 1, 1.5}}},
       {{"/overconfidence/count", 0}, {"/overconfidence/win_rate_after", nullptr}}},
      // 3 + 17 wins of 50: overall 40 %, the flagged trade lost: E = -40 but r = 0.02.
      {"rare even with a large edge",
       streak_then_jump(3, 29, 17),
       {{"/overconfidence/count", 1},
        {"/overconfidence/ratio", 0.02},
        {"/overconfidence/edge_loss_pct", -40.0},
        {"/overconfidence/verdict", "健康"}}},
      {"r 0.1 and E -10",
       streak_then_jump(1, 8, 0, {{"streak_min", 1}}),
       {{"/overconfidence/ratio", 0.1},
        {"/overconfidence/edge_loss_pct", -10.0},
        {"/overconfidence/verdict", "轻度"},
        {"/deductions/overconfidence", 8}}},
      {"E exactly -15",
       streak_then_jump(1, 16, 2, {{"streak_min", 1}}),
       {{"/overconfidence/ratio", 0.05},
        {"/overconfidence/edge_loss_pct", -15.0},
        {"/overconfidence/verdict", "严重"}}},
  });
}

TEST(PsychologyOverconfidence, LongWindowsSumInOrder) {
  // Many overlapping windows of a long streak: the batched sums must equal plain ones.
  Json p{{"profit_net", Json::array()}, {"lots", Json::array()}, {"streak_min", 37}};
  int flagged = 0;
  for (int i = 0; i < 400; ++i) {
    // Since 7919 shares no factor with 13, the sizes run through all 13 steps from 0.10 to 0.22,
    // so the window averages are not trivial.
    const double lots = 0.1 + 0.01 * ((i * 7919) % 13);
    // A loss at trades 96, 193, 290 and 387 breaks the streak, and each spoils the windows of the
    // 37 trades that follow it.
    p["profit_net"].push_back(i % 97 == 96 ? -3.0 : 1.0 + i * 0.001);
    // Every 29th trade is enlarged by 60 %, which gives jump candidates. Whether one counts
    // depends on its base size against the window average, which may itself contain enlarged
    // trades.
    p["lots"].push_back(i % 29 == 0 ? lots * 1.6 : lots);
  }
  // Reference: the rule written out plainly.
  const auto pn = p["profit_net"].get<std::vector<double>>();
  const auto lt = p["lots"].get<std::vector<double>>();
  // The window is the 37 trades before i and leaves out i itself, so the first trade that can be
  // judged is number 37.
  for (std::size_t i = 37; i < pn.size(); ++i) {
    bool wins = true;
    double sum = 0.0;
    for (std::size_t j = i - 37; j < i; ++j) {
      wins = wins && pn[j] > 0;
      sum += lt[j];
    }
    if (wins && lt[i] / (sum / 37.0) >= 1.5) ++flagged;
  }
  // Without this check the comparison could pass with both counts at zero and prove nothing about
  // the window sums.
  ASSERT_GE(flagged, 3);
  run_cases({{"batched windows", p, {{"/overconfidence/count", flagged}}}});
}

TEST(PsychologyLossAversion, HoldingTimes) {
  // Winners come first, then losers, each with a profit of 5 or -5, so only the holding times
  // differ between cases. Times go in as seconds and come back as minutes.
  auto durations = [](std::vector<double> win, std::vector<double> loss) {
    Json p{{"profit_net", Json::array()}, {"duration_sec", Json::array()}};
    for (double d : win) p["profit_net"].push_back(5), p["duration_sec"].push_back(d);
    for (double d : loss) p["profit_net"].push_back(-5), p["duration_sec"].push_back(d);
    return p;
  };
  // The limits are exclusive: a factor of exactly 1.2 is still 健康 and exactly 2 still 轻度. The
  // uneven lists show that the median decides: winners have a median of 90 s and losers 120 s, so
  // the factor is 1.33, although the averages of 90 s and 1060 s give 11.78. Zero durations are
  // dropped before either side is counted.
  run_cases({
      {"losers held three times longer",
       {{"profit_net", {10, -10}}, {"duration_sec", {600, 1800}}},
       {{"/loss_aversion/available", true},
        {"/loss_aversion/winner_count", 1},
        {"/loss_aversion/loser_count", 1},
        {"/loss_aversion/verdict", "严重"},
        {"/loss_aversion/advice", "亏损单平均持仓是盈利单的 3.0× — 显著的损失厌恶, 建议设硬性 SL."},
        {"/loss_aversion/avg_winner_minutes", 10.0},
        {"/loss_aversion/avg_loser_minutes", 30.0},
        {"/loss_aversion/median_winner_minutes", 10.0},
        {"/loss_aversion/median_loser_minutes", 30.0},
        {"/loss_aversion/hold_loser_factor_avg", 3.0},
        {"/loss_aversion/hold_loser_factor_median", 3.0},
        {"/deductions/loss_aversion", 20},
        {"/issues/0/advice", "亏损单平均持仓是盈利单的 3.0× — 显著的损失厌恶, 建议设硬性 SL."}}},
      {"factor exactly 1.2",
       durations({1000}, {1200}),
       {{"/loss_aversion/verdict", "健康"},
        {"/loss_aversion/advice", "盈利单与亏损单持仓时间相当, 心理状态稳定."}}},
      {"factor exactly 2",
       durations({1000}, {2000}),
       {{"/loss_aversion/verdict", "轻度"},
        {"/loss_aversion/advice", "亏损单平均持仓是盈利单的 2.0× — 存在轻微死扛倾向."}}},
      {"factor 1.35 written 1.4",
       durations({100}, {135}),
       {{"/loss_aversion/advice", "亏损单平均持仓是盈利单的 1.4× — 存在轻微死扛倾向."}}},
      {"medians of uneven lists",
       durations({60, 120}, {60, 120, 3000}),
       {{"/loss_aversion/median_winner_minutes", 1.5},
        {"/loss_aversion/median_loser_minutes", 2.0},
        {"/loss_aversion/hold_loser_factor_median", 1.33},
        {"/loss_aversion/hold_loser_factor_avg", 11.78},
        {"/loss_aversion/verdict", "轻度"},
        {"/loss_aversion/advice", "亏损单平均持仓是盈利单的 1.3× — 存在轻微死扛倾向."}}},
      {"zero durations left out",
       durations({0, 0}, {0}),
       {{"/loss_aversion/reason", "missing_winner_or_loser"}}},
      {"winners only",
       durations({60, 120}, {}),
       {{"/loss_aversion/reason", "missing_winner_or_loser"}}},
      {"durations absent",
       {{"profit_net", {1, -1}}},
       {{"/loss_aversion/reason", "missing_duration"}}},
  });
}

TEST(PsychologyDecisionCooling, BucketsAndVerdicts) {
  // Trade 0's gap is never used; the groups follow it.
  auto cooling = [](std::vector<std::tuple<int, int, double>> groups) {
    Trades t;
    // This losing trade takes the unused first place, so that the groups' own counts and win rates
    // reach the buckets undiluted.
    t.add(1, 0, {{"gap_minutes", 0}});
    for (auto [count, wins, gap] : groups) t.add(count, wins, {{"gap_minutes", gap}});
    return t.params;
  };
  // A bucket without trades stays in the list, with null rates rather than zeros that would look
  // like a real result.
  const Json empty_bucket{
      {"label", "5-30min"}, {"count", 0}, {"win_rate", nullptr}, {"avg_pnl", nullptr}};
  // A bucket includes its upper edge: gaps 0 and 5 fall into the first, 30 into the second, 120
  // into the third and 500 into the last. At least two buckets with five or more trades are needed
  // for a verdict. Then 2 of 5 against 3 of 5 is a spread of 20 points, 显著, while 40 % against 50
  // % is only 轻度.
  run_cases({
      {"four trades",
       Trades{}.add(4, 2, {{"gap_minutes", 1}}).params,
       {{"/decision_cooling/reason", "no_data"}}},
      {"gaps absent", Trades{}.add(5, 2).params, {{"/decision_cooling/reason", "missing_gap"}}},
      {"every gap negative",
       Trades{}.add(6, 2, {{"gap_minutes", -1}}).params,
       {{"/decision_cooling/reason", "no_valid_gap"}}},
      {"bucket edges",
       cooling({{1, 0, 5}, {1, 0, 30}, {1, 0, 0}, {1, 0, 500}, {1, 0, 120}}),
       {{"/decision_cooling/buckets/0/count", 2},
        {"/decision_cooling/buckets/1/count", 1},
        {"/decision_cooling/buckets/2/count", 1},
        {"/decision_cooling/buckets/3/count", 1}}},
      {"one valid bucket",
       cooling({{6, 3, 1}}),
       {{"/decision_cooling/verdict", "样本不足"},
        {"/decision_cooling/advice", "样本不足以判断决策冷却效果."},
        {"/decision_cooling/edge_pct", 0.0},
        {"/decision_cooling/buckets/0/win_rate", 50.0},
        {"/decision_cooling/buckets/0/avg_pnl", 0.0},
        {"/decision_cooling/buckets/1", empty_bucket}}},
      {"four trades do not make a bucket valid",
       cooling({{5, 2, 1}, {4, 4, 500}}),
       {{"/decision_cooling/verdict", "样本不足"}}},
      {"a spread of 20",
       cooling({{5, 2, 1}, {5, 3, 500}}),
       {{"/decision_cooling/verdict", "显著"},
        {"/decision_cooling/edge_pct", 20.0},
        {"/decision_cooling/advice",
         "在 <5min 内开仓胜率仅 40.0%, 显著低于 >120min 的 60.0%, 建议强制冷却."},
        {"/deductions/decision_cooling", 15}}},
      {"a spread of 10",
       cooling({{5, 2, 1}, {10, 5, 500}}),
       {{"/decision_cooling/verdict", "轻度"},
        {"/decision_cooling/edge_pct", 10.0},
        {"/decision_cooling/advice", "间隔 < <5min 的胜率偏低, 可考虑加入 5 分钟冷却规则."}}},
      {"equal rates",
       cooling({{5, 2, 1}, {5, 2, 60}}),
       {{"/decision_cooling/verdict", "无明显差异"},
        {"/decision_cooling/edge_pct", 0.0},
        {"/decision_cooling/advice", "不同间隔之间胜率差异较小, 决策节奏稳定."}}},
  });
}

TEST(PsychologyFatigue, IntradayDecayAndLateNights) {
  auto fatigue = [](std::vector<std::tuple<int, int, int, int>> groups) {
    Trades t;  // count, wins, intraday index, hour
    for (auto [count, wins, idx, hour] : groups) {
      t.add(count, wins, {{"intraday_idx", idx}, {"open_hour", hour}});
    }
    return t.params;
  };
  const char* decay = "第 1 笔胜率 70.0% → 第 5th+ 跌至 50.0%, 存在显著疲劳衰减.";
  // Three trades are too few for any valid bucket, which shows that the correlation is simply
  // taken from the request and rounded to four decimals, whatever the trades say.
  Json with_corr = fatigue({{3, 1, 1, 8}});
  with_corr["daily_count_pnl_corr"] = 0.123456;
  // Indexes from 5 upwards share the last bucket, so 7 lands in 5th+. A decay signal needs three
  // valid buckets: 90 % falling to 10 % over two gives none. A drop of 5 is ignored, 10 gets the
  // mild text, 20 the strong one. Hour 5 is late night and hour 6 is not, and the late group is
  // null below five trades. Either signal alone is enough for the fatigue verdict.
  run_cases({
      {"no trades",
       {{"profit_net", Json::array()}, {"open_hour", Json::array()}},
       {{"/fatigue/reason", "no_data"}}},
      {"index absent",
       Trades{}.add(3, 1, {{"open_hour", 3}}).params,
       {{"/fatigue/reason", "missing_open_time"}}},
      {"hour absent",
       Trades{}.add(3, 1, {{"intraday_idx", 1}}).params,
       {{"/fatigue/reason", "missing_open_time"}}},
      {"all first trades",
       fatigue({{10, 5, 1, 8}}),
       {{"/fatigue/intraday_buckets/0/count", 10},
        {"/fatigue/intraday_buckets/1",
         {{"label", "2nd"}, {"count", 0}, {"win_rate", nullptr}, {"avg_pnl", nullptr}}},
        {"/fatigue/fatigue_signal", ""},
        {"/fatigue/verdict", "无明显疲劳"},
        {"/fatigue/late_night", nullptr},
        {"/fatigue/other_hours", {{"count", 10}, {"win_rate", 50.0}, {"avg_pnl", 0.0}}},
        {"/fatigue/daily_count_pnl_corr", 0.0}}},
      {"a drop of 20",
       fatigue({{10, 7, 1, 8}, {10, 6, 2, 8}, {10, 5, 7, 8}}),
       {{"/fatigue/fatigue_signal", decay},
        {"/fatigue/intraday_buckets/4/label", "5th+"},
        {"/fatigue/verdict", "存在疲劳信号"},
        {"/deductions/fatigue", 10},
        {"/issues/0/advice", decay},
        {"/issues/0/severity", "medium"}}},
      {"a drop of 10",
       fatigue({{10, 6, 1, 8}, {20, 11, 2, 8}, {10, 5, 3, 8}}),
       {{"/fatigue/fatigue_signal", "日内交易次数越多胜率轻微下降 (60.0% → 50.0%)."}}},
      {"a drop of 5",
       fatigue({{10, 6, 1, 8}, {50, 29, 2, 8}, {20, 11, 4, 8}}),
       {{"/fatigue/fatigue_signal", ""}, {"/fatigue/verdict", "无明显疲劳"}}},
      {"two valid buckets only",
       fatigue({{10, 9, 1, 8}, {10, 1, 2, 8}}),
       {{"/fatigue/fatigue_signal", ""}}},
      {"four late trades",
       fatigue({{4, 0, 1, 2}, {10, 9, 1, 12}}),
       {{"/fatigue/late_night", nullptr}, {"/fatigue/late_signal", ""}}},
      {"weak late nights",
       fatigue({{5, 2, 1, 5}, {20, 11, 1, 6}}),
       {{"/fatigue/late_night", {{"count", 5}, {"win_rate", 40.0}, {"avg_pnl", -2.0}}},
        {"/fatigue/late_signal", "凌晨 (0-6 UTC) 胜率 40.0% 显著低于其他时段 55.0%."},
        {"/fatigue/fatigue_signal", ""},
        {"/fatigue/verdict", "存在疲劳信号"},
        {"/issues/0/advice", "凌晨 (0-6 UTC) 胜率 40.0% 显著低于其他时段 55.0%."}}},
      {"correlation reported back", with_corr, {{"/fatigue/daily_count_pnl_corr", 0.1235}}},
  });
}

TEST(PsychologyWeeklyEmotion, WeekdaysAndMonthPeriods) {
  auto days = [](std::vector<std::tuple<int, int, int, int>> groups) {
    Trades t;  // count, wins, weekday, day of month
    for (auto [count, wins, day, dom] : groups) {
      t.add(count, wins, {{"open_weekday", day}, {"open_dom", dom}});
    }
    return t.params;
  };
  // Both a weak Monday of 10 wins in 25 and one of 2 in 5 come to 40.0 %, so two cases share this
  // text.
  const char* monday_note = "周一 胜率最低 (40.0%) — 可能存在情绪低谷, 建议减少该日交易.";
  // Weekday 0 is Monday and 6 is Sunday. A note needs a wide enough spread: 40 % against 60 %
  // produces one, 50 % against 60 % does not. On a tie for the lowest rate the earlier weekday is
  // named. Days 1 to 7, 8 to 21 and 22 to 31 form the three periods, so the edge case counts 1, 2
  // + 3 = 5 and 4 trades. An empty day has null averages but a total of 0.0.
  run_cases({
      {"no trades", {{"profit_net", Json::array()}}, {{"/weekly_emotion/reason", "no_data"}}},
      {"day of month without weekday",
       Trades{}.add(2, 1, {{"open_dom", 3}}).params,
       {{"/weekly_emotion/reason", "missing_open_time"}}},
      {"weekday without day of month",
       Trades{}.add(2, 1, {{"open_weekday", 3}}).params,
       {{"/weekly_emotion/reason", "missing_open_time"}}},
      {"all on Monday",
       days({{8, 5, 0, 3}}),
       {{"/weekly_emotion/available", true},
        {"/weekly_emotion/weekly/0",
         {{"day", "周一"},
          {"count", 8},
          {"win_rate", 62.5},
          {"avg_pnl", 2.5},
          {"total_pnl", 20.0}}},
        {"/weekly_emotion/weekly/6",
         {{"day", "周日"},
          {"count", 0},
          {"win_rate", nullptr},
          {"avg_pnl", nullptr},
          {"total_pnl", 0.0}}},
        {"/weekly_emotion/note", ""}}},
      {"a weak Monday",
       days({{25, 10, 0, 3}, {25, 15, 2, 3}, {25, 14, 4, 3}}),
       {{"/weekly_emotion/note", monday_note}}},
      {"a spread of 10",
       days({{10, 5, 0, 3}, {25, 15, 2, 3}, {25, 14, 4, 3}}),
       {{"/weekly_emotion/note", ""}}},
      {"the first of equal lows",
       days({{5, 2, 0, 3}, {5, 2, 1, 3}, {10, 7, 2, 3}, {10, 7, 3, 3}}),
       {{"/weekly_emotion/note", monday_note}}},
      {"period edges",
       days({{1, 1, 0, 7}, {2, 0, 0, 8}, {3, 1, 0, 21}, {4, 4, 0, 31}}),
       {{"/weekly_emotion/monthly/0",
         {{"period", "月初(1-7)"}, {"count", 1}, {"win_rate", 100.0}, {"avg_pnl", 10.0}}},
        {"/weekly_emotion/monthly/1/count", 5},
        {"/weekly_emotion/monthly/2/count", 4},
        {"/weekly_emotion/monthly/2/period", "月末(22-31)"}}},
  });
}

TEST(PsychologyRules, GroupsAndRounding) {
  using psychology::group_is_valid;
  using psychology::group_stats;
  // Five trades are the least for a valid group. The fifth has zero profit: it adds to the count
  // but not to the wins, giving 3 of 5.
  const std::vector<double> four{1, 2, -3, 4}, five{1, 2, -3, 4, 0};
  EXPECT_FALSE(group_is_valid(group_stats(four)));
  EXPECT_TRUE(group_is_valid(group_stats(five)));
  EXPECT_EQ(group_stats(five)["win_rate"], 60.0);  // a zero profit is not a win
  const std::vector<double> thirds{1, 0, 0};
  EXPECT_EQ(group_stats(thirds)["win_rate"], 33.33);
  // The double nearest to 1.005 lies slightly below it, so rounding to two decimals gives 1.0 and
  // not 1.01.
  EXPECT_EQ(group_stats(std::vector<double>{1.005})["avg_pnl"], 1.0);
}

// The typed road gives the JSON road's result and errors, value for value.
TEST(PsychologyTypedRoad, MatchesTheJsonRoad) {
  std::vector<double> p, lots, dur, gaps;
  std::vector<std::int64_t> hour, weekday, dom, idx;
  // A fixed seed makes the data the same on each run and platform. The unsigned multiplication
  // wraps modulo 2^64, which is well defined.
  std::uint64_t state = 12345;
  auto next = [&state] {
    state = state * 6364136223846793005ULL + 1442695040888963407ULL;
    // The top 53 bits scaled by 2^-53 fill a double exactly and give a value from 0 up to, but not
    // including, 1. Scaling and truncating it therefore never reaches the upper bound: next() * 24
    // stays within hours 0 to 23.
    return static_cast<double>(state >> 11) * 0x1p-53;
  };
  for (int i = 0; i < 3000; ++i) {
    // Profits run from about -90 to 110 in whole cents, with enough losses beyond 20 to set off
    // the revenge rule. The draws share one sequence, so adding or moving a next() call changes
    // all later data.
    p.push_back(std::round((next() - 0.45) * 20000) / 100);
    lots.push_back(0.01 * (1 + static_cast<int>(next() * 8)));
    dur.push_back(std::floor(next() * 20000));
    // The first gap is fixed and takes no draw. The others run from -5 to 294, so negative gaps,
    // which the analyses must skip, are present too.
    gaps.push_back(i == 0 ? 0.0 : std::floor(next() * 300) - 5);
    hour.push_back(static_cast<std::int64_t>(next() * 24));
    weekday.push_back(static_cast<std::int64_t>(next() * 7));
    dom.push_back(1 + static_cast<std::int64_t>(next() * 31));
    idx.push_back(1 + static_cast<std::int64_t>(next() * 7));
  }
  psychology::Request r;
  r.profit_net = p;
  r.lots = lots;
  r.duration_sec = dur;
  r.gap_minutes = gaps;
  r.open_hour = hour;
  r.open_weekday = weekday;
  r.open_dom = dom;
  r.intraday_idx = idx;
  r.daily_count_pnl_corr = -0.25;
  r.overconfidence_streak_min = 2;
  r.revenge_loss_threshold_usd = 20;
  // The JSON request uses the aliases streak_min and loss_threshold_usd where the typed one sets
  // the full names, so equality also shows that both spellings lead to the same settings.
  const Json params{{"profit_net", p},
                    {"lots", lots},
                    {"duration_sec", dur},
                    {"gap_minutes", gaps},
                    {"open_hour", hour},
                    {"open_weekday", weekday},
                    {"open_dom", dom},
                    {"intraday_idx", idx},
                    {"daily_count_pnl_corr", -0.25},
                    {"streak_min", 2},
                    {"loss_threshold_usd", 20}};
  const auto typed = psychology::compute(r);
  ASSERT_TRUE(typed.has_value());
  // Comparing the dumped text is stricter than comparing values, because number types and
  // formatting have to match as well.
  EXPECT_EQ(typed->dump(), call_ok(kMethod, params).dump());
  // These two checks make sure the random history really triggers both rules; equal summaries with
  // nothing flagged would say little.
  EXPECT_GT((*typed)["revenge_trading"]["count"].get<int>(), 0);
  EXPECT_GT((*typed)["overconfidence"]["count"].get<int>(), 0);

  // Errors: the first fault in the same order.
  const std::vector<double> bad{1.0, std::nan("")};
  const std::vector<std::int64_t> late{1, 24};
  psychology::Request e1;
  e1.profit_net = bad;
  EXPECT_EQ(psychology::compute(e1).error().message, "profit_net[1] 必须是有限数字");
  psychology::Request e2;
  e2.profit_net = std::span<const double>(p).first(2);
  e2.lots = std::span<const double>(lots).first(1);
  // Now there are two faults, a short lots series and an hour of 24. The element fault wins, just
  // as on the JSON road; removing the hours afterwards brings the length fault to light.
  e2.open_hour = late;
  EXPECT_EQ(psychology::compute(e2).error().message, "open_hour[1] 必须在 0..23");
  e2.open_hour.reset();
  EXPECT_EQ(psychology::compute(e2).error().message, "lots 长度必须与 profit_net 一致");
  // No trades are set here, so the settings are checked even when there is nothing to analyse.
  psychology::Request e3;
  e3.overconfidence_streak_min = 0;
  EXPECT_EQ(psychology::compute(e3).error().message, "overconfidence_streak_min 必须在 1..10000");
  // The streak has to be valid again, or its error could hide the one under test. A NaN cooldown
  // is reported as not finite rather than as out of range.
  e3.overconfidence_streak_min = 3;
  e3.revenge_cooldown_minutes = std::nan("");
  EXPECT_EQ(psychology::compute(e3).error().message, "revenge_cooldown_minutes 必须是有限数字");
}

}  // namespace
}  // namespace kovra::compute
