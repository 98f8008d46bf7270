// Rolling curves over a trade history: stated curves, short and empty histories, and the parameter
// errors.
#include <gtest/gtest.h>

#include "call.hpp"

namespace kovra::compute {
namespace {

using nlohmann::json;
using testing::call_error;
using testing::call_ok;

// Builds one label per trade, "t0" up to n - 1, because a non-empty profit_net needs times of the
// same length. Starting from json::array() makes n = 0 give [] and not null.
json times_for(std::size_t n) {
  json t = json::array();
  for (std::size_t i = 0; i < n; ++i) t.push_back("t" + std::to_string(i));
  return t;
}

TEST(Rolling, StatedCurves) {
  // With window 2 the first full window ends at trade 1, so the rolling curves hold four points
  // for five trades while the cumulative curve holds five.
  json r = call_ok(
      "rolling.compute",
      {{"profit_net", {1, -1, 2, -2, 3}}, {"times", {"a", "b", "c", "d", "e"}}, {"window", 2}});
  // Joins a curve's figures and its trade indexes into one string, so a single comparison covers
  // values, order and alignment. Comparing dumps also tells 100.0 from 100, which json equality
  // would treat as the same.
  auto values = [](const json& pts, const char* key) {
    json v = json::array(), idx = json::array();
    for (const json& p : pts) v.push_back(p[key]), idx.push_back(p["trade_index"]);
    return v.dump() + idx.dump();
  };
  EXPECT_EQ(values(r["cumulative"], "win_rate"), "[100.0,50.0,66.7,50.0,60.0][0,1,2,3,4]");
  EXPECT_EQ(values(r["rolling"], "win_rate"), "[50.0,50.0,50.0,50.0][1,2,3,4]");
  // Gross profit over gross loss in each pair: 1/1, 2/1, 2/2, 3/2.
  EXPECT_EQ(values(r["rolling_pf"], "profit_factor"), "[1.0,2.0,1.0,1.5][1,2,3,4]");
  EXPECT_EQ(r["rolling_pf"][0]["time"], "b");
  EXPECT_EQ(r["final_win_rate"].dump(), "60.0");
  EXPECT_EQ(r["window"], 2);
}

TEST(Rolling, ProfitFactorWithoutLosses) {
  json r = call_ok("rolling.compute",
                   {{"profit_net", {1, 2, 0, 0}}, {"times", times_for(4)}, {"window", 2}});
  // The window {1, 2} has profit and no loss, so 999.0 stands in for the infinite ratio; the
  // window {0, 0} has neither and gives 0.0.
  EXPECT_EQ(r["rolling_pf"][0]["profit_factor"].dump(), "999.0");
  EXPECT_EQ(r["rolling_pf"][2]["profit_factor"].dump(), "0.0");
}

TEST(Rolling, ShortHistoryAndThinning) {
  // No window is passed, so the default of 50 applies and three trades never fill it; the
  // cumulative curve does not depend on the window.
  json r = call_ok("rolling.compute", {{"profit_net", {1, 2, 3}}, {"times", times_for(3)}});
  EXPECT_EQ(r["rolling"].dump(), "[]");
  EXPECT_EQ(r["rolling_pf"].dump(), "[]");
  EXPECT_EQ(r["cumulative"].size(), 3U);

  json p = json::array();
  for (int i = 0; i < 1200; ++i) p.push_back(i % 3 == 0 ? -1 : 1);
  json big = call_ok("rolling.compute", {{"profit_net", p}, {"times", times_for(1200)}});
  // 1200 points are thinned to every second one: point 1 is trade 2 and point 599 is trade 1198.
  ASSERT_EQ(big["cumulative"].size(), 600U);
  EXPECT_EQ(big["cumulative"][1]["trade_index"], 2);
  EXPECT_EQ(big["cumulative"][599]["trade_index"], 1198);
  // Window 50 fits 1200 - 50 + 1 = 1151 times, so a size below 1000 shows that this curve is
  // thinned too.
  EXPECT_LT(big["rolling_pf"].size(), 1000U);
}

TEST(Rolling, ParameterErrors) {
  const json ok_series{{"profit_net", {1, -1}}, {"times", {"a", "b"}}};
  auto with_window = [&](json w) {
    json p = ok_series;
    p["window"] = std::move(w);
    return p;
  };
  // An empty message marks a row that must be accepted. Signed decimal text passes as a window,
  // but the float 20.0, a leading space and an exponent do not. Whole numbers too large for 64
  // signed bits still get the range message, not the type message.
  struct Case {
    json params;
    std::string message;
  } cases[] = {
      {with_window("20"), ""},
      {with_window("+20"), ""},
      {with_window(20.0), "window 必须是整数"},
      {with_window(nullptr), "window 必须是整数"},
      {with_window(" 20"), "window 必须是整数"},
      {with_window("2e1"), "window 必须是整数"},
      {with_window(1), "window 必须在 2 到 10000 之间"},
      {with_window(10001), "window 必须在 2 到 10000 之间"},
      {with_window("-99999999999999999999999"), "window 必须在 2 到 10000 之间"},
      {with_window(18446744073709551615ULL), "window 必须在 2 到 10000 之间"},
      {{{"profit_net", {1, 2}}}, "profit_net 非空时 times 不能缺失"},
      {{{"profit_net", {1, 2}}, {"times", {"a"}}}, "times 长度必须与 profit_net 一致"},
      {{{"profit_net", {1, 2}}, {"times", {"a", 2}}}, "times[1] 必须是字符串"},
      {{{"profit_net", {1, 2}}, {"times", {"a", std::string(129, 'x')}}},
       "times[1] 最多允许 128 字节"},
      {{{"profit_net", {1, "nan"}}, {"times", {"a", "b"}}}, "profit_net[1] 必须是有限数字"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(call_error("rolling.compute", c.params), c.message) << c.params.dump();
}

TEST(Rolling, EmptyHistory) {
  // An empty history leaves out rolling_pf and final_win_rate but still reports the default
  // window. Here times may be missing, which is an error once profit_net has entries.
  EXPECT_EQ(
      call_ok("rolling.compute", {{"profit_net", json::array()}, {"times", json::array()}}).dump(),
      R"({"cumulative":[],"rolling":[],"window":50})");
  EXPECT_EQ(call_ok("rolling.compute", {{"profit_net", json::array()}}).dump(),
            R"({"cumulative":[],"rolling":[],"window":50})");
}

}  // namespace
}  // namespace kovra::compute
