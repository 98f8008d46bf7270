// What the engine receives from the sixteen daily analysis commands.
#include <gtest/gtest.h>

#include "command_fixture.hpp"

namespace kovra {
namespace {

using nlohmann::json;

// Checks the name and the exact parameters under which the daily commands reach the engine. The
// first two tests walk tables of Case entries: each call goes through sent(), and the echoed
// parameters must match the entry's own ones laid over the three null selection keys. The third
// test sends arguments of the wrong type and watches the engine's request counter, which must
// stand still. SetUp starts the engine, since both the echo and the counter depend on it.
struct Case {
  const char* command;
  json args;
  const char* method;
  json params;  // beyond the selection triple
};

class DailyForwarding : public testing::CommandFixture {
 protected:
  void SetUp() override {
    CommandFixture::SetUp();
    ASSERT_TRUE(start());
  }
  // An expected key wins over the base, which is how a case replaces a null selection key, for
  // example account_id with the empty text.
  static json with(json base, const json& extra) {
    for (const auto& [k, v] : extra.items()) base[k] = v;
    return base;
  }
  const json sel_null = {{"account_id", nullptr}, {"filter", nullptr}, {"project_id", nullptr}};
};

TEST_F(DailyForwarding, EveryCommandSendsItsMethodWithItsDefaults) {
  // One entry for each command, with no arguments given, so the parameters listed are the
  // defaults. gap_threshold_minutes is the float 60.0 while window_minutes is the integer 60;
  // n_days has no default value and is sent as null.
  const std::vector<Case> cases = {
      {"kovra_daily_summary",
       json::object(),
       "daily.summary",
       {{"period", "this_week"}, {"n_days", nullptr}, {"initial_balance", 10000.0}}},
      {"kovra_daily_rolling_trend", json::object(), "daily.rolling_trend", json::object()},
      {"kovra_daily_top_worst_trades", json::object(), "daily.top_worst_trades", {{"n", 10}}},
      {"kovra_daily_monthly_target_eta",
       json::object(),
       "daily.monthly_target_eta",
       {{"target_amount", 3000.0}, {"period", "this_month"}}},
      {"kovra_daily_holding_time_split",
       json::object(),
       "daily.holding_time_split",
       {{"scatter_limit", 1000}}},
      {"kovra_daily_exit_reason_breakdown", json::object(), "daily.exit_reason_breakdown",
       json::object()},
      {"kovra_daily_entry_price_percentile", json::object(), "daily.entry_price_percentile",
       json::object()},
      {"kovra_daily_lot_pnl_scatter",
       json::object(),
       "daily.lot_pnl_scatter",
       {{"scatter_limit", 1000}}},
      {"kovra_daily_cooling_period", json::object(), "daily.cooling_period", json::object()},
      {"kovra_daily_whipsaw_detect",
       json::object(),
       "daily.whipsaw_detect",
       {{"gap_threshold_minutes", 60.0}}},
      {"kovra_daily_streak_timeline",
       json::object(),
       "daily.streak_timeline",
       {{"recent_limit", 200}}},
      {"kovra_daily_replay_timeline",
       json::object(),
       "daily.replay_timeline",
       {{"speed", 30}, {"trade_limit", 500}, {"initial_balance", 10000.0}}},
      {"kovra_daily_overnight_weekend", json::object(), "daily.overnight_weekend", json::object()},
      {"kovra_daily_holiday_performance", json::object(), "daily.holiday_performance",
       json::object()},
      {"kovra_daily_margin_timeline",
       json::object(),
       "daily.margin_timeline",
       {{"leverage", 100.0},
        {"initial_balance", 10000.0},
        {"contract_size", 100000.0},
        {"sample_limit", 500}}},
      {"kovra_daily_economic_event_impact",
       json::object(),
       "daily.economic_event_impact",
       {{"window_minutes", 60}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.command);
    const json got = sent(c.command, c.args);
    EXPECT_EQ(got["method"], c.method);
    // Comparing the dumps tells 60 from 60.0, which json's == would not; keys are sorted in both,
    // so their order in the tables is free.
    EXPECT_EQ(got["params"].dump(), with(sel_null, c.params).dump());
  }
}

// Given values are not clamped or swapped for defaults: n of -5 reaches the engine, and a target
// of 0 goes out as 0.0 and not as 3000.0. Whole numbers given for float parameters go out as
// floats, and an unknown key is dropped.
TEST_F(DailyForwarding, GivenValuesPassUnchanged) {
  // Used in the arguments and in the expectation, since the filter object must pass through whole.
  const json filter = {{"date_from", "2024-01-01"}};
  const std::vector<Case> cases = {
      // Only an absent or null period takes the default; the empty text goes out as it is.
      {"kovra_daily_summary",
       {{"period", ""}, {"nDays", 30}, {"initialBalance", 2500}, {"accountId", ""}},
       "daily.summary",
       {{"period", ""}, {"n_days", 30}, {"initial_balance", 2500.0}, {"account_id", ""}}},
      {"kovra_daily_summary",
       {{"period", nullptr}, {"initialBalance", nullptr}},
       "daily.summary",
       {{"period", "this_week"}, {"n_days", nullptr}, {"initial_balance", 10000.0}}},
      {"kovra_daily_top_worst_trades",
       {{"n", -5}, {"filter", filter}},
       "daily.top_worst_trades",
       {{"n", -5}, {"filter", filter}}},
      {"kovra_daily_monthly_target_eta",
       {{"targetAmount", 0}},
       "daily.monthly_target_eta",
       {{"target_amount", 0.0}, {"period", "this_month"}}},
      {"kovra_daily_margin_timeline",
       {{"leverage", 200}},
       "daily.margin_timeline",
       {{"leverage", 200.0},
        {"initial_balance", 10000.0},
        {"contract_size", 100000.0},
        {"sample_limit", 500}}},
      {"kovra_daily_whipsaw_detect",
       {{"gapThresholdMinutes", 15}, {"projectId", "p1"}},
       "daily.whipsaw_detect",
       {{"gap_threshold_minutes", 15.0}, {"project_id", "p1"}}},
      {"kovra_daily_replay_timeline",
       {{"speed", 300}, {"tradeLimit", 20}, {"initialBalance", 1}},
       "daily.replay_timeline",
       {{"speed", 300}, {"trade_limit", 20}, {"initial_balance", 1.0}}},
      {"kovra_daily_economic_event_impact",
       {{"windowMinutes", 15}, {"unknownKey", 1}},
       "daily.economic_event_impact",
       {{"window_minutes", 15}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.command) + " " + c.args.dump());
    const json got = sent(c.command, c.args);
    EXPECT_EQ(got["method"], c.method);
    EXPECT_EQ(got["params"].dump(), with(sel_null, c.params).dump());
  }
}

// 5.0 is refused for n although its value is whole, because args.dump() keeps the fraction and an
// integer is asked for. The other way round is allowed in the tests above: 2500 serves for a float
// balance. A boolean does not.
TEST_F(DailyForwarding, ArgumentsOfTheWrongKindNeverReachTheEngine) {
  for (const auto& [command, args] : std::vector<std::pair<const char*, json>>{
           {"kovra_daily_top_worst_trades", {{"n", 10.5}}},
           {"kovra_daily_top_worst_trades", {{"n", 5.0}}},
           {"kovra_daily_summary", {{"period", json::object()}}},
           {"kovra_daily_summary", {{"nDays", "30"}}},
           {"kovra_daily_monthly_target_eta", {{"targetAmount", "3000"}}},
           {"kovra_daily_economic_event_impact", {{"windowMinutes", 60.5}}},
           {"kovra_daily_replay_timeline", {{"initialBalance", true}}},
           {"kovra_daily_cooling_period", {{"accountId", 7}}},
       }) {
    // Read again for each entry, so a request that got through is blamed on its own command.
    const auto before = manager->next_id.load();
    EXPECT_EQ(run(command, args).kind, CommandOutcome::Kind::ArgumentFailure)
        << command << args.dump();
    EXPECT_EQ(manager->next_id.load(), before) << command << " reached the engine";
  }
}

}  // namespace
}  // namespace kovra
