// The strategy-meta methods: the health check and its parts on a real statement that carries
// magic numbers, and each part on hand-made accounts whose answers are known by construction.
#include <gtest/gtest.h>

#include <cmath>
#include <kovra/compute_core.hpp>

#include "coded_texts.hpp"
#include "core_method_fixture.hpp"

namespace kovra::engine {
namespace {

using testing::json;

constexpr std::int64_t kDay = 86400;
constexpr std::int64_t kJan15 = 1705276800;  // 2024-01-15T00:00:00Z, a Monday

// Rows are filled by position, so the field order is part of how every test reads; a row that
// stops at the profit, such as {1, "EURUSD", "buy", 0, 600, 5.0}, takes 0.1 lots.
struct Row {
  std::int64_t magic;
  const char* symbol;
  const char* side;
  std::int64_t open;  // seconds after kJan15
  std::int64_t hold;  // seconds
  double profit;
  double lots = 0.1;
};

class StrategyMetaMethods : public testing::CoreMethodFixture {
 protected:
  // Tickets are numbered from 1 in row order, so row index 59 becomes ticket "60"; tests that look
  // up a ticket depend on this. Each call within a test passes its own hash.
  json account(const std::vector<Row>& rows, const std::string& hash) {
    std::vector<importers::ImportedTrade> trades;
    for (std::size_t i = 0; i < rows.size(); ++i) {
      const Row& x = rows[i];
      auto t = trade(std::to_string(i + 1), x.symbol, x.side, kJan15 + x.open,
                     kJan15 + x.open + x.hold, x.profit);
      t.magic = x.magic;
      t.lots = x.lots;
      trades.push_back(t);
    }
    return selection_of(std::move(trades), hash);
  }
  // Returns the error code of a call that must fail. If the call succeeds, the expectation records
  // it and the empty string comes back, so the error is never read from a result that has none.
  std::string refused(const std::string& method, const json& params) {
    auto r = call(method, params);
    EXPECT_FALSE(r.has_value()) << method << " " << params.dump();
    return r.has_value() ? std::string() : r.error().code;
  }
};

TEST_F(StrategyMetaMethods, HealthCheckOnARealStatementHoldsItsFiveParts) {
  const json sel = real();
  const json got = ok("strategy_meta.summary", sel);
  for (const char* part :
       {"pbo", "lifespan", "rule_inference", "ea_conflicts", "fingerprint_by_magic"}) {
    ASSERT_TRUE(got.contains(part)) << part;
    EXPECT_TRUE(got[part]["available"].is_boolean()) << part << got[part].dump();
    // A part may be unavailable on this statement, but then it has to say why; the reason is not
    // demanded of a part that answered.
    if (got[part]["available"] == false) EXPECT_TRUE(got[part]["reason"].is_string()) << part;
  }
  // The decay proxy is the core's own answer, and so are the degradation warning's figures.
  const json pbo_params = with(sel, {{"n_partitions", 8}});
  // The dumped text is compared rather than the values, because json equality treats 1 and 1.0 as
  // equal while their text differs.
  EXPECT_EQ(ok("strategy_meta.pbo", pbo_params).dump(),
            core_answer("strategy_meta.pbo", pbo_params).dump());
  // The summary was asked without n_partitions, so this match pins its own decay part to eight
  // partitions.
  EXPECT_EQ(got["pbo"].dump(), ok("strategy_meta.pbo", pbo_params).dump());
  const json dw_params =
      with(sel, {{"initial_balance", 10000.0}, {"window_trades", 30}, {"recent_windows", 3}});
  json warning = ok("strategy_meta.degradation_warning", dw_params);
  ASSERT_EQ(warning["available"], true) << warning.dump();
  // These four keys are added on top of the core's answer. Their presence is checked before they
  // are erased, since erasing a missing key would pass silently.
  for (const char* k : {"degradation_start", "confidence", "segments", "affected_trades"}) {
    EXPECT_TRUE(warning.contains(k)) << k;
    warning.erase(k);
  }
  // Pointers are used so that the erasures change the warning itself and not copies of its two
  // halves.
  for (json* w : {&warning["baseline"], &warning["recent"]}) {
    w->erase("date_from");
    w->erase("date_to");
  }
  json core = core_answer("strategy_meta.degradation_warning", dw_params);
  // A window without a loss has no profit factor; the core's stand-in for it is 999 or 0.
  for (std::size_t i = 0; i < warning["rolling_windows"].size(); ++i) {
    json& w = warning["rolling_windows"][i];
    json& c = core["rolling_windows"][i];
    w.erase("date_from");
    w.erase("date_to");
    // Both sides are brought to null here after the core's number is checked; otherwise the text
    // comparison below would fail on any window that has no loss.
    if (w["profit_factor"].is_null()) {
      EXPECT_TRUE(c["profit_factor"] == 999.0 || c["profit_factor"] == 0.0) << c.dump();
      c["profit_factor"] = nullptr;
    }
  }
  EXPECT_EQ(warning.dump(), core.dump());
}

TEST_F(StrategyMetaMethods, DegradationWindowWithoutALossHasNoProfitFactor) {
  // Ten wins of 5, then thirty trades alternating +10/-5: only the first window never loses.
  std::vector<Row> rows;
  // From day 10 on, even days win 10 and odd days lose 5, so any ten of these trades in a row win
  // 50 and lose 25.
  for (int d = 0; d < 40; ++d)
    rows.push_back({1, "EURUSD", "buy", d * kDay, 600, d < 10 ? 5.0 : (d % 2 ? -5.0 : 10.0)});
  const json got =
      ok("strategy_meta.degradation_warning",
         with(account(rows, "unbeaten"), {{"window_trades", 10}, {"recent_windows", 2}}));
  ASSERT_EQ(got["available"], true) << got.dump();
  // Windows follow one another without overlap: the first is days 0 to 9, all wins, and the second
  // days 10 to 19, at 50 / 25 = 2. A window moved by one day would still hold ten wins and give
  // null again.
  EXPECT_TRUE(got["rolling_windows"][0]["profit_factor"].is_null());
  EXPECT_DOUBLE_EQ(got["rolling_windows"][1]["profit_factor"].get<double>(), 2.0);
  // Two recent windows of ten take the last 20 trades, which leaves days 0 to 19 as the baseline:
  // wins of 50 + 50 against losses of 25 give 4.
  EXPECT_DOUBLE_EQ(got["baseline"]["profit_factor"].get<double>(), 4.0);
  EXPECT_DOUBLE_EQ(got["recent"]["profit_factor"].get<double>(), 2.0);
}

TEST_F(StrategyMetaMethods, DegradationWarningIsDatedAndPlacedFromTheTrades) {
  // Sixty daily trades: thirty alternating +10/-5, then thirty growing losses.
  std::vector<Row> rows;
  // The losses grow from -4.0 on day 30 to -6.9 on day 59. Each trade closes ten minutes after
  // midnight, so its opening and closing dates are the same.
  for (int d = 0; d < 60; ++d)
    rows.push_back(
        {1, "EURUSD", "buy", d * kDay, 600, d < 30 ? (d % 2 ? -5.0 : 10.0) : -1.0 - 0.1 * d});
  const json got =
      ok("strategy_meta.degradation_warning",
         with(account(rows, "fading"), {{"window_trades", 10}, {"recent_windows", 3}}));
  ASSERT_EQ(got["available"], true) << got.dump();
  // Three recent windows of ten trades make 30, so the split falls between day 29 (February 13)
  // and day 30 (February 14), exactly where the losses begin.
  EXPECT_EQ(got["recent_trade_count"], 30);
  EXPECT_EQ(got["baseline"]["date_from"], "2024-01-15");
  EXPECT_EQ(got["baseline"]["date_to"], "2024-02-13");
  EXPECT_EQ(got["recent"]["date_from"], "2024-02-14");
  EXPECT_EQ(got["recent"]["date_to"], "2024-03-14");
  // The start of the decline is the date of the first recent trade, not of the last good one.
  EXPECT_EQ(got["degradation_start"], "2024-02-14");
  EXPECT_EQ(got["rolling_windows"][0]["date_to"], "2024-01-24");
  EXPECT_EQ(got["confidence"]["level"], "low");
  // The note goes out coded, with its count, so each language words it.
  EXPECT_EQ(got["confidence"]["message_code"],
            json({{"code", "degradation.confidence"}, {"params", {{"n", 30}}}}));
  ASSERT_EQ(got["segments"]["symbol"].size(), 1u);
  EXPECT_EQ(got["segments"]["symbol"][0]["key"], "EURUSD");
  EXPECT_EQ(got["segments"]["symbol"][0]["status"], "decaying");
  ASSERT_EQ(got["affected_trades"].size(), 30u);
  // Ticket 60 is the last row, both the newest trade and, at -6.9, the largest loss. It opens at
  // midnight on day 59 and is held 600 seconds, hence 00:10:00.
  EXPECT_EQ(got["affected_trades"][0]["ticket"], "60");
  EXPECT_EQ(got["affected_trades"][0]["close_time"], "2024-03-14T00:10:00Z");
}

TEST_F(StrategyMetaMethods, DecayProxyOfAKnownSplitFindsEveryLaterSegmentBelow) {
  // 80 trades: the first 40 alternate +20/+10, the last 40 -10/-20; eight segments of ten.
  std::vector<Row> rows;
  for (int i = 0; i < 80; ++i) {
    const double p = i < 40 ? (i % 2 ? 10.0 : 20.0) : (i % 2 ? -20.0 : -10.0);
    rows.push_back({1, "EURUSD", "buy", i * kDay, 600, p});
  }
  const json got = ok("strategy_meta.pbo", with(account(rows, "split"), {{"n_partitions", 8}}));
  ASSERT_EQ(got["available"], true) << got.dump();
  // Every winning segment holds five 20s and five 10s: the mean is 15 and each trade lies 5 away,
  // so the deviation is sqrt(250 / 9), about 5.27, and the score about 2.85. The losing segments
  // mirror this with a mean of -15 and the same deviation.
  const double score = 15.0 / std::sqrt(10 * 25.0 / 9.0);  // mean over sample deviation
  // All four later segments score about -2.85, below the earlier half's 2.85, so the fraction is
  // the full 1.0 and the decay is twice the score, about -5.69.
  EXPECT_DOUBLE_EQ(got["temporal_decay_fraction"].get<double>(), 1.0);
  EXPECT_NEAR(got["first_half_avg_score"].get<double>(), score, 1e-12);
  EXPECT_NEAR(got["second_half_avg_score"].get<double>(), -score, 1e-12);
  EXPECT_NEAR(got["score_decay"].get<double>(), -2 * score, 1e-12);
  EXPECT_EQ(got["risk_level"], "high");
  EXPECT_EQ(got["segments"].size(), 8u);
}

TEST_F(StrategyMetaMethods, FingerprintFindsTheTwinAndKeepsTheOtherApart) {
  std::vector<Row> rows;
  // Ten weeks give each magic exactly ten trades, the smallest group that is still compared; one
  // week fewer would drop all three.
  for (int w = 0; w < 10; ++w) {
    // Magics 1 and 2: Monday 09:00 buys of EURUSD held ten minutes; magic 3: Monday 20:00 sells
    // of XAUUSD held two days. Only the weekday is shared with 3.
    rows.push_back({1, "EURUSD", "buy", w * 7 * kDay + 9 * 3600, 600, 10.0});
    // The twin differs by a minute in its entry and by the sign of its profit. The similarity of 1
    // expected below shows that neither sets the two apart.
    rows.push_back({2, "EURUSD", "buy", w * 7 * kDay + 9 * 3600 + 60, 600, -5.0});
    rows.push_back({3, "XAUUSD", "sell", w * 7 * kDay + 20 * 3600, 2 * kDay, 7.0});
  }
  const json sel = account(rows, "twins");
  const json got = ok("strategy_meta.fingerprint", sel);
  ASSERT_EQ(got["available"], true) << got.dump();
  EXPECT_EQ(got["by"], "magic");
  EXPECT_EQ(got["keys"], json({1, 2, 3}));
  const json& m = got["similarity_matrix"];
  EXPECT_DOUBLE_EQ(m[0][0].get<double>(), 1.0);
  EXPECT_NEAR(m[0][1].get<double>(), 1.0, 1e-12);
  EXPECT_NEAR(m[0][2].get<double>(), 0.2, 1e-12);  // one block of five in common
  // Read from the lower half of the matrix, this covers magic 2 against 3 and shows that the value
  // does not depend on which key comes first.
  EXPECT_NEAR(m[2][1].get<double>(), 0.2, 1e-12);
  // The twins are listed once, with the smaller magic as key_a, and not again as 2 against 1.
  ASSERT_EQ(got["suspicious_pairs"].size(), 1u);
  EXPECT_EQ(got["suspicious_pairs"][0]["key_a"], 1);
  EXPECT_EQ(got["suspicious_pairs"][0]["key_b"], 2);
  EXPECT_EQ(got["groups"][2], json({{"key", 3}, {"trade_count", 10}}));
  // By symbol the two EURUSD magics are one group against XAUUSD.
  const json by_symbol = ok("strategy_meta.fingerprint", with(sel, {{"by", "symbol"}}));
  EXPECT_EQ(by_symbol["keys"], json({"EURUSD", "XAUUSD"}));
  // One group is not enough; a group below ten trades is left out.
  const json lone = ok(
      "strategy_meta.fingerprint",
      account({{5, "EURUSD", "buy", 0, 600, 1.0}, {6, "EURUSD", "buy", kDay, 600, 1.0}}, "lone"));
  // Magics 5 and 6 have one trade each, so both fall under the minimum size and no group is left
  // to compare.
  EXPECT_EQ(lone["available"], false);
  EXPECT_EQ(lone["reason"], "need_at_least_2_groups");
  // An unknown name, an empty string and a number are all refused; none of them falls back to
  // grouping by magic.
  for (const json& by : {json("foo"), json(""), json(3)})
    EXPECT_EQ(refused("strategy_meta.fingerprint", with(sel, {{"by", by}})), "RPC.INVALID_PARAMS");
}

TEST_F(StrategyMetaMethods, ConflictsFindTwoEasTradingAgainstEachOther) {
  std::vector<Row> rows;
  for (int d = 0; d < 10; ++d) {
    // The size cycles through 10, 17 and 24 and the sign flips daily. Magic 2 always gets the
    // exact negative of magic 1, so their daily results correlate at -1.
    const double x = 10.0 + 7.0 * (d % 3);
    rows.push_back({1, "EURUSD", "buy", d * kDay + 3600, 3600, d % 2 ? x : -x});
    rows.push_back({2, "EURUSD", "sell", d * kDay + 3600, 3600, d % 2 ? -x : x});
    // Magic 3 trades another symbol and opens at 02:00, the second at which the other two close,
    // so it shares no position with them and must not raise a conflict.
    rows.push_back({3, "GBPUSD", "buy", d * kDay + 7200, 600, 1.0 + d});
  }
  const json got = ok("strategy_meta.ea_conflicts", account(rows, "against"));
  ASSERT_EQ(got["available"], true) << got.dump();
  EXPECT_EQ(got["n_magics"], 3);
  ASSERT_EQ(got["n_conflicts"], 1) << got.dump();
  const json& c = got["conflicts"][0];
  EXPECT_EQ(c["magic_a"], 1);
  EXPECT_EQ(c["magic_b"], 2);
  EXPECT_LT(c["correlation"].get<double>(), -0.9);
  // Both magics enter EURUSD at 01:00 on each of the ten days, one buying and one selling, which
  // makes one opposed entry a day.
  EXPECT_EQ(c["opposed_entries"], 10);
  // One pair can conflict for two reasons, the opposite results and the opposite positions; they
  // are gathered in a single conflict instead of two.
  EXPECT_EQ(c["kinds"], json({"offsetting", "opposed_positions"}));
  const json one =
      ok("strategy_meta.ea_conflicts", account({{4, "EURUSD", "buy", 0, 60, 1.0}}, "one-ea"));
  EXPECT_EQ(one["reason"], "need_at_least_2_magics");
}

TEST_F(StrategyMetaMethods, LifespanOfARepeatingPatternIsItsOwnSharpe) {
  // One trade a day, a five-day pattern; a ten-day window holds it twice.
  const double pattern[] = {10, 20, 30, -5, 15};
  std::vector<Row> rows;
  for (int d = 0; d < 40; ++d) rows.push_back({1, "EURUSD", "buy", d * kDay, 600, pattern[d % 5]});
  const json sel = account(rows, "pattern");
  const json got = ok("strategy_meta.lifespan", with(sel, {{"window_days", 10}}));
  ASSERT_EQ(got["available"], true) << got.dump();
  // The pattern's mean is 70 / 5 = 14 and its squared deviations sum to 670, or 1340 when held
  // twice. The sample deviation over ten days is sqrt(1340 / 9), about 12.2, and scaling by
  // sqrt(252) gives about 18.2. Any ten days in a row hold each value twice, so the window's
  // starting day does not matter.
  const double sharpe = 14.0 / std::sqrt(1340.0 / 9.0) * std::sqrt(252.0);
  EXPECT_NEAR(got["current_rolling_sharpe"].get<double>(), sharpe, 1e-9);
  EXPECT_EQ(got["rolling_history"].back()["date"], "2024-02-23");
  // Day indexes 4 to 39 make 36 entries, so the history begins before a full ten-day window
  // exists.
  EXPECT_EQ(got["rolling_history"].size(), 36u);  // from the fifth trading day on
  // A history that turns to losses trends down and is given a day count to zero only while the
  // current figure is positive.
  std::vector<Row> fading = rows;
  // Taking 14 off removes the pattern's mean, which leaves an average of -0.1 times the day: about
  // -4 at day 40 and -7.9 at day 79.
  for (int d = 40; d < 80; ++d)
    fading.push_back({1, "EURUSD", "buy", d * kDay, 600, pattern[d % 5] - 14.0 - d * 0.1});
  const json down =
      ok("strategy_meta.lifespan", with(account(fading, "fading"), {{"window_days", 10}}));
  EXPECT_LT(down["trend_slope_per_day"].get<double>(), -0.001);
  EXPECT_EQ(down["verdict"], "Rolling performance is weakening");
  EXPECT_LT(down["current_rolling_sharpe"].get<double>(), 0);
  // The current figure is already below zero, so there is no crossing left to count down to and
  // the field is null rather than zero or negative.
  EXPECT_TRUE(down["days_until_sharpe_zero"].is_null());
  const json few =
      ok("strategy_meta.lifespan",
         account({{1, "EURUSD", "buy", 0, 60, 1.0}, {1, "EURUSD", "buy", kDay, 60, 2.0}}, "few"));
  EXPECT_EQ(few["reason"], "not_enough_days");
  for (int w : {4, 366, -30})
    EXPECT_EQ(refused("strategy_meta.lifespan", with(sel, {{"window_days", w}})),
              "RPC.INVALID_PARAMS");
  // A fractional window is refused and not cut down to 7.
  EXPECT_EQ(refused("strategy_meta.lifespan", with(sel, {{"window_days", 7.5}})),
            "RPC.INVALID_PARAMS");
}

TEST_F(StrategyMetaMethods, RuleCluesNameFixedLotsLongBiasAndMartingaleSizing) {
  std::vector<Row> fixed, martingale;
  for (int d = 0; d < 30; ++d) {
    fixed.push_back({1, "EURUSD", "buy", d * kDay + 9 * 3600, 1800, d % 3 ? 5.0 : -4.0});
    // Odd days lose in the martingale account, so each even day after day 0 follows a loss and
    // doubles its lots. Day 0 has no trade before it and keeps 0.1.
    const bool lost_before = d > 0 && (d - 1) % 2 == 1;
    // Symbol, hour and holding time vary from row to row. Entries come no later than 11:00 and
    // last at most 70 minutes, so every trade closes before the next opens and the trade before is
    // the same by opening or closing time.
    martingale.push_back({1, d % 2 ? "EURUSD" : "GBPUSD", d % 4 ? "buy" : "sell",
                          d * kDay + (d % 12) * 3600, 1800 + 600 * (d % 5), d % 2 ? -3.0 : 6.0,
                          lost_before ? 0.2 : 0.1});
  }
  const json a = ok("strategy_meta.rule_inference", account(fixed, "fixed"));
  ASSERT_EQ(a["available"], true) << a.dump();
  const std::string hints = a["hints"].dump();
  for (const char* clue :
       {"Fixed lot size of about 0.10 lots", "long-only", "single-symbol", "UTC hour 9",
        "nearly fixed around 30 min", "Median holding time 30 min: an intraday style."})
    EXPECT_NE(hints.find(clue), std::string::npos) << clue << " in " << hints;
  EXPECT_DOUBLE_EQ(a["traits"]["buy_share"].get<double>(), 1.0);
  const json b = ok("strategy_meta.rule_inference", account(martingale, "martingale"));
  // Lots are 0.2 after each loss and 0.1 otherwise, hence the ratio of 2.
  EXPECT_NEAR(b["traits"]["lots_after_loss_ratio"].get<double>(), 2.0, 1e-12);
  EXPECT_NE(b["hints"].dump().find("martingale-like"), std::string::npos) << b.dump();
  // Each clue goes out beside its code and the figures its wording carries.
  testing::expect_one_code_per_text(a["hints"], a["hint_codes"]);
  testing::expect_one_code_per_text(b["hints"], b["hint_codes"]);
  // Percentages in the codes run to 100 while the buy_share trait above runs to 1, and the hours
  // travel as text, not as a number.
  const std::vector<std::pair<std::string, json>> clues = {
      {"rules.hint.holding_style", {{"minutes", 30.0}, {"style", "intraday"}}},
      {"rules.hint.fixed_holding", {{"minutes", 30.0}}},
      {"rules.hint.session_filter", {{"pct", 100.0}, {"hours", "9"}}},
      {"rules.hint.long_only", {{"pct", 100.0}}},
      {"rules.hint.fixed_lots", {{"lots", 0.1}}},
      {"rules.hint.single_symbol", {{"pct", 100.0}, {"symbol", "EURUSD"}}},
  };
  for (const auto& [code, params] : clues) testing::expect_coded(a["hint_codes"], code, params);
  testing::expect_coded(b["hint_codes"], "rules.hint.martingale", {{"ratio", 2.0}});
  const json none =
      ok("strategy_meta.rule_inference", account({{1, "EURUSD", "buy", 0, 60, 1.0}}, "tiny"));
  EXPECT_EQ(none["reason"], "too_few_trades");
  // With too few trades the list of codes is still present and empty, so a reader can walk it
  // without checking for it first.
  EXPECT_EQ(none["hint_codes"], json::array());
}

}  // namespace
}  // namespace kovra::engine
