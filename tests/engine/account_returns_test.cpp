// Tests of the accounts of a selection as the portfolio search reads them: each account's day
// returns over the days on which any of them closed a trade.
#include "analysis/account_returns.hpp"

#include <gtest/gtest.h>

#include <kovra/numeric.hpp>
#include <memory>

#include "core_bridge/core_requests.hpp"

namespace kovra::engine::analysis {
namespace {

using Json = nlohmann::json;
constexpr std::int64_t kDay = 86400;
constexpr std::int64_t kStart = 1704067200;  // 2024-01-01T00:00:00Z

store::TradeRecord closed(std::string account, std::int64_t day, double profit) {
  store::TradeRecord t;
  t.account_id = std::move(account);
  t.symbol = "EURUSD";
  t.side = "buy";
  t.lots = 0.1;
  t.close_time = kStart + day * kDay + 3600;
  t.open_time = t.close_time - 600;
  t.profit_net = profit;
  return t;
}

AnalysisData two_accounts() {
  AnalysisData d;
  d.initial_balance = 1000.0;
  d.selection.account_ids = {"b", "a", "idle"};
  d.trade_list =
      std::make_shared<const std::vector<store::TradeRecord>>(std::vector<store::TradeRecord>{
          closed("a", 0, 100), closed("b", 0, -50), closed("a", 2, -110), closed("a", 2, 55),
          closed("b", 5, 20), closed("c", 5, 1)});
  return d;
}

TEST(AccountReturns, DayReturnsOverTheDaysAnyAccountTraded) {
  const AccountReturns r =
      account_returns(two_accounts(), {{"constraints", {{"initial_balances", {{"b", 500}}}}}});
  // The selection's order first, then an account seen only in the trades.
  EXPECT_EQ(r.ids, (std::vector<std::string>{"b", "a", "idle", "c"}));
  EXPECT_EQ(r.balances, (std::vector<double>{500.0, 1000.0, 1000.0, 1000.0}));
  // Days 0, 2 and 5; each return against the balance before the day.
  EXPECT_EQ(r.returns[0], (std::vector<double>{-0.1, 0.0, 20.0 / 450.0}));
  EXPECT_EQ(r.returns[1], (std::vector<double>{0.1, -55.0 / 1100.0, 0.0}));
  EXPECT_EQ(r.returns[2], (std::vector<double>{0.0, 0.0, 0.0}));
  ASSERT_EQ(r.stats.size(), 4U);
  EXPECT_EQ(r.stats[1]["account_id"], "a");
  EXPECT_EQ(r.stats[1]["net_profit"], 45.0);
  EXPECT_EQ(r.stats[2]["calmar"], nullptr);  // no trades, no drawdown
  EXPECT_EQ(r.stats[2]["sharpe"], nullptr);
}

store::TradeRecord at(std::string account, std::int64_t seconds, double profit) {
  store::TradeRecord t = closed(std::move(account), 0, profit);
  t.close_time = kStart + seconds;
  t.open_time = t.close_time - 600;
  return t;
}

// An account's own figures are the dashboard's: the core's trade metrics of its trades alone.
TEST(AccountReturns, AccountFiguresAreTheDashboards) {
  AnalysisData d;
  d.initial_balance = 1000.0;
  std::vector<store::TradeRecord> trades{
      // One day: up 100, then down 50 within it. The day's sum hides the fall.
      at("day", 3600, 100), at("day", 7200, -50),
      // Four months with a loss in the middle.
      at("long", 3600, 80), at("long", 30 * kDay, -120), at("long", 61 * kDay, 30),
      at("long", 120 * kDay, 60)};
  d.trade_list = std::make_shared<const std::vector<store::TradeRecord>>(trades);
  const AccountReturns r = account_returns(d, Json::object());
  ASSERT_EQ(r.ids, (std::vector<std::string>{"day", "long"}));

  const Json& day = r.stats[0];
  EXPECT_EQ(day["net_profit"], 50.0);
  EXPECT_EQ(day["max_dd_pct"], 4.55);  // 1100 down to 1050, trade by trade
  EXPECT_EQ(day["sharpe"], nullptr);   // one trading day: no Sharpe, as on the dashboard
  EXPECT_EQ(day["calmar"], nullptr);   // too short a span to annualise

  // The same figures as the dashboard's metrics of a selection holding the account alone.
  AnalysisData alone;
  alone.initial_balance = 1000.0;
  alone.trade_list = std::make_shared<const std::vector<store::TradeRecord>>(
      std::vector<store::TradeRecord>(trades.begin() + 2, trades.end()));
  const Json m = *compute::basic::compute_metrics(basic_request(alone));
  const Json& long_run = r.stats[1];
  EXPECT_EQ(long_run["net_profit"], compute::round2_away(m["net_profit"].get<double>()));
  EXPECT_EQ(long_run["max_dd_pct"], compute::round2_away(m["max_drawdown_pct"].get<double>()));
  EXPECT_EQ(long_run["sharpe"], compute::round4_away(m["sharpe"].get<double>()));
  ASSERT_TRUE(m["calmar"].is_number()) << m.dump();
  EXPECT_EQ(long_run["calmar"], compute::round4_away(m["calmar"].get<double>()));
  EXPECT_EQ(long_run["max_dd_pct"], 11.11);  // 1080 down to 960
}

TEST(AccountReturns, ReturnsStayWithinWhatTheSearchTakes) {
  AnalysisData d;
  d.initial_balance = 1.0;
  d.trade_list = std::make_shared<const std::vector<store::TradeRecord>>(
      std::vector<store::TradeRecord>{closed("a", 0, -5), closed("a", 1, 3), closed("b", 1, 5e9)});
  // Unusable capital falls back to the selection's balance.
  const AccountReturns r =
      account_returns(d, {{"constraints", {{"initial_balances", {{"a", -2}}}}}});
  EXPECT_EQ(r.returns[0], (std::vector<double>{-1.0, 0.0}));  // below zero: no return
  EXPECT_EQ(r.returns[1], (std::vector<double>{0.0, 1000000.0}));
}

}  // namespace
}  // namespace kovra::engine::analysis
