// The psychology, coaching and stress-scenario methods over the selection: the core's figures on
// a real statement, and hand-made accounts with known answers (a revenge trade after a loss, a
// crisis replay of known positions, a margin call at a known level).
#include <gtest/gtest.h>

#include <cmath>
#include <kovra/compute_core.hpp>
#include <tuple>

#include "common/time_text.hpp"
#include "core_method_fixture.hpp"

namespace kovra::engine {
namespace {

using testing::json;

constexpr std::int64_t kDay = 86400;
constexpr std::int64_t kJan15 = 1705276800;  // 2024-01-15T00:00:00Z

class BehaviourStressMethods : public testing::CoreMethodFixture {};

TEST_F(BehaviourStressMethods, EveryMethodOnARealStatementIsTheCoresAnswer) {
  const json sel = real();
  const json summary = ok("psychology.summary", sel);
  // The core's answer, with the rows of the flagged revenge trades in place of its empty list.
  json core = core_answer("psychology.summary", sel);
  const json& samples = summary["revenge_trading"]["samples"];
  EXPECT_EQ(samples.size(),
            std::min<std::size_t>(summary["revenge_trading"]["count"].get<std::size_t>(), 50));
  core["revenge_trading"]["samples"] = samples;
  EXPECT_EQ(summary.dump(), core.dump());
  const std::vector<std::pair<const char*, const char*>> sections = {
      {"psychology.revenge", "revenge_trading"},
      {"psychology.overconfidence", "overconfidence"},
      {"psychology.loss_aversion", "loss_aversion"},
      {"psychology.decision_cooling", "decision_cooling"},
      {"psychology.fatigue", "fatigue"},
      {"psychology.weekly_emotion", "weekly_emotion"}};
  for (const auto& [method, section] : sections)
    EXPECT_EQ(ok(method, sel).dump(), summary[section].dump()) << method;
  for (const auto& [method, params] : std::vector<std::pair<std::string, json>>{
           {"coach.summary", sel},
           {"coach.entry_cooldown", with(sel, {{"candidate_minutes", {5.0, 30.0}}})},
           {"stress_scenarios.summary",
            with(sel, {{"initial_balance", 10000.0}, {"leverage", 100.0}})},
           {"stress_scenarios.liquidity_drought",
            with(sel, {{"spread_multiplier", 3.0}, {"slippage_pct_per_trade", 0.5}})}}) {
    SCOPED_TRACE(method);
    EXPECT_EQ(ok(method, params).dump(), core_answer(method, params).dump());
  }
  // The cap curve is the core's, with the page's flag and note beside its points.
  const json params = with(sel, {{"n_points", 30}});
  json curve = ok("coach.simulate_sl_curve", params);
  ASSERT_EQ(curve["available"], true) << curve.dump();
  bool up = true, down = true;
  const json& pts = curve["points"];
  for (std::size_t i = 1; i < pts.size(); ++i) {
    up = up && pts[i]["simulated_total_pnl"] >= pts[i - 1]["simulated_total_pnl"];
    down = down && pts[i]["simulated_total_pnl"] <= pts[i - 1]["simulated_total_pnl"];
  }
  EXPECT_EQ(curve["best_is_monotonic_artifact"], up || down);
  EXPECT_TRUE(curve["method_note"].is_string());
  curve.erase("best_is_monotonic_artifact");
  curve.erase("method_note");
  EXPECT_EQ(curve.dump(), core_answer("coach.simulate_sl_curve", params).dump());
  // The core bounds the settings the commands pass through unchecked.
  for (const auto& [method, params] : std::vector<std::pair<std::string, json>>{
           {"coach.simulate_sl_curve", with(sel, {{"n_points", -5}})},
           {"coach.symbol_blacklist", with(sel, {{"min_count", 0}})},
           {"psychology.overconfidence", with(sel, {{"streak_min", -2}})},
           {"strategy_meta.pbo", with(sel, {{"n_partitions", -4}})}}) {
    auto r = call(method, params);
    ASSERT_FALSE(r.has_value()) << method;
    EXPECT_EQ(r.error().code, "COMPUTE.INVALID_PARAMS") << method;
  }
}

TEST_F(BehaviourStressMethods, ARevengeTradeAfterALossIsCountedUnderTheGivenThresholds) {
  // Twenty trades a day apart; trade 6 doubles the lots ten minutes after trade 5 lost 100.
  std::vector<importers::ImportedTrade> trades;
  std::int64_t at = kJan15;
  for (int i = 0; i < 20; ++i) {
    const bool revenge = i == 5;
    const std::int64_t open = revenge ? trades.back().close_time + 600 : at;
    auto t = trade(std::to_string(i + 1), "EURUSD", "buy", open, open + 1800,
                   i == 4 ? -100.0 : (i % 2 ? 20.0 : -10.0));
    t.lots = revenge ? 0.2 : 0.1;
    trades.push_back(t);
    at += kDay;
  }
  const json sel = selection_of(trades, "revenge");
  const json got = ok("psychology.revenge", with(sel, {{"loss_threshold_usd", 50.0},
                                                       {"cooldown_minutes", 30.0},
                                                       {"position_jump_pct", 50.0}}));
  ASSERT_EQ(got["available"], true) << got.dump();
  EXPECT_EQ(got["count"], 1);
  EXPECT_DOUBLE_EQ(got["ratio"].get<double>(), 0.05);
  EXPECT_EQ(got["verdict"], "轻度");
  // The flagged trade as a row: its ticket, open time, the loss before it and the lots change.
  ASSERT_EQ(got["samples"].size(), 1u) << got.dump();
  const json& row = got["samples"][0];
  EXPECT_EQ(row["trade_id"], "6");
  EXPECT_EQ(row["open_time"], format_utc(trades[5].open_time));
  EXPECT_DOUBLE_EQ(row["prev_loss"].get<double>(), -100.0);
  EXPECT_DOUBLE_EQ(row["prev_lots"].get<double>(), 0.1);
  EXPECT_DOUBLE_EQ(row["this_lots"].get<double>(), 0.2);
  EXPECT_DOUBLE_EQ(row["gap_minutes"].get<double>(), 10.0);
  EXPECT_DOUBLE_EQ(row["this_pnl"].get<double>(), 20.0);
  // A cooldown shorter than the ten-minute gap, or a loss threshold above the loss, finds none.
  EXPECT_EQ(ok("psychology.revenge", with(sel, {{"cooldown_minutes", 5.0}}))["count"], 0);
  EXPECT_EQ(ok("psychology.revenge", with(sel, {{"loss_threshold_usd", 150.0}}))["count"], 0);
  // The summary with the same thresholds reports the same section and deducts for it.
  const json summary = ok("psychology.summary", sel);
  EXPECT_EQ(summary["revenge_trading"]["count"], 1);
  EXPECT_EQ(summary["deductions"]["revenge"], 8);
}

TEST_F(BehaviourStressMethods, CrisisReplayAndMarginCallOfKnownPositions) {
  // Two one-lot EURCHF trades and two one-lot EURUSD trades, one a day: +100, -100, +100, -100.
  std::vector<importers::ImportedTrade> trades;
  const char* symbols[] = {"EURCHF", "EURUSD", "EURCHF", "EURUSD"};
  for (int i = 0; i < 4; ++i) {
    auto t = trade(std::to_string(i + 1), symbols[i], "buy", kJan15 + i * kDay,
                   kJan15 + i * kDay + 3600, i % 2 ? -100.0 : 100.0);
    t.lots = 1.0;
    trades.push_back(t);
  }
  const json sel = selection_of(trades, "crisis");
  // Half the trades touch CHF: concurrency max(2/4 * 3, 1) = 1.5, a -30 % shock on one lot of
  // 100,000 loses 30,000 per trade, 45,000 in all: 450 % of a 10,000 account.
  const json chf = ok("stress_scenarios.replay_one",
                      with(sel, {{"scenario", "chf_2015"}, {"initial_balance", 10000.0}}));
  ASSERT_EQ(chf["available"], true) << chf.dump();
  EXPECT_EQ(chf["n_affected_trades"], 2);
  EXPECT_EQ(chf["n_total_trades"], 4);
  EXPECT_DOUBLE_EQ(chf["estimated_loss_usd"].get<double>(), -45000.0);
  EXPECT_DOUBLE_EQ(chf["estimated_loss_pct"].get<double>(), -450.0);
  EXPECT_EQ(chf["verdict"], "可能爆仓");
  const json yen = ok("stress_scenarios.replay_one", with(sel, {{"scenario", "yen_2024"}}));
  EXPECT_EQ(yen["verdict"], "未受影响");
  // Daily results +-100: sample deviation sqrt(40000 / 3), a -3 sigma day leaves 1000 - 346.41.
  const double after = 1000.0 - 3.0 * std::sqrt(40000.0 / 3.0);
  const json at70 =
      ok("stress_scenarios.margin_call",
         with(sel,
              {{"initial_balance", 1000.0}, {"leverage", 100.0}, {"margin_call_level_pct", 70.0}}));
  EXPECT_NEAR(at70["equity_after_3sigma_day"].get<double>(), after, 0.005);
  EXPECT_DOUBLE_EQ(at70["margin_call_threshold_usd"].get<double>(), 700.0);
  EXPECT_EQ(at70["would_trigger_margin_call"], true);
  const json at60 = ok("stress_scenarios.margin_call",
                       with(sel, {{"initial_balance", 1000.0}, {"margin_call_level_pct", 60.0}}));
  EXPECT_EQ(at60["would_trigger_margin_call"], false);
  // Every setting the caller gives is the one used (the frame's road once dropped them).
  const json drought = ok("stress_scenarios.liquidity_drought",
                          with(sel, {{"spread_multiplier", 5.0}, {"slippage_pct_per_trade", 1.5}}));
  EXPECT_DOUBLE_EQ(drought["spread_multiplier"].get<double>(), 5.0) << drought.dump();
  EXPECT_DOUBLE_EQ(drought["slippage_pct_per_trade"].get<double>(), 1.5);
  EXPECT_DOUBLE_EQ(at70["margin_call_level_pct"].get<double>(), 70.0);
  auto refused =
      call("stress_scenarios.margin_call", with(sel, {{"margin_call_level_pct", 150.0}}));
  ASSERT_FALSE(refused.has_value());
  EXPECT_EQ(refused.error().code, "COMPUTE.INVALID_PARAMS");
  // The library lists the five scenarios by key, whatever the parameters.
  const json list = ok("stress_scenarios.list", json::object());
  ASSERT_EQ(list["count"], 5);
  std::vector<std::string> keys;
  for (const json& s : list["scenarios"]) keys.push_back(s["key"]);
  EXPECT_EQ(keys, (std::vector<std::string>{"chf_2015", "brexit_2016", "covid_2020", "yen_2024",
                                            "crypto_winter_2022"}));
  EXPECT_EQ(list["scenarios"][0]["name"], "瑞郎黑天鹅 (2015-01-15)");
}

TEST_F(BehaviourStressMethods, CrisisReplayValuesALotInTheAccountsCurrency) {
  // USDJPY at 150 (1 lot), EURGBP (2 lots) and EURJPY at 162 (0.5 lot). On a yen account a lot
  // of USDJPY is 100,000 x 150 = 15,000,000 JPY and one of EURJPY 16,200,000 JPY, each at its own
  // price; EURGBP joins no yen leg, so its 100,000 EUR go at the latest EURJPY price, 16,200,000.
  // A dollar account keeps 100,000 a lot.
  const std::tuple<const char*, const char*, double, double, double> pairs[] = {
      {"USDJPY", "buy", 1.0, 150.0, 10.0},
      {"EURGBP", "sell", 2.0, 0.86, -20.0},
      {"EURJPY", "buy", 0.5, 162.0, 30.0}};
  struct Case {
    std::string currency, scenario;
    int affected;
    double loss, pct;
  };
  const Case cases[] = {
      // yen: USDJPY and EURJPY, concurrency max(2/3 x 3, 1) = 2; average position
      // (15,000,000 + 0.5 x 16,200,000) / 2 = 11,550,000, a 10 % shock twice.
      {"JPY", "yen_2024", 2, -2310000.0, -231.0},
      // EURGBP alone, concurrency 1: 10 % of 2 x 16,200,000.
      {"JPY", "brexit_2016", 1, -3240000.0, -324.0},
      // The dollar account: (1 + 0.5) / 2 lots of 100,000, 10 % twice; 2 lots of 100,000.
      {"USD", "yen_2024", 2, -15000.0, -1.5},
      {"USD", "brexit_2016", 1, -20000.0, -2.0},
  };
  for (const Case& c : cases) {
    importers::ImportedReport r;
    r.source_type = "mt4_html";
    r.summary.currency = c.currency;
    for (std::size_t i = 0; i < std::size(pairs); ++i) {
      const auto& [symbol, side, lots, price, profit] = pairs[i];
      auto t = trade(std::to_string(i + 1), symbol, side, kJan15 + std::int64_t(i) * kDay,
                     kJan15 + std::int64_t(i) * kDay + 3600, profit);
      t.lots = lots;
      t.open_price = price;
      t.close_price = price;
      r.trades.push_back(t);
    }
    auto stored = store(r, "lot-value-" + c.currency + "-" + c.scenario);
    ASSERT_TRUE(stored.has_value()) << stored.error().message;
    const json sel = {{"account_id", (*stored)["account_id"]},
                      {"project_id", nullptr},
                      {"filter", nullptr},
                      {"initial_balance", 1000000.0},
                      {"scenario", c.scenario}};
    const json got = ok("stress_scenarios.replay_one", sel);
    ASSERT_EQ(got["available"], true) << c.currency << " " << c.scenario << got.dump();
    EXPECT_EQ(got["n_affected_trades"], c.affected) << c.currency << " " << c.scenario;
    EXPECT_DOUBLE_EQ(got["estimated_loss_usd"].get<double>(), c.loss)
        << c.currency << " " << c.scenario;
    EXPECT_DOUBLE_EQ(got["estimated_loss_pct"].get<double>(), c.pct)
        << c.currency << " " << c.scenario;
    // The summary replays the same way, and the JSON road reads the same values.
    const json summary = ok("stress_scenarios.summary", sel);
    EXPECT_EQ(summary.dump(), core_answer("stress_scenarios.summary", sel).dump()) << c.currency;
  }
}

}  // namespace
}  // namespace kovra::engine
