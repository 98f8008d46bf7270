// Drawdown, sessions, pips and R multiples on small trade frames built by hand, checked figure by
// figure.
#include <gtest/gtest.h>

#include "analysis/drawdown.hpp"
#include "frame/instrument.hpp"
#include "frame/trade_series.hpp"
#include "import_store/import_quality.hpp"

namespace kovra::engine::analysis {
namespace {

// Builds a minute-long EURUSD buy with only close time and net profit chosen by the caller. Stop,
// target, prices and costs keep their defaults, so a test that needs one sets it afterwards.
store::TradeRecord closed(std::int64_t close_time, double profit) {
  store::TradeRecord t;
  t.open_time = close_time - 60;
  t.close_time = close_time;
  t.profit_net = profit;
  t.symbol = "EURUSD";
  t.side = "buy";
  return t;
}

TEST(Drawdown, PeriodsAndDepthsByHand) {
  const std::int64_t d = 86400;
  // Balance 1000 -> 1100 -> 990 -> 1045 -> 1120 (recovered) -> 1008 (open).
  const std::vector<store::TradeRecord> trades = {closed(d, 100), closed(2 * d, -110),
                                                  closed(3 * d, 55), closed(5 * d, 75),
                                                  closed(6 * d, -112)};
  // The start balance is the second argument; each trade then moves the balance by its profit_net
  // at its close time.
  const auto r = drawdown_analysis(trades, 1000.0);
  // 1120 - 1008 = 112 beats 1100 - 990 = 110, while both periods are 10 % of their own peak, so
  // the percentages tie and the amounts differ.
  EXPECT_DOUBLE_EQ(r["max_drawdown_abs"].get<double>(), 112.0);
  EXPECT_DOUBLE_EQ(r["max_drawdown_pct"].get<double>(), 10.0);
  EXPECT_DOUBLE_EQ(r["current_drawdown_pct"].get<double>(), 10.0);
  // The deeper period comes first even though it began later; the list does not follow time.
  ASSERT_EQ(r["drawdowns"].size(), 2u);
  const auto& deepest = r["drawdowns"][0];
  EXPECT_DOUBLE_EQ(deepest["depth_abs"].get<double>(), 112.0);
  EXPECT_EQ(deepest["recovered"], false);
  // A period still open leaves the key out altogether instead of holding null.
  EXPECT_FALSE(deepest.contains("recovery_time"));
  const auto& first = r["drawdowns"][1];
  EXPECT_DOUBLE_EQ(first["depth_abs"].get<double>(), 110.0);
  EXPECT_EQ(first["peak_time"], "1970-01-02T00:00:00Z");
  EXPECT_EQ(first["recovery_time"], "1970-01-06T00:00:00Z");
  // Counted from the peak at the close of day 1 to the recovery on day 5. The partial rise to 1045
  // on day 3 does not end the period.
  EXPECT_DOUBLE_EQ(first["duration_days"].get<double>(), 4.0);
  EXPECT_DOUBLE_EQ(r["longest_drawdown_days"].get<double>(), 4.0);
  EXPECT_DOUBLE_EQ(r["avg_drawdown_pct"].get<double>(), 10.0);
  ASSERT_EQ(r["underwater"].size(), 5u);
  // Compared as text because a double comparison would accept -0.0 as equal to 0.0.
  EXPECT_EQ(r["underwater"][0]["drawdown_pct"].dump(), "0.0");
  EXPECT_DOUBLE_EQ(r["underwater"][1]["drawdown_pct"].get<double>(), -10.0);
}

TEST(Drawdown, CurveIsThinnedKeepingTheDeepestPoint) {
  std::vector<store::TradeRecord> trades;
  // The balance climbs to 10537, drops to 10037 at trade 537 and ends at 10499, still under its
  // peak. The trough is a single point among 1000, which plain even thinning to 100 could skip.
  for (int i = 0; i < 1000; ++i) trades.push_back(closed(i * 60 + 60, i == 537 ? -500.0 : 1.0));
  const auto r = drawdown_analysis(trades, 10000.0, 100);
  EXPECT_EQ(r["underwater"].size(), 100u);
  double worst = 0;
  for (const auto& p : r["underwater"]) worst = std::fmin(worst, p["drawdown_pct"].get<double>());
  EXPECT_DOUBLE_EQ(-worst, r["max_drawdown_pct"].get<double>());
}

TEST(Drawdown, BoundedPeriodListKeepsTheDeepestAndCountsAll) {
  // Ten periods of depths 1..10 (a loss, then a win that recovers it), in a shuffled order.
  const int depths[] = {3, 9, 1, 10, 4, 7, 2, 8, 6, 5};
  std::vector<store::TradeRecord> trades;
  std::int64_t t = 86400;
  for (int depth : depths) {
    // Each loss starts from a fresh peak, because the win before it overshoots by 0.5; the depth
    // in money is therefore exactly the number in the table.
    trades.push_back(closed(t += 3600, -depth));
    trades.push_back(closed(t += 3600, depth + 0.5));
  }
  const auto all = drawdown_analysis(trades, 10000.0);
  // The fourth argument bounds the list of periods. The third bounds the curve, and 20 trades stay
  // far below 5000, so the curves can be compared whole.
  const auto top = drawdown_analysis(trades, 10000.0, 5000, 3);
  ASSERT_EQ(all["drawdowns"].size(), 10u);
  ASSERT_EQ(top["drawdowns"].size(), 3u);
  EXPECT_EQ(top["drawdown_count"], 10);
  for (std::size_t k = 0; k < 3; ++k) {
    EXPECT_EQ(top["drawdowns"][k].dump(), all["drawdowns"][k].dump());
    // Depths 10, 9 and 8, in that order.
    EXPECT_DOUBLE_EQ(top["drawdowns"][k]["depth_abs"].get<double>(), 10.0 - static_cast<double>(k));
  }
  // Everything but the list is over every period, whatever the bound.
  for (const char* key :
       {"avg_drawdown_pct", "longest_drawdown_days", "max_drawdown_abs", "max_drawdown_pct",
        "current_drawdown_pct", "drawdown_count", "underwater"}) {
    EXPECT_EQ(top[key].dump(), all[key].dump()) << key;
  }
  // A bound of 0 means an empty list, not an unlimited one.
  EXPECT_EQ(drawdown_analysis(trades, 10000.0, 5000, 0)["drawdowns"].size(), 0u);
}

TEST(Instrument, SessionsFollowLocalOpeningHours) {
  struct Case {
    std::int64_t t;
    const char* session;
  };
  const std::int64_t jan15 = 1705276800;  // 2024-01-15 (winter), 00:00 UTC
  const std::int64_t jul15 = 1721001600;  // 2024-07-15 (summer), 00:00 UTC
  // New York is UTC-5 in January and UTC-4 in July. The last row depends on it: 21:30 UTC is 17:30
  // in summer time, but the winter offset would make it 16:30, a New York hour.
  const std::vector<Case> cases = {
      {jan15 + 1 * 3600, "asia"},             // 10:00 Tokyo
      {jan15 + 9 * 3600, "london"},           // 09:00 London
      {jan15 + 14 * 3600, "overlap_lon_ny"},  // 14:00 London, 09:00 New York
      {jan15 + 20 * 3600, "ny"},              // 15:00 New York
      {jan15 + 23 * 3600, "off_hours"},
      {jul15 + 7 * 3600, "london"},                // 08:00 BST
      {jul15 + 12 * 3600, "overlap_lon_ny"},       // 08:00 EDT
      {jul15 + 20 * 3600 + 30 * 60, "ny"},         // 16:30 EDT
      {jul15 + 21 * 3600 + 30 * 60, "off_hours"},  // 17:30 EDT
  };
  for (const auto& c : cases) EXPECT_EQ(market_session(c.t), c.session) << c.t;
  // 2024-01-15 was a Monday, day 0 in this count.
  EXPECT_EQ(weekday_monday0(jan15), 0);
  EXPECT_EQ(hour_of_day(jan15 + 5 * 3600 + 59), 5);
}

TEST(Instrument, PipsAndRMultiples) {
  store::TradeRecord t;
  t.symbol = "USDJPY";
  t.side = "sell";
  t.open_price = 150.00;
  t.close_price = 149.50;
  t.sl = 150.25;
  // The sell gains 150.00 - 149.50 = 0.50, or 50 pips of 0.01; the stop lies 0.25 away, or 25
  // pips, so the trade made 50 / 25 = 2 R.
  EXPECT_NEAR(trade_pips(t), 50.0, 1e-9);
  EXPECT_NEAR(stop_pips(t), 25.0, 1e-9);
  EXPECT_NEAR(r_multiple(t), 2.0, 1e-9);
  // A stop moved to the entry or into profit no longer measures the risk taken.
  for (double trailed : {150.00, 149.80}) {
    t.sl = trailed;
    EXPECT_TRUE(std::isnan(r_multiple(t))) << trailed;
  }
  // The sides mirror: for a buy the stop must lie below the entry. 150.10 is already in profit and
  // gives NaN, while 149.75 risks 0.25 for a gain of 0.50.
  t.side = "buy";
  t.close_price = 150.50;
  t.sl = 150.10;
  EXPECT_TRUE(std::isnan(r_multiple(t)));
  t.sl = 149.75;
  EXPECT_NEAR(r_multiple(t), 2.0, 1e-9);
  t.sl.reset();
  // Without a stop the result is NaN, so callers have to test for it before averaging.
  EXPECT_TRUE(std::isnan(r_multiple(t)));
  // The broker suffix and lower case must not hide the symbol.
  EXPECT_EQ(pip_spec("XAUUSD.m", 2000).pip_size, 0.1);
  EXPECT_EQ(pip_spec("eurusd", 1.1).pip_size, 0.0001);
  EXPECT_TRUE(pip_spec("US30", 38000).estimated);
}

TEST(ImportQuality, RatesAndLevels) {
  std::vector<store::TradeRecord> trades;
  for (int i = 0; i < 200; ++i) {
    auto t = closed(86400 * (i + 1), i % 2 ? 5.0 : -3.0);
    t.sl = 1.0;
    t.tp = 2.0;
    // Four distinct values, 0 to 3, and the expected count of 4 includes 0.
    t.magic = i % 4;
    t.commission = -1.0;
    trades.push_back(t);
  }
  auto q = imports::quality_report(trades);
  EXPECT_EQ(q["level"], "good");
  EXPECT_EQ(q["score"], 100);
  EXPECT_EQ(q["stats"]["magic_count"], 4);
  EXPECT_EQ(q["stats"]["trading_days"], 200);
  // The comma keeps both changes in the one loop body; every trade loses its stop and its
  // commission, so both rates become 1.0.
  for (auto& t : trades) t.sl.reset(), t.commission = 0.0;
  q = imports::quality_report(trades);
  EXPECT_DOUBLE_EQ(q["stats"]["missing_sl_rate"].get<double>(), 1.0);
  EXPECT_DOUBLE_EQ(q["stats"]["zero_cost_rate"].get<double>(), 1.0);
  EXPECT_EQ(q["level"], "review");
  EXPECT_EQ(q["issues"].size(), 2u);
}

}  // namespace
}  // namespace kovra::engine::analysis
