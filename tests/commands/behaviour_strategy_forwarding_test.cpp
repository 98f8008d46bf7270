// What the engine receives from the strategy-meta, coaching, stress-scenario and psychology
// commands, and the calls the shell refuses before the engine sees them.
#include <gtest/gtest.h>

#include "forwarding_cases.hpp"

namespace kovra {
namespace {

using nlohmann::json;

using testing::with;
// Selection fields expected in the engine call when the caller gives no account, project or
// filter. with() puts further keys on top and replaces those already there, so a row lists only
// what differs.
const json kSel = testing::kNullSelection;

// Fixture for the table tests. A row for expect_sent holds the command, the caller's arguments,
// the engine method and the parameters the engine should get. A row for expect_refused holds only
// a command and arguments that must fail before reaching the engine.
class BehaviourStrategyForwarding : public testing::ForwardingFixture {};

TEST_F(BehaviourStrategyForwarding, StrategyMetaRowsSendTheirDefaults) {
  const json degradation = {
      {"initial_balance", 10000.0}, {"recent_windows", 3}, {"window_trades", 30}};
  // Caller names are camelCase and engine names snake_case. A null "by" counts as left out and
  // gives the default "magic", while an empty string is a value and is passed on. Zero and
  // negative numbers aren't replaced either: nPartitions -4 arrives as -4. For recentWindows,
  // 4294967295 is the largest unsigned 32-bit value and must arrive unchanged.
  expect_sent({
      {"kovra_strategy_meta_summary", json::object(), "strategy_meta.summary", kSel},
      {"kovra_strategy_meta_summary",
       {{"accountId", ""}, {"filter", json::object()}},
       "strategy_meta.summary",
       with(kSel, {{"account_id", ""}, {"filter", json::object()}})},
      {"kovra_strategy_meta_fingerprint", json::object(), "strategy_meta.fingerprint",
       with(kSel, {{"by", "magic"}})},
      {"kovra_strategy_meta_fingerprint",
       {{"by", nullptr}},
       "strategy_meta.fingerprint",
       with(kSel, {{"by", "magic"}})},
      {"kovra_strategy_meta_fingerprint",
       {{"by", ""}},
       "strategy_meta.fingerprint",
       with(kSel, {{"by", ""}})},
      {"kovra_strategy_meta_pbo", json::object(), "strategy_meta.pbo",
       with(kSel, {{"n_partitions", 8}})},
      {"kovra_strategy_meta_pbo",
       {{"nPartitions", -4}},
       "strategy_meta.pbo",
       with(kSel, {{"n_partitions", -4}})},
      {"kovra_strategy_meta_lifespan", json::object(), "strategy_meta.lifespan",
       with(kSel, {{"window_days", 30}})},
      {"kovra_strategy_meta_ea_conflicts",
       {{"projectId", "p"}},
       "strategy_meta.ea_conflicts",
       with(kSel, {{"project_id", "p"}})},
      {"kovra_strategy_meta_rule_inference", json::object(), "strategy_meta.rule_inference", kSel},
      {"kovra_strategy_meta_degradation_warning", json::object(),
       "strategy_meta.degradation_warning", with(kSel, degradation)},
      {"kovra_strategy_meta_degradation_warning",
       {{"initialBalance", 0}, {"windowTrades", 0}, {"recentWindows", 4294967295}},
       "strategy_meta.degradation_warning",
       with(kSel,
            {{"initial_balance", 0.0}, {"recent_windows", 4294967295}, {"window_trades", 0}})},
  });
  // Marks the edges of the number types. windowTrades is an unsigned 32-bit count, so 12.5, -1 and
  // 4294967296 are refused. nPartitions is signed, so 2147483648, one past the 32-bit maximum, is
  // refused. Strings aren't turned into numbers, nor the number 3 into text.
  expect_refused({
      {"kovra_strategy_meta_degradation_warning", {{"windowTrades", 12.5}}},
      {"kovra_strategy_meta_degradation_warning", {{"windowTrades", -1}}},
      {"kovra_strategy_meta_degradation_warning", {{"windowTrades", 4294967296}}},
      {"kovra_strategy_meta_degradation_warning", {{"initialBalance", "10000"}}},
      {"kovra_strategy_meta_pbo", {{"nPartitions", 2147483648}}},
      {"kovra_strategy_meta_lifespan", {{"windowDays", 7.5}}},
      {"kovra_strategy_meta_fingerprint", {{"by", 3}}},
  });
}

TEST_F(BehaviourStrategyForwarding, CoachRowsSendTheirDefaults) {
  // The shell fills in defaults but doesn't judge ranges: zero and negative nPoints go through as
  // given. The two blacklists have different default minimums, 10 for symbols and 20 for sessions.
  // candidate_minutes is sent as null when left out, and an empty list stays an empty list, so the
  // engine can tell the two apart.
  expect_sent({
      {"kovra_coach_summary", json::object(), "coach.summary", kSel},
      {"kovra_coach_simulate_sl_curve", json::object(), "coach.simulate_sl_curve",
       with(kSel, {{"n_points", 30}})},
      {"kovra_coach_simulate_sl_curve",
       {{"nPoints", 0}},
       "coach.simulate_sl_curve",
       with(kSel, {{"n_points", 0}})},
      {"kovra_coach_simulate_sl_curve",
       {{"nPoints", -5}},
       "coach.simulate_sl_curve",
       with(kSel, {{"n_points", -5}})},
      {"kovra_coach_optimal_sl", json::object(), "coach.optimal_sl", kSel},
      {"kovra_coach_optimal_tp",
       {{"accountId", "a"}},
       "coach.optimal_tp",
       with(kSel, {{"account_id", "a"}})},
      {"kovra_coach_optimal_holding", json::object(), "coach.optimal_holding",
       with(kSel, {{"n_buckets", 6}})},
      {"kovra_coach_symbol_blacklist", json::object(), "coach.symbol_blacklist",
       with(kSel, {{"min_count", 10}})},
      {"kovra_coach_session_blacklist", json::object(), "coach.session_blacklist",
       with(kSel, {{"min_count", 20}})},
      {"kovra_coach_session_blacklist",
       {{"minCount", 0}},
       "coach.session_blacklist",
       with(kSel, {{"min_count", 0}})},
      {"kovra_coach_entry_cooldown", json::object(), "coach.entry_cooldown",
       with(kSel, {{"candidate_minutes", nullptr}})},
      {"kovra_coach_entry_cooldown",
       {{"candidateMinutes", {5, 30}}},
       "coach.entry_cooldown",
       with(kSel, {{"candidate_minutes", {5.0, 30.0}}})},
      {"kovra_coach_entry_cooldown",
       {{"candidateMinutes", json::array()}},
       "coach.entry_cooldown",
       with(kSel, {{"candidate_minutes", json::array()}})},
  });
  // A list is refused as a whole when one entry isn't a number. A null inside it isn't skipped,
  // even though leaving out the entire list is allowed.
  expect_refused({
      {"kovra_coach_simulate_sl_curve", {{"nPoints", 7.5}}},
      {"kovra_coach_optimal_holding", {{"nBuckets", "6"}}},
      {"kovra_coach_entry_cooldown", {{"candidateMinutes", {5, "30"}}}},
      {"kovra_coach_entry_cooldown", {{"candidateMinutes", {5, nullptr}}}},
  });
}

TEST_F(BehaviourStrategyForwarding, StressScenarioRowsSendTheirDefaults) {
  // Defaults are filled in per command, so replay_one gets a balance but no leverage, while
  // summary and margin_call get both. An explicit leverage of 0 stays 0.0 instead of becoming 100.
  // The list command sends an empty object: even a given accountId is dropped. An empty scenario
  // name is passed on to the engine.
  expect_sent({
      {"kovra_stress_scenarios_summary", json::object(), "stress_scenarios.summary",
       with(kSel, {{"initial_balance", 10000.0}, {"leverage", 100.0}})},
      {"kovra_stress_scenarios_summary",
       {{"leverage", 0}},
       "stress_scenarios.summary",
       with(kSel, {{"initial_balance", 10000.0}, {"leverage", 0.0}})},
      {"kovra_stress_scenarios_list",
       {{"accountId", "a"}},
       "stress_scenarios.list",
       json::object()},
      {"kovra_stress_scenarios_replay_one",
       {{"scenario", "chf_2015"}},
       "stress_scenarios.replay_one",
       with(kSel, {{"initial_balance", 10000.0}, {"scenario", "chf_2015"}})},
      {"kovra_stress_scenarios_replay_one",
       {{"scenario", ""}},
       "stress_scenarios.replay_one",
       with(kSel, {{"initial_balance", 10000.0}, {"scenario", ""}})},
      {"kovra_stress_scenarios_replay_all", json::object(), "stress_scenarios.replay_all",
       with(kSel, {{"initial_balance", 10000.0}})},
      {"kovra_stress_scenarios_correlation_breakdown", json::object(),
       "stress_scenarios.correlation_breakdown",
       with(kSel, {{"crisis_factor", 1.0}, {"initial_balance", 10000.0}})},
      {"kovra_stress_scenarios_margin_call", json::object(), "stress_scenarios.margin_call",
       with(kSel,
            {{"initial_balance", 10000.0}, {"leverage", 100.0}, {"margin_call_level_pct", 50.0}})},
      {"kovra_stress_scenarios_liquidity_drought", json::object(),
       "stress_scenarios.liquidity_drought",
       with(kSel, {{"slippage_pct_per_trade", 0.5}, {"spread_multiplier", 3.0}})},
  });
  // scenario has no default, so leaving it out and passing null are both refused, unlike the empty
  // string accepted above.
  expect_refused({
      {"kovra_stress_scenarios_replay_one", json::object()},
      {"kovra_stress_scenarios_replay_one", {{"scenario", nullptr}}},
      {"kovra_stress_scenarios_margin_call", {{"leverage", "100"}}},
  });
}

TEST_F(BehaviourStrategyForwarding, PsychologyRowsSendTheirThresholds) {
  // Defaults of the summary, which carries the thresholds of two checks in one call and so
  // prefixes them with revenge or overconfidence. The single commands below send their thresholds
  // without the prefix.
  const json summary = {{"overconfidence_position_jump_pct", 50.0},
                        {"overconfidence_streak_min", 3},
                        {"revenge_cooldown_minutes", 30.0},
                        {"revenge_loss_threshold_usd", 50.0},
                        {"revenge_position_jump_pct", 50.0}};
  // The nested with() changes one threshold and keeps the other four at their defaults before the
  // selection is added. For revenge, a cooldown of 0 is kept and only the two missing thresholds
  // are filled in. Fatigue forwards no thresholds: streakMin and lossThresholdUsd are ignored
  // without an error, and only the selection is sent.
  expect_sent({
      {"kovra_psychology_summary", json::object(), "psychology.summary", with(kSel, summary)},
      {"kovra_psychology_summary",
       {{"overconfidenceStreakMin", -2}},
       "psychology.summary",
       with(kSel, with(summary, {{"overconfidence_streak_min", -2}}))},
      {"kovra_psychology_revenge",
       {{"cooldownMinutes", 0}},
       "psychology.revenge",
       with(
           kSel,
           {{"cooldown_minutes", 0.0}, {"loss_threshold_usd", 50.0}, {"position_jump_pct", 50.0}})},
      {"kovra_psychology_overconfidence", json::object(), "psychology.overconfidence",
       with(kSel, {{"position_jump_pct", 50.0}, {"streak_min", 3}})},
      {"kovra_psychology_loss_aversion", json::object(), "psychology.loss_aversion", kSel},
      {"kovra_psychology_decision_cooling", json::object(), "psychology.decision_cooling", kSel},
      {"kovra_psychology_fatigue",
       {{"streakMin", 5}, {"lossThresholdUsd", 1}},
       "psychology.fatigue",
       kSel},
      {"kovra_psychology_weekly_emotion", json::object(), "psychology.weekly_emotion", kSel},
  });
  // The streak minimum is a signed 32-bit whole number. That is why -2 is accepted above while 2.5
  // and 2147483648, one past the maximum, are refused here.
  expect_refused({
      {"kovra_psychology_summary", {{"revengeLossThresholdUsd", "50"}}},
      {"kovra_psychology_summary", {{"overconfidenceStreakMin", 2.5}}},
      {"kovra_psychology_overconfidence", {{"streakMin", 2147483648}}},
  });
}

}  // namespace
}  // namespace kovra
