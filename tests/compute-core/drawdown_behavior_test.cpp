// How a trader behaves in drawdown versus out of it, on small stated histories.
#include <gtest/gtest.h>

#include "call.hpp"

namespace kovra::compute {
namespace {

using nlohmann::json;
using testing::call_error;
using testing::call_ok;

json behavior(const json& params) { return call_ok("drawdown_behavior.compute", params); }

TEST(DrawdownBehavior, StatedSplit) {
  // The equity after each trade runs 110, 90, 95, 125, 120 against peaks 110, 110, 110, 125, 125.
  // A trade belongs to the drawdown group when the equity after it is below the peak, so trades 2,
  // 3 and 5 do, including the loss that starts the fall, while the win of 30 that reaches a new
  // peak does not.
  json r = behavior({{"profit_net", {10, -20, 5, 30, -5}},
                     {"initial_balance", 100},
                     {"lots", {1, 2, 1, 1, 3}},
                     {"duration_sec", {3600, 7200, 1800, 3600, 900}}});
  // Sums before rounding: profit -20 + 5 - 5 = -20 over 3 trades is -6.67, and 9900 seconds over 3
  // trades is 3300 seconds, or 0.92 hours.
  EXPECT_EQ(r["in_drawdown"].dump(),
            R"({"avg_duration_h":0.92,"avg_lots":2.0,"avg_profit":-6.67,"label":"回撤期",)"
            R"("total_profit":-20.0,"trade_count":3,"win_rate":33.33})");
  EXPECT_EQ(r["outside_drawdown"].dump(),
            R"({"avg_duration_h":1.0,"avg_lots":1.0,"avg_profit":20.0,"label":"非回撤期",)"
            R"("total_profit":40.0,"trade_count":2,"win_rate":100.0})");
  // Each delta is the drawdown figure minus the other one, so a negative win_rate delta means
  // fewer wins in drawdown.
  EXPECT_EQ(r["comparison"].dump(),
            R"({"avg_duration_h":{"delta":-0.08,"in_dd":0.92,"outside_dd":1.0},)"
            R"("avg_lots":{"delta":1.0,"in_dd":2.0,"outside_dd":1.0},)"
            R"("avg_profit":{"delta":-26.67,"in_dd":-6.67,"outside_dd":20.0},)"
            R"("win_rate":{"delta":-66.67,"in_dd":33.33,"outside_dd":100.0}})");
  EXPECT_EQ(r["dd_trade_count"], 3);
  EXPECT_EQ(r["ok_trade_count"], 2);
  EXPECT_EQ(r["n"], 5);
}

TEST(DrawdownBehavior, BackToPeakIsOutsideAndMissingSeriesAreZero) {
  // Equity goes 110, 100, 110. The last trade only equals the peak, and that is enough to count as
  // outside.
  json r = behavior({{"profit_net", {10, -10, 10}}, {"initial_balance", 100}});
  EXPECT_EQ(r["dd_trade_count"], 1);
  EXPECT_EQ(r["ok_trade_count"], 2);
  EXPECT_EQ(r["outside_drawdown"]["avg_lots"].dump(), "0.0");
  EXPECT_EQ(r["comparison"]["avg_lots"].dump(), R"({"delta":0.0,"in_dd":0.0,"outside_dd":0.0})");
  EXPECT_EQ(r["comparison"]["avg_duration_h"]["delta"].dump(), "0.0");
}

TEST(DrawdownBehavior, AllWinningLeavesEmptyDrawdownGroup) {
  json r = behavior({{"profit_net", {1, 2}}});
  // A group without trades keeps its full shape with zeros, so a reader of the reply needs no
  // special case for it. The comparison also takes its win rate as 0, hence 0 - 100 = -100.
  EXPECT_EQ(r["in_drawdown"].dump(),
            R"({"avg_duration_h":0.0,"avg_lots":0.0,"avg_profit":0.0,"label":"回撤期",)"
            R"("total_profit":0.0,"trade_count":0,"win_rate":0.0})");
  EXPECT_EQ(r["comparison"]["win_rate"].dump(),
            R"({"delta":-100.0,"in_dd":0.0,"outside_dd":100.0})");
}

TEST(DrawdownBehavior, EmptyAndNullInputs) {
  const char* empty = R"({"comparison":{},"in_drawdown":{},"n":0,"outside_drawdown":{}})";
  EXPECT_EQ(behavior({{"profit_net", nullptr}}).dump(), empty);
  // With no trades the reply is given before "lots" is judged; the same "x" is an error once there
  // is a trade.
  EXPECT_EQ(behavior({{"profit_net", json::array()}, {"lots", "x"}}).dump(), empty);

  json nan_lot = behavior({{"profit_net", {1, -2}}, {"lots", {1, nullptr}}});
  // The group shows the unknown average as null, but the comparison replaces it with 0, so its
  // delta is 0 - 1 = -1.
  EXPECT_EQ(nan_lot["in_drawdown"]["avg_lots"].dump(), "null");
  EXPECT_EQ(nan_lot["comparison"]["avg_lots"].dump(),
            R"({"delta":-1.0,"in_dd":0.0,"outside_dd":1.0})");

  // From the null on, the running equity is NaN and can be compared with no peak. The second and
  // third trades land in neither group, while n still counts all three, so the two group counts
  // need not add up to n.
  json nan_profit = behavior({{"profit_net", {1, nullptr, 2}}});
  EXPECT_EQ(nan_profit["dd_trade_count"], 0);
  EXPECT_EQ(nan_profit["ok_trade_count"], 1);
  EXPECT_EQ(nan_profit["n"], 3);

  // A NaN starting balance spoils the equity from the first trade, which leaves both groups empty.
  json nan_balance = behavior({{"profit_net", {1, 2}}, {"initial_balance", nullptr}});
  EXPECT_EQ(nan_balance["dd_trade_count"], 0);
  EXPECT_EQ(nan_balance["ok_trade_count"], 0);
  EXPECT_EQ(nan_balance["n"], 2);
}

TEST(DrawdownBehavior, InitialBalanceReading) {
  // From 5000 a loss of 6000 and a gain of 100 stay below the peak; from 10000 (the default for a
  // boolean) as well, but the text "5000" must be read as a number, not ignored.
  json text = behavior({{"profit_net", {100, -50}}, {"initial_balance", "5000"}});
  json number = behavior({{"profit_net", {100, -50}}, {"initial_balance", 5000}});
  EXPECT_EQ(text.dump(), number.dump());
  json boolean = behavior({{"profit_net", {-20000, 1}}, {"initial_balance", true}});
  json fallback = behavior({{"profit_net", {-20000, 1}}});
  EXPECT_EQ(boolean.dump(), fallback.dump());
}

TEST(DrawdownBehavior, ParameterErrors) {
  struct Case {
    json params;
    const char* message;
  };
  // Null is allowed where an array is expected, but other types are not. Optional series must
  // match profit_net in length, because their entries are paired with trades by position; both a
  // shorter and a longer one are refused.
  const Case cases[] = {
      {{{"profit_net", 3}}, "profit_net 必须为数组"},
      {{{"profit_net", {1, "x"}}}, "profit_net[1] 非数值"},
      {{{"profit_net", {1}}, {"lots", "x"}}, "lots 必须为数组或 null"},
      {{{"profit_net", {1}}, {"lots", {true}}}, "lots[0] 非数值"},
      {{{"profit_net", {1}}, {"duration_sec", 7}}, "duration_sec 必须为数组或 null"},
      {{{"profit_net", {1, 2}}, {"lots", {1}}}, "lots 长度必须与 profit_net 一致"},
      {{{"profit_net", {1, 2}}, {"duration_sec", {1, 2, 3}}},
       "duration_sec 长度必须与 profit_net 一致"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(call_error("drawdown_behavior.compute", c.params), c.message) << c.params;
  }
}

}  // namespace
}  // namespace kovra::compute
