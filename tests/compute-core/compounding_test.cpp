// "compounding.compute": the trade history as traded against compounded on the equity.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "call.hpp"

namespace kovra::compute {
namespace {

using Json = nlohmann::json;
using testing::call_error;
using testing::call_ok;

// Takes the parameters by value, so a case can be edited by its test and passed on without
// touching the table it came from.
Json run(Json params) { return call_ok("compounding.compute", params); }

// Reduces a curve to its equity column so that one comparison covers both length and values; a
// null equity stays null, which the NaN test relies on.
Json equities(const Json& curve) {
  Json out = Json::array();
  for (const Json& p : curve) out.push_back(p["equity"]);
  return out;
}

TEST(Compounding, EmptyHistoryIsThreeEmptyObjects) {
  // Each extra set holds values that are malformed or odd, yet none is reported: with no trades
  // the answer is given before they matter. The same kind of bad lots beside one trade is an error
  // in MalformedInputsFail.
  for (const Json& extra : {Json::object(), Json{{"lots", "bad"}, {"close_times", 7}},
                            Json{{"initial_balance", "x"}, {"risk_pct", nullptr}}}) {
    Json p = extra;
    p["profit_net"] = Json::array();
    EXPECT_EQ(run(p).dump(), R"({"comparison":{},"compounded":{},"fixed":{}})") << extra;
  }
}

TEST(Compounding, ProportionalReplayMultipliesTheEquity) {
  // Without lots a profit counts as a share of the initial balance: 100 of 10000 is 1 %, so the
  // compounded side goes 10000, 10100, 10201 while the fixed side just adds to 10200.
  const Json r = run({{"profit_net", {100, 100}}, {"initial_balance", 10000}});
  EXPECT_EQ(equities(r["compounded"]["curve"]), Json({10100.0, 10201.0}));
  EXPECT_EQ(equities(r["fixed"]["curve"]), Json({10100.0, 10200.0}));
  EXPECT_EQ(r["fixed"]["final_balance"], 10200.0);
  EXPECT_EQ(r["fixed"]["total_return_pct"], 2.0);
  EXPECT_EQ(r["compounded"]["final_balance"], 10201.0);
  EXPECT_EQ(r["compounded"]["total_return_pct"], 2.01);
  EXPECT_EQ(r["compounded"]["risk_pct"], 2.0);
  EXPECT_EQ(r["comparison"]["extra_profit"], 1.0);
  // The exact match needs a rounded difference, because 2.01 - 2.0 in doubles is slightly below
  // 0.01.
  EXPECT_EQ(r["comparison"]["extra_return_pct"], 0.01);
  EXPECT_EQ(r["comparison"]["compounding_beneficial"], true);
  EXPECT_EQ(r["initial_balance"], 10000.0);
  EXPECT_EQ(r["trade_count"], 2);
  EXPECT_EQ(r["fixed"]["curve"][0], Json({{"time", ""}, {"equity", 10100.0}}));
}

TEST(Compounding, LotSizedTradesRiskAShareOfTheEquity) {
  // First sized trade: no earlier loss, 100 per lot assumed: 2 % of 10000 / 100 = 2 lots.
  // Second: the average loss per lot so far is 50: 2 % of 9900 / 50 = 3.96 lots.
  // Third: lot 0 is compounded in proportion and its per-lot value never counts as a loss.
  // Fourth: average loss still 50 (the zero lot's trade is not a loss).
  const Json r = run({{"profit_net", {-50, 30, -100, 10}},
                      {"lots", {1, 1, 0, 2, 99}},
                      {"initial_balance", 10000}});
  // The expected chain is 9900, then 9900 + 3.96 * 30 = 10018.8, then 1 % less = 9918.612, then
  // 3.9674448 lots at 10 / 2 = 5 per lot, about 9938.45. The fifth lot, 99, has no trade and is
  // ignored.
  const double e0 = 10000.0 + 2.0 * -50.0;
  const double e1 = e0 + 2.0 * e0 / 100.0 / 50.0 * 30.0;
  const double e2 = e1 + -100.0 / 10000.0 * e1;
  const double e3 = e2 + 2.0 * e2 / 100.0 / 50.0 * 5.0;
  // Only the reported points are rounded to two decimals here; e0 to e3 feed each other unrounded,
  // so rounding errors do not build up.
  auto r2 = [](double x) { return std::round(x * 100.0) / 100.0; };
  const Json curve = equities(r["compounded"]["curve"]);
  ASSERT_EQ(curve.size(), 4U);
  EXPECT_DOUBLE_EQ(curve[0].get<double>(), r2(e0));
  EXPECT_DOUBLE_EQ(curve[1].get<double>(), r2(e1));
  EXPECT_DOUBLE_EQ(curve[2].get<double>(), r2(e2));
  EXPECT_DOUBLE_EQ(curve[3].get<double>(), r2(e3));
}

TEST(Compounding, SizingFloorsAndRiskRead) {
  struct Case {
    const char* name;
    Json risk;
    Json expected_risk;
    // The expected balance follows from this: 2 lots earn 20, 4 lots earn 40, and the 0.01 floor
    // earns 0.10 on the starting 10000.
    double lots_used;  // of the first trade, per-lot profit 10
  };
  const std::vector<Case> cases = {
      {"default risk", nullptr, 2.0, 2.0},
      {"null risk is NaN: 0.01-lot floor", Json(nullptr), nullptr, 0.01},
      {"negative risk: floor", -5, -5.0, 0.01},
      {"text risk not a number: default", "abc", 2.0, 2.0},
      {"numeric text", "4", 4.0, 4.0},
  };
  for (const Case& c : cases) {
    Json p{{"profit_net", {10}}, {"lots", {1}}};
    // The first two rows both hold a null risk, so the name decides: the default row leaves the
    // key out and gets 2 %, while the other sends an explicit null, which is reported back as
    // null.
    if (c.name != std::string("default risk")) p["risk_pct"] = c.risk;
    const Json r = run(p);
    EXPECT_EQ(r["compounded"]["risk_pct"], c.expected_risk) << c.name;
    EXPECT_DOUBLE_EQ(r["compounded"]["final_balance"].get<double>(),
                     std::round((10000.0 + c.lots_used * 10.0) * 100.0) / 100.0)
        << c.name;
  }
}

TEST(Compounding, InitialBalanceFloorAndDefaults) {
  struct Case {
    Json given;
    double used;
  };
  // Numbers below 1 and null are raised to 1, text that is no number falls back to 10000, and
  // numeric text is read as its number.
  for (const Case& c : std::vector<Case>{
           {0.5, 1.0}, {Json(nullptr), 1.0}, {"abc", 10000.0}, {-3, 1.0}, {"250", 250.0}}) {
    const Json r = run({{"profit_net", {1}}, {"initial_balance", c.given}});
    EXPECT_EQ(r["initial_balance"], c.used) << c.given;
    EXPECT_DOUBLE_EQ(r["fixed"]["final_balance"].get<double>(), c.used + 1.0) << c.given;
  }
}

TEST(Compounding, RuinIsFinal) {
  // The first loss is 200 % of the balance, so the compounded equity stops at 0 and later gains
  // have nothing to grow. The fixed side keeps adding, 10000 - 20000 + 500 + 800 = -8700, so
  // compounding still counts as the better one.
  const Json r = run({{"profit_net", {-20000, 500, 800}}, {"initial_balance", 10000}});
  EXPECT_EQ(equities(r["compounded"]["curve"]), Json({0.0, 0.0, 0.0}));
  EXPECT_EQ(r["compounded"]["final_balance"], 0.0);
  EXPECT_EQ(r["compounded"]["total_return_pct"], -100.0);
  EXPECT_EQ(r["fixed"]["final_balance"], -8700.0);
  EXPECT_EQ(r["comparison"]["compounding_beneficial"], true);
}

TEST(Compounding, NanProfitNullsTheFixedCurveAndRuinsTheCompounded) {
  // A null profit is read as NaN, not refused. It spreads through the fixed sum from the second
  // point on, the compounded equity drops to 0 and stays there, and the comparison with NaN comes
  // out false.
  const Json r = run({{"profit_net", {100, nullptr, 100}}, {"initial_balance", 10000}});
  EXPECT_EQ(equities(r["fixed"]["curve"]), Json({10100.0, nullptr, nullptr}));
  EXPECT_EQ(equities(r["compounded"]["curve"]), Json({10100.0, 0.0, 0.0}));
  EXPECT_EQ(r["fixed"]["final_balance"], nullptr);
  EXPECT_EQ(r["comparison"]["extra_profit"], nullptr);
  EXPECT_EQ(r["comparison"]["compounding_beneficial"], false);
}

TEST(Compounding, CurveSamplingAndTimes) {
  struct Case {
    std::size_t n, points, last_index;
  };
  // 499 trades keep every point. 1000 and 1001 trades are taken in steps of two, so the first ends
  // at index 998 and drops the final trade, while the second ends on its last one, 1000.
  for (const Case& c : std::vector<Case>{{499, 499, 498}, {1000, 500, 998}, {1001, 501, 1000}}) {
    Json profits = Json::array(), times = Json::array();
    for (std::size_t i = 0; i < c.n; ++i) {
      profits.push_back(1.0);
      times.push_back("t" + std::to_string(i));
    }
    const Json r = run({{"profit_net", profits}, {"close_times", times}});
    for (const char* side : {"fixed", "compounded"}) {
      const Json& curve = r[side]["curve"];
      ASSERT_EQ(curve.size(), c.points) << c.n;
      EXPECT_EQ(curve.back()["time"], "t" + std::to_string(c.last_index)) << c.n;
    }
  }
  // Close times may be fewer than the trades, unlike lots; the points beyond them get an empty
  // time.
  const Json r = run({{"profit_net", {1, 2, 3}}, {"close_times", {"a"}}});
  EXPECT_EQ(r["fixed"]["curve"][0]["time"], "a");
  EXPECT_EQ(r["fixed"]["curve"][1]["time"], "");
  EXPECT_EQ(r["compounded"]["curve"][2]["time"], "");
}

TEST(Compounding, MalformedInputsFail) {
  struct Case {
    Json params;
    const char* message;
  };
  const std::vector<Case> cases = {
      {{{"profit_net", "x"}}, "profit_net 必须为数组"},
      {{{"profit_net", {1, "a"}}}, "profit_net[1] 非数值"},
      {{{"profit_net", {1}}, {"lots", "x"}}, "lots 必须为数组或 null"},
      {{{"profit_net", {1}}, {"lots", {true}}}, "lots[0] 非数值"},
      {{{"profit_net", {1}}, {"close_times", 5}}, "close_times 必须为数组或 null"},
      {{{"profit_net", {1, 2, 3, 4}}, {"close_times", {"a", "b", "c", 3}}},
       "close_times[3] 非字符串"},
      {{{"profit_net", {1, 2}}, {"lots", {1}}}, "lots 长度必须不少于 profit_net"},
      {{{"profit_net", {1}}, {"lots", Json::array()}}, "lots 长度必须不少于 profit_net"},
  };
  // The texts are matched whole, index included, so any rewording of a message or change in index
  // counting shows up here.
  for (const Case& c : cases) EXPECT_EQ(call_error("compounding.compute", c.params), c.message);
  // Null lots and close times count as absent.
  EXPECT_EQ(run({{"profit_net", {1}}, {"lots", nullptr}, {"close_times", nullptr}})["trade_count"],
            1);
}

}  // namespace
}  // namespace kovra::compute
