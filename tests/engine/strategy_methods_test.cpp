// The strategy analyses: the core's figures through the engine on a real report, and the
// engine's own statistics on records whose answers are known by hand.
#include <gtest/gtest.h>

#include <kovra/compute_core.hpp>

#include "analysis/rating_inputs.hpp"
#include "engine_fixture.hpp"
#include "store/trade_frame.hpp"

namespace kovra::engine {
namespace {

using testing::json;

constexpr std::int64_t kDay = 86400;
constexpr std::int64_t kMon = 1704067200 + 7 * kDay;  // Monday 2024-01-08 00:00 UTC

class StrategyMethods : public testing::EngineFixture {
 protected:
  // Stores the trades as a new report and returns the parameters that select it. The counter gives
  // each report its own name, so one test can hold several accounts. If storing fails, the
  // expectation records it and the account id is null, so the missing result is never read.
  json account(std::vector<importers::ImportedTrade> trades) {
    importers::ImportedReport r;
    r.source_type = "mt4_html";
    r.trades = std::move(trades);
    auto s = store(r, "file" + std::to_string(++stored_));
    EXPECT_TRUE(s.has_value());
    return {{"account_id", s.has_value() ? (*s)["account_id"] : json()},
            {"initial_balance", 1000.0}};
  }
  // Imports the bundled report through the engine itself, so the tests that use it also depend on
  // the import working.
  json real() {
    const json imported = ok("imports.run", {{"file_path", KOVRA_REAL_FIXTURES
                                              "/mt5_strategy_tester_html/"
                                              "metaquotes-demo-1001-trades-hedge.html"}});
    return {{"account_id", imported["account_id"]},
            {"project_id", nullptr},
            {"filter", nullptr},
            {"initial_balance", 10000.0}};
  }
  // The base is taken by value, so a selection can be reused for several calls; a key present in
  // both takes its value from extra.
  static json with(json base, const json& extra) {
    for (const auto& [k, v] : extra.items()) base[k] = v;
    return base;
  }
  // The number sets both the ticket and the day. The profit is passed in and not worked out from
  // the prices, so the caller must keep the two consistent for a pip value to come out as
  // expected.
  static importers::ImportedTrade priced(int n, const char* side, double lots, double open_price,
                                         double close_price, double profit) {
    auto t =
        trade(std::to_string(n), "EURUSD", side, kMon + n * kDay, kMon + n * kDay + 3600, profit);
    t.lots = lots;
    t.open_price = open_price;
    t.close_price = close_price;
    return t;
  }
  // The test framework builds a new fixture for every test, so the count starts again from 0 each
  // time.
  int stored_ = 0;
};

// The methods the core answers give the core's own answer on the prepared parameters.
TEST_F(StrategyMethods, CoreFiguresOverARealReport) {
  const json sel = real();
  for (const auto& [method, extra] : std::vector<std::pair<const char*, json>>{
           {"strategy.drawdown_behavior", json::object()},
           {"strategy.monthly_autocorrelation", {{"max_lag", 3}}},
           {"strategy.monthly_full", json::object()},
           {"strategy.rolling_win_rate", {{"window", 50}}},
           {"strategy.frequency_trend", json::object()},
       }) {
    // Names the method in any failure inside the loop, where the same lines run for all five.
    SCOPED_TRACE(method);
    const json params = with(sel, extra);
    const json got = ok(method, params);
    // The snapshot holds the method name and parameters as prepared for the core; sending them
    // straight to the core gives the answer to compare with.
    const json snap = ok("computecore.snapshot_params", {{"method", method}, {"params", params}});
    auto core = kovra::compute::dispatch_method(snap["method"].get<std::string>(), snap["params"]);
    // The dispatch can come back empty or hold a failed result; both are ruled out before the
    // value is read.
    ASSERT_TRUE(core && core->has_value());
    EXPECT_EQ(got.dump(), core->value().dump());
  }
  const auto bad = call("strategy.rolling_win_rate", with(sel, {{"window", 0}}));
  ASSERT_FALSE(bad.has_value());  // the core's own bound on the window
}

TEST_F(StrategyMethods, RatingWeighsTheRecordHabits) {
  std::vector<importers::ImportedTrade> trades;
  for (int i = 0; i < 4; ++i) {
    // Trades 0 and 1 overlap (open for two days), the others one after another.
    auto t = trade(std::to_string(i), "EURUSD", "buy", kMon + i * kDay,
                   kMon + i * kDay + (i == 0 ? 2 * kDay : 3600), i % 2 ? -20 : 50);
    // Trades 0 and 1 get a stop and trade 0 alone a target: two of four give the 50 percent
    // checked below, and one of four the 25.
    if (i < 2) t.sl = 1.09;
    if (i == 0) t.tp = 1.2;
    trades.push_back(t);
  }
  const json got = ok("strategy.rating", account(trades));
  for (const char* k : {"overall", "grade", "discipline", "risk_control", "execution_stability",
                        "strategy_quality", "weights"})
    EXPECT_TRUE(got.contains(k)) << k;
  EXPECT_DOUBLE_EQ(got["inputs"]["sl_usage"], 50.0);
  EXPECT_DOUBLE_EQ(got["inputs"]["tp_usage"], 25.0);
  // Trade 0 closes in the second trade 2 opens, which does not count as overlap, so the most held
  // at once is trades 0 and 1.
  EXPECT_EQ(got["inputs"]["max_concurrent"], 2);
  // The mean is 37.5, which is reported as the whole number 38.
  EXPECT_EQ(got["discipline"], 38);  // round((50 + 25) / 2)
  EXPECT_EQ(got["inputs"]["trade_count"], 4);
}

// The most positions held at once: a close and an open in the same second do not overlap, a
// trade of no length holds nothing past its second, trades without an open time or closed before
// they opened are left out, and the order of the rows does not matter.
TEST(RatingInputs, MostPositionsHeldAtOnce) {
  struct Case {
    const char* name;
    std::vector<std::pair<std::int64_t, std::int64_t>> spans;  // open, close
    std::int64_t most;
  };
  // In the overlapping case all three are open from 250 to 260. In the last case the first three
  // are open from 240 to 250, while the fourth has already closed at 150. A trade of no length
  // counts as one when alone but adds nothing inside another, and an opening time of 0 means there
  // is none.
  const Case cases[] = {
      {"one trade", {{100, 200}}, 1},
      {"back to back in one second", {{100, 200}, {200, 300}}, 1},
      {"overlapping", {{100, 300}, {200, 400}, {250, 260}}, 3},
      {"equal opens", {{100, 300}, {100, 300}}, 2},
      {"no length inside another", {{100, 300}, {200, 200}}, 1},
      {"no length alone", {{200, 200}}, 1},
      {"no open time or closed before opening", {{0, 300}, {250, 100}, {100, 300}}, 1},
      {"rows out of close order", {{100, 900}, {200, 250}, {240, 800}, {100, 150}}, 3},
  };
  for (const Case& c : cases) {
    // Every case runs twice, sorted by closing time and in the order written, and must give the
    // same count both times.
    for (const bool by_close : {true, false}) {
      std::vector<store::TradeRecord> records;
      for (const auto& [open, close] : c.spans) {
        store::TradeRecord t;
        t.id = static_cast<std::int64_t>(records.size()) + 1;
        t.account_id = "acc";
        t.symbol = "EURUSD";
        t.side = "buy";
        t.open_time = open;
        t.close_time = close;
        t.lots = 1.0;
        records.push_back(t);
      }
      store::TradeFrame f = store::frame_of(records);
      if (by_close) f.sort_by_close();
      EXPECT_EQ(analysis::rating_inputs(f)["max_concurrent"], c.most)
          << c.name << (by_close ? "" : " (rows as given)");
    }
  }
}

TEST_F(StrategyMethods, DiagnosticsOfKnownShapes) {
  std::vector<importers::ImportedTrade> symmetric;
  int n = 0;
  // The comma makes the push and the increment one loop body, so the ticket and both times of a
  // trade use the same n before it moves on.
  for (const double p : {-2.0, -1.0, 0.0, 1.0, 2.0})
    symmetric.push_back(
        trade(std::to_string(n), "EURUSD", "buy", kMon + n * kDay, kMon + n * kDay + 60, p)),
        ++n;
  const json shape = ok("strategy.diagnostics", account(symmetric))["shape"];
  ASSERT_TRUE(shape["available"]);
  EXPECT_NEAR(shape["skewness"].get<double>(), 0.0, 1e-12);
  // The fourth powers average 34 / 5 = 6.8 and the squares 10 / 5 = 2, so the result is 6.8 / 2² -
  // 3 = -1.3. Both averages divide by all five values, not by four.
  EXPECT_NEAR(shape["excess_kurtosis"].get<double>(), 6.8 / 4.0 - 3.0, 1e-12);

  std::vector<importers::ImportedTrade> alternating;
  for (int i = 0; i < 20; ++i)
    alternating.push_back(trade("a" + std::to_string(i), "EURUSD", "buy", kMon + i * 3600,
                                kMon + i * 3600 + 60, i % 2 ? -1.0 : 1.0));
  const json got = ok("strategy.diagnostics", account(alternating));
  // The mean is 0, so the 19 neighbouring pairs each multiply to -1 and the squares sum to 20: -19
  // / 20 = -0.95.
  EXPECT_NEAR(got["serial"]["lag1_autocorrelation"].get<double>(), -0.95, 1e-12);
  EXPECT_EQ(got["serial"]["ljung_box"]["lags"], 4);
  // The first four autocorrelations are -0.95, 0.9, -0.85 and 0.8, which give a Ljung-Box
  // statistic of 20 x 22 x 0.175 = 77; on four lags that is far beyond chance.
  EXPECT_LT(got["serial"]["ljung_box"]["p_value"].get<double>(), 1e-3);
  EXPECT_TRUE(got.contains("mean_test") || got.contains("t_test") || got.contains("available"));
  // An account without trades still gets an answer with the serial section in it, marked
  // unavailable.
  EXPECT_FALSE(ok("strategy.diagnostics", account({}))["serial"]["available"]);
}

TEST_F(StrategyMethods, CostSensitivityPricesAPipFromTheTrades) {
  // 10 money per pip and lot on every trade: 10 pips at 0.1 lot for 10, -20 pips at 0.2 for -40,
  // 50 pips at 0.1 for 50.
  const json sel = account({priced(0, "buy", 0.1, 1.1000, 1.1010, 10),
                            priced(1, "sell", 0.2, 1.2000, 1.2020, -40),
                            priced(2, "buy", 0.1, 1.1000, 1.1050, 50)});
  const json got = ok("strategy.cost_sensitivity", with(sel, {{"spread_deltas", {1.0, -0.5}}}));
  ASSERT_TRUE(got["available"]) << got.dump();
  EXPECT_EQ(got["priced_trades"], 3);
  EXPECT_NEAR(got["pip_values"][0]["money_per_pip_per_lot"].get<double>(), 10.0, 1e-9);
  EXPECT_NEAR(got["breakeven_spread_delta_pips"].get<double>(), 5.0, 1e-9);  // 20 / (0.4 x 10)
  const json& rows = got["rows"];
  ASSERT_EQ(rows.size(), 2u);
  // One pip more on 0.4 lots in total at 10 a pip costs 4, which takes the net profit from 20 to
  // 16.
  EXPECT_NEAR(rows[0]["extra_cost"].get<double>(), 4.0, 1e-9);
  EXPECT_NEAR(rows[0]["net_profit"].get<double>(), 16.0, 1e-9);
  // The change is a fraction of the net profit despite the key's name: -4 / 20 = -0.2, not -20.
  EXPECT_NEAR(rows[0]["net_change_pct"].get<double>(), -0.2, 1e-9);
  EXPECT_NEAR(rows[1]["net_profit"].get<double>(), 22.0, 1e-9);        // half a pip narrower
  EXPECT_EQ(ok("strategy.cost_sensitivity", sel)["rows"].size(), 4u);  // the default deltas
  // An empty list, a null among the numbers, a delta of 1000 and a bare string are each refused as
  // invalid parameters, not skipped or replaced by the defaults.
  for (const json& deltas : {json::array(), json({1, nullptr}), json({1000}), json("1")}) {
    const auto r = call("strategy.cost_sensitivity", with(sel, {{"spread_deltas", deltas}}));
    ASSERT_FALSE(r.has_value()) << deltas.dump();
    EXPECT_EQ(r.error().code, "RPC.INVALID_PARAMS");
  }
}

TEST_F(StrategyMethods, ProfileAndMetricCheckOnARealReport) {
  const json sel = real();
  const json profile = ok("strategy.profile", sel);
  ASSERT_TRUE(profile["available"]);
  const json basic = ok("metrics.basic", sel);
  EXPECT_EQ(profile["metrics"]["net_profit"], basic["net_profit"]);
  EXPECT_EQ(profile["n_trades"], basic["trade_count"]);
  EXPECT_TRUE(profile["style"].contains("style"));
  // Buys and sells must add up to the basic trade count, so a trade dropped from both sides or
  // counted in both would show here.
  EXPECT_EQ(profile["sides"]["buy"]["trades"].get<std::size_t>() +
                profile["sides"]["sell"]["trades"].get<std::size_t>(),
            basic["trade_count"].get<std::size_t>());

  const json check = ok("quantstats.validate", sel);
  ASSERT_TRUE(check["available"]);
  EXPECT_EQ(check["checks"].size(), 8u);
  // Each of the eight comparisons has to agree on its own; the dump names the one that does not.
  for (const json& c : check["checks"]) EXPECT_TRUE(c["match"]) << c.dump();
  // Without trades both methods still answer, with available set to false, instead of returning an
  // error.
  EXPECT_FALSE(ok("quantstats.validate", account({}))["available"]);
  EXPECT_FALSE(ok("strategy.profile", account({}))["available"]);
}

}  // namespace
}  // namespace kovra::engine
