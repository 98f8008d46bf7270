// Position sizing: the result records, the nine models, the input reader and the two methods.
#include <gtest/gtest.h>
#include <oneapi/tbb/global_control.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "call.hpp"
#include "kovra/position_sizing_request.hpp"
#include "position_sizing/sizing_inputs.hpp"
#include "position_sizing/sizing_models.hpp"
#include "position_sizing/sizing_result.hpp"

namespace kovra::compute {
namespace {

using Json = nlohmann::json;
using testing::call_error;
using testing::call_ok;
namespace ps = position_sizing;
constexpr double kInf = std::numeric_limits<double>::infinity();

// Unqualified simulate is the JSON road through the dispatcher; ps::simulate is the typed one.
// Tests of the messages for bad input use call_error instead.
Json simulate(Json params) { return call_ok("position_sizing.simulate", params); }

// A repeating cycle of seven results from -2.5 to 3.5 times scale, three losses and four wins,
// none of them zero. A full cycle gains 3.5 * scale.
std::vector<double> ramp(std::size_t n, double scale) {
  std::vector<double> v(n);
  for (std::size_t i = 0; i < n; ++i) v[i] = scale * (static_cast<double>(i % 7) - 2.5);
  return v;
}

TEST(PositionSizingResult, DrawdownTradeCountAndWinRate) {
  // The curve handed over here starts with the opening balance, so it has four points for three
  // trades; trade_count must come out as 3. The deepest fall is 11000 to 8000, not the earlier
  // 10000 to 9000.
  const Json r = ps::build_sizing_result(
      "m", std::vector<double>{10000, 9000, 11000, 8000}, std::vector<double>{1, 1, 1},
      std::vector<double>{-1000, 2000, -3000}, 10000, false, Json::object());
  EXPECT_EQ(r["max_drawdown_abs"], 3000.0);
  EXPECT_DOUBLE_EQ(r["max_drawdown_pct"].get<double>(), 3000.0 / 11000.0 * 100.0);
  EXPECT_EQ(r["trade_count"], 3);

  // One win in three trades. The ruined flag is given by the caller and passed on, and the curve
  // may end below zero.
  const Json ruined = ps::build_sizing_result(
      "m", std::vector<double>{10000, 10050, 10030, -9970}, std::vector<double>{1, 1, 1},
      std::vector<double>{50, -20, -20000}, 10000, true, Json::object());
  EXPECT_EQ(ruined["trade_count"], 3);
  EXPECT_DOUBLE_EQ(ruined["win_rate"].get<double>(), 100.0 / 3.0);
  EXPECT_EQ(ruined["ruined"], true);

  // No percentage is taken of a peak at or below zero; a fall to zero or below is all of the peak.
  EXPECT_EQ(ps::max_drawdown_abs_pct(std::vector<double>{0, -5}).second, 0.0);
  // The fall from 20 to -5 would be 125 percent of the peak; it is held at 100.
  EXPECT_EQ(ps::max_drawdown_abs_pct(std::vector<double>{10, 20, -5}).second, 100.0);
  // With an opening balance of 0 there is nothing to take a percentage of, so return_pct is 0 and
  // no division by zero reaches the record.
  const Json no_balance =
      ps::build_sizing_result("m", std::vector<double>{0, 5}, {}, {}, 0.0, false, Json::object());
  EXPECT_EQ(no_balance["return_pct"], 0.0);
  const Json infinite = ps::build_sizing_result("m", std::vector<double>{10000, kInf}, {}, {},
                                                10000, false, Json::object());
  // The record must store null itself. A JSON number holding infinity is written as null by dump,
  // but is_null would be false for it.
  EXPECT_TRUE(infinite["final_equity"].is_null());
  EXPECT_TRUE(infinite["net_profit"].is_null());
}

TEST(PositionSizingResult, EmptyResultAndCurveSampling) {
  const Json e = ps::sizing_empty_result("kelly", 10000, "样本太少");
  // Comparing dumps also pins number types: 10000.0 and 0.0 must be floats, trade_count an
  // integer. The order of keys written here does not matter, as nlohmann::json sorts them.
  EXPECT_EQ(e.dump(), Json({{"model", "kelly"},
                            {"equity_curve", Json::array()},
                            {"final_equity", 10000.0},
                            {"net_profit", 0.0},
                            {"return_pct", 0.0},
                            {"max_drawdown_abs", 0.0},
                            {"max_drawdown_pct", 0.0},
                            {"win_rate", 0.0},
                            {"trade_count", 0},
                            {"ruined", false},
                            {"lots_avg", 0.0},
                            {"lots_max", 0.0},
                            {"message", "样本太少"}})
                          .dump());
  EXPECT_FALSE(e.contains("params"));

  std::vector<double> e2500(2500), e1999(1999);
  for (std::size_t i = 0; i < e2500.size(); ++i) e2500[i] = static_cast<double>(i);
  // 2500 points are thinned to each second one, indices 0, 2, ..., 2498. The final point, 2499, is
  // not kept, so the last sample may differ from the final equity. A curve of 1999 points stays
  // whole.
  const Json c = ps::sample_equity_curve(e2500);
  EXPECT_EQ(c.size(), 1250u);
  EXPECT_EQ(c.back(), 2498.0);
  EXPECT_EQ(ps::sample_equity_curve(e1999).size(), 1999u);
}

TEST(PositionSizingModels, UnknownNameAndMinimumTrades) {
  // An unknown model is a successful call whose record holds only "error", so call_error would not
  // see it. Names are case-sensitive: "Kelly" is unknown, "kelly" is not.
  const Json r = simulate({{"profit_net", {1, 2}}, {"model", "Kelly"}});
  EXPECT_EQ(r, Json({{"error", "未知模型: Kelly"}}));
  const Json u = simulate({{"profit_net", {1, 2}}, {"model", "unknown_model"}});
  EXPECT_EQ(u, Json({{"error", "未知模型: unknown_model"}}));

  // Nine trades are one too few for these models and ten are just enough.
  const std::vector<double> nine = ramp(9, 10), ten = ramp(10, 10);
  for (const char* model : {"kelly", "optimal_f", "larry_williams"}) {
    SCOPED_TRACE(model);
    EXPECT_EQ(simulate({{"profit_net", nine}, {"model", model}})["message"], "样本太少");
    const Json replayed = simulate({{"profit_net", ten}, {"model", model}});
    // A missing "message" is what tells a real replay from the empty result.
    EXPECT_FALSE(replayed.contains("message"));
    EXPECT_EQ(replayed["trade_count"], 10);
  }
  // With the default lookback of 20, twenty trades fill the window and leave none to size from it;
  // the next test shows that 21 are enough.
  EXPECT_EQ(simulate({{"profit_net", ramp(20, 10)}, {"model", "vol_targeted"}})["message"],
            "样本太少");
}

TEST(PositionSizingModels, VolTargetedSizesTheFirstWindowAtATenth) {
  std::vector<double> profits = ramp(21, 10);
  const Json r = simulate({{"profit_net", profits}, {"model", "vol_targeted"}});
  ASSERT_EQ(r["trade_count"], 21);
  // Trade 20 is sized from the sample deviation of the first 20 per-lot results.
  std::vector<double> x(profits.begin(), profits.begin() + 20);
  // The trades were made at the default 0.1 lots, so dividing by it gives results per lot.
  for (double& v : x) v /= 0.1;
  double s = 0, q = 0;
  for (double v : x) s += v, q += v * v;
  // The first 20 trades are replayed at 0.1 lots and gain 70 in all, two full cycles of 35 and a
  // part that sums to 0, so trade 20 is sized on an equity of 10070.
  double e = 10000;
  for (std::size_t i = 0; i < 20; ++i) e += 0.1 * x[i];
  // Sample variance from the running sums, with n - 1 = 19 below the line: (770000 - 700 * 700 /
  // 20) / 19 is about 39237, so sigma is about 198.
  const double sigma = std::sqrt((q - s * s / 20) / 19);
  // A yearly target of 0.15 is brought to one day by sqrt(252), then turned into lots: 0.00945 *
  // 10070 / 198 is about 0.48.
  const double size = (0.15 / std::sqrt(252.0)) * e / sigma;
  EXPECT_DOUBLE_EQ(r["lots_avg"].get<double>(), (0.1 * 20 + size) / 21);
}

TEST(PositionSizingModels, ParametersAreClampedAndListed) {
  const std::vector<double> p = ramp(30, 10);
  struct Case {
    const char* model;
    Json given;
    const char* key;
    Json effective;
  };
  // Values outside a range move to its nearest end: a lookback of 0 or -5 becomes 2, a
  // fraction_mult of 5 becomes 1. The fraction in 3.7 steps is cut off. Numeric text such as "0.5"
  // is read, and null gives the default.
  const Case cases[] = {
      {"vol_targeted", {{"lookback", 0}}, "lookback", 2},
      {"vol_targeted", {{"lookback", 1}}, "lookback", 2},
      {"vol_targeted", {{"lookback", -5}}, "lookback", 2},
      {"martingale", {{"max_steps", 0}}, "max_steps", 1},
      {"martingale", {{"max_steps", 3.7}}, "max_steps", 3},
      {"kelly", {{"fraction_mult", 5}}, "fraction_mult", 1.0},
      {"kelly", {{"fraction_mult", nullptr}}, "fraction_mult", 1.0},
      {"kelly", {{"fraction_mult", "0.5"}}, "fraction_mult", 0.5},
      {"fixed_lots", {{"lots", 5e9}}, "lots", 1000000.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.model) + " " + c.given.dump());
    const Json r = simulate({{"profit_net", p}, {"model", c.model}, {"params", c.given}});
    // dump tells 2 from 2.0, so lookback and max_steps must be listed as integers and the others
    // as floats.
    EXPECT_EQ(r["params"][c.key].dump(), c.effective.dump());
  }
  // The largest lookback needs more trades than it spans.
  const Json wide = simulate({{"profit_net", ramp(100001, 1)},
                              {"model", "vol_targeted"},
                              {"params", {{"lookback", 250000}}}});
  EXPECT_EQ(wide["params"]["lookback"], 100000);
  const Json lots = simulate({{"profit_net", p}, {"params", {{"lots", 5e9}}}});
  EXPECT_EQ(lots["params"], Json({{"lots", 1000000.0}}));
  // An array of params is ignored: the defaults run.
  EXPECT_EQ(simulate({{"profit_net", p}, {"params", {1, 2}}})["params"], Json({{"lots", 0.1}}));
}

TEST(PositionSizingModels, KellyAndOptimalFFallBackToTheSmallestSize) {
  // Twelve wins and no loss leave the Kelly formula without a win to loss ratio. The fraction is
  // then 0, and trades still run at the smallest size, 0.01.
  const Json wins = simulate({{"profit_net", std::vector<double>(12, 5.0)}, {"model", "kelly"}});
  EXPECT_EQ(wins["params"]["kelly_f"], 0.0);
  // The average is a sum of twelve 0.01s divided by 12 and may be off in the last bits, so it gets
  // a tolerance; the maximum is compared exactly.
  EXPECT_DOUBLE_EQ(wins["lots_avg"].get<double>(), 0.01);
  EXPECT_EQ(wins["lots_max"], 0.01);

  // A per-lot result that overflows makes the growth of every fraction unusable.
  std::vector<double> huge(10, -1.0);
  // At 0.01 lots this result is 1e310 per lot, past the largest double, so it becomes infinite.
  // The search then reports fraction 0 with a growth of 1.0, and the replay uses the smallest
  // size.
  huge[3] = 1e308;
  const Json f = simulate(
      {{"profit_net", huge}, {"lots", std::vector<double>(10, 0.01)}, {"model", "optimal_f"}});
  EXPECT_EQ(f["params"]["optimal_f"], 0.0);
  EXPECT_EQ(f["params"]["twr"], 1.0);
  EXPECT_EQ(f["lots_max"], 0.01);
}

TEST(PositionSizingModels, OptimalFPicksTheBestFraction) {
  // Per lot: four wins of 2 and six losses of 1: ln growth is best near f = 0.33 of D = 1.
  std::vector<double> p;
  // At the default 0.1 lots these are 2 and -1 per lot, so the largest loss is 1.
  for (int i = 0; i < 10; ++i) p.push_back(i % 5 < 2 ? 0.2 : -0.1);
  const Json r = simulate({{"profit_net", p}, {"model", "optimal_f"}});
  double best = -kInf, best_f = 0;
  for (int k = 1; k <= 99; ++k) {
    // Multiplying k afresh avoids the drift of adding 0.01 again and again. The exact comparison
    // below needs the same double that the library arrives at.
    const double fr = k * 0.01;
    double s = 0;
    // The sum is 4 ln(1 + 2f) + 6 ln(1 - f), whose slope is zero where 8 / (1 + 2f) = 6 / (1 - f),
    // that is at f = 0.1. Its exponential there is 1.2^4 * 0.9^6, about 1.102.
    for (double v : p) s += std::log((v / 0.1 / 1.0) * fr + 1.0);
    if (s > best) best = s, best_f = fr;
  }
  EXPECT_EQ(r["params"]["optimal_f"], best_f);
  EXPECT_DOUBLE_EQ(r["params"]["twr"].get<double>(), std::exp(best));
}

// Optimal-f by scanning all 99 fractions in order, the first of the largest log growths.
std::pair<double, double> scanned_optimal_f(const std::vector<double>& profit, double lots) {
  std::vector<double> x;
  for (double v : profit) x.push_back(v / lots);
  // The caller has to pass at least one loss. min_element on an empty list returns end, which must
  // not be read, and with wins alone this would take the smallest win for the loss.
  const double loss = std::fabs(*std::min_element(x.begin(), x.end()));
  double best = -kInf, best_f = 0.0;
  for (int k = 1; k <= 99; ++k) {
    const double fr = k * 0.01;
    double s = 0;
    // v / loss is at least -1 and fr at most 0.99, so the argument stays at about 0.01 or above
    // and the logarithm is finite.
    for (double v : x) s += std::log(v / loss * fr + 1.0);
    // Strictly greater, so that on a tie the smaller fraction is kept.
    if (s > best) best = s, best_f = fr;
  }
  return {best_f, std::exp(best)};
}

// The search evaluates few fractions and stops when concavity settles the answer; it must pick
// what the full scan picks, with the same growth: tops inside the range, at either end, on long
// series (several search rounds) and on a nearly flat growth (left to the scan).
TEST(PositionSizingModels, OptimalFSearchPicksWhatTheFullScanPicks) {
  std::vector<std::pair<const char*, std::vector<double>>> cases;
  std::vector<double> mid, high, low, flat, uneven;
  for (int i = 0; i < 40000; ++i) mid.push_back(i % 5 < 2 ? 0.2 + 0.001 * (i % 13) : -0.1);
  for (int i = 0; i < 200; ++i) high.push_back(i == 17 ? -0.1 : 0.5);  // best at 0.99
  // Wins and losses alternate, and the losses are as large or a little larger. Growth falls from
  // the first fraction on, which puts the best at the lower end, 0.01.
  for (int i = 0; i < 5000; ++i) low.push_back(i % 2 == 0 ? 0.1 : -0.1 - 1e-6 * (i % 7));
  // Next to the one loss of 1000, gains of at most 2e-9 have ratios of at most 2e-12, so nearly
  // all log terms are about zero.
  for (int i = 0; i < 30000; ++i) flat.push_back(1e-9 * (i % 3));
  flat.push_back(-1000.0);
  // Results swing between about -2.6 and 3.4 without a short repeating pattern.
  for (int i = 0; i < 25000; ++i) uneven.push_back(std::sin(i * 0.37) * 3.0 + 0.4);
  cases = {{"mid", mid}, {"high", high}, {"low", low}, {"flat", flat}, {"uneven", uneven}};
  for (const auto& [name, p] : cases) {
    const Json r = simulate({{"profit_net", p}, {"model", "optimal_f"}});
    // 0.1 is the lot size the library assumes, as the request gives no lots.
    const auto [f, twr] = scanned_optimal_f(p, 0.1);
    EXPECT_EQ(r["params"]["optimal_f"], f) << name;
    // Growth is compared without tolerance too: the library's sum of logarithms must come to the
    // same double as the plain loop, however it groups or spreads the trades.
    EXPECT_EQ(r["params"]["twr"], twr) << name;
  }
}

TEST(PositionSizingModels, FixedLotsRuinEndsAtZero) {
  // 0.1 lots of these results: equity 10000 -> ... below zero at trade 5; the later recovery is
  // never traded.
  const std::vector<double> p{100, -200, -300, -400, -9500, 20000, 500};
  const Json r = simulate({{"profit_net", p}, {"params", {{"lots", 0.1}}}});
  EXPECT_EQ(r["ruined"], true);
  EXPECT_EQ(r["trade_count"], 5);
  // The fifth trade would take 9200 to -300. The curve records 0 instead, and the two later trades
  // add no points.
  EXPECT_EQ(r["equity_curve"], Json({10100.0, 9900.0, 9600.0, 9200.0, 0.0}));
  EXPECT_EQ(r["final_equity"], 0.0);
  EXPECT_EQ(r["net_profit"], -10000.0);
  EXPECT_EQ(r["return_pct"], -100.0);
  // Only trades that were replayed count: one win in five, not three in seven.
  EXPECT_DOUBLE_EQ(r["win_rate"].get<double>(), 1.0 / 5.0 * 100.0);
  // The fall is measured from the peak of 10100 after the first trade, not from the opening 10000,
  // so it is larger than the net loss.
  EXPECT_EQ(r["max_drawdown_abs"], 10100.0);
  EXPECT_EQ(r["max_drawdown_pct"], 100.0);
  EXPECT_EQ(r["lots_avg"], 0.1);
}

// One point per replayed trade, the equity after it: not the opening balance.
TEST(PositionSizingModels, CurveHoldsTheEquityAfterEachReplayedTrade) {
  const Json r = simulate({{"profit_net", {100, -50, 30}}, {"params", {{"lots", 0.1}}}});
  EXPECT_EQ(r["trade_count"], 3);
  EXPECT_EQ(r["equity_curve"].dump(), Json({10100.0, 10050.0, 10080.0}).dump());
}

TEST(PositionSizingModels, FixedFractionalRuinEndsAtZero) {
  const Json r = simulate({{"profit_net", {-5000.0, -100000.0, 50.0}},
                           {"model", "fixed_fractional"},
                           {"params", {{"risk_pct", 100}}}});
  EXPECT_EQ(r["ruined"], true);
  // Ruin is recorded as 0 for this model as well, however large the last loss, so return_pct stops
  // at -100.
  EXPECT_EQ(r["equity_curve"].back(), 0.0);
  EXPECT_EQ(r["final_equity"], 0.0);
  EXPECT_EQ(r["return_pct"], -100.0);
  // No pip value was given, so each trade uses the default of 10.
  EXPECT_EQ(r["params"]["pip_value_per_lot_avg"], 10.0);
}

TEST(PositionSizingModels, ProgressionsGrowOnTheirOutcome) {
  // Martingale doubles after each loss or flat trade: 0.01, 0.02, 0.04.
  const Json m = simulate({{"profit_net", {-1.0, -1.0, -1.0}}, {"model", "martingale"}});
  EXPECT_DOUBLE_EQ(m["lots_max"].get<double>(), 0.04);
  EXPECT_EQ(m["warning"], "Martingale 高破产风险，仅供参考");
  // A result of exactly 0 does not count as a win here, so the size still goes from 0.01 to 0.02.
  const Json flat = simulate({{"profit_net", {0.0, 0.0}}, {"model", "martingale"}});
  EXPECT_DOUBLE_EQ(flat["lots_max"].get<double>(), 0.02);
  // With max_steps 0 (read as 1) every loss returns to the base.
  const Json one = simulate({{"profit_net", {-1.0, -1.0, -1.0}},
                             {"model", "martingale"},
                             {"params", {{"max_steps", 0}}}});
  EXPECT_DOUBLE_EQ(one["lots_max"].get<double>(), 0.01);

  // Anti-martingale after wins: 0.1, 0.15, 0.225, 0.3375, then back at 0.1.
  const Json a =
      simulate({{"profit_net", {1.0, 1.0, 1.0, 1.0, 1.0}}, {"model", "anti_martingale"}});
  // Three wins grow the size by 1.5 each and the fourth returns it to the base, so the fifth trade
  // is at 0.1 again: 0.9125 / 5 = 0.1825.
  EXPECT_DOUBLE_EQ(a["lots_avg"].get<double>(), (0.1 + 0.15 + 0.225 + 0.3375 + 0.1) / 5);
  EXPECT_DOUBLE_EQ(a["lots_max"].get<double>(), 0.3375);
  EXPECT_FALSE(a.contains("warning"));
  // A flat trade grows this progression too, from 0.1 to 0.15. Zero therefore counts as growth in
  // both models.
  const Json aflat = simulate({{"profit_net", {0.0, 0.0}}, {"model", "anti_martingale"}});
  EXPECT_DOUBLE_EQ(aflat["lots_max"].get<double>(), 0.15);
}

TEST(PositionSizingInputs, ReaderMessagesInOrder) {
  struct Case {
    Json params;
    const char* message;
  };
  // Rows with two faults pin the order of the checks. Short lots are reported before the bad pip
  // value, and a risk_per_lot of {0} is reported for its length, not its sign. A null profit is
  // accepted, so the first message names index 3; a null risk is not.
  const Case cases[] = {
      {{{"profit_net", nullptr}}, "profit_net 必须是数组"},
      {{{"profit_net", {1, 2, nullptr, "abc"}}}, "profit_net[3] 非法"},
      {{{"profit_net", {1, "x"}}}, "profit_net[1] 非法"},
      {{{"profit_net", {1, 2}}, {"lots", {0.1}}}, "lots 长度必须与 profit_net 一致"},
      {{{"profit_net", {1, 2}}, {"lots", {0.1}}, {"pip_value_per_lot", "x"}},
       "lots 长度必须与 profit_net 一致"},
      {{{"profit_net", {1, 2}}, {"pip_value_per_lot", {1}}},
       "pip_value_per_lot 长度必须与 profit_net 一致"},
      {{{"profit_net", {1, 2}}, {"risk_per_lot", {1, 0}}}, "risk_per_lot 必须全部为有限正数"},
      {{{"profit_net", {1, 2}}, {"risk_per_lot", {0}}}, "risk_per_lot 长度必须与 profit_net 一致"},
      {{{"profit_net", {1, 2}}, {"risk_per_lot", {1, nullptr}}}, "risk_per_lot 必须全部为有限正数"},
      {{{"profit_net", {1, 2}}, {"stop_risk_coverage", {1}}}, "stop_risk_coverage 必须是对象"},
      {{{"profit_net", std::vector<double>(250001, 1.0)}}, "profit_net 最多允许 250000 项"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    EXPECT_EQ(call_error("position_sizing.simulate", c.params), c.message);
    // Both methods must give the same message, so a check added for only one of them would show up
    // here.
    EXPECT_EQ(call_error("position_sizing.compare_all", c.params), c.message);
  }
}

TEST(PositionSizingInputs, DefaultsAndReplacements) {
  // A null profit counts as 0, lots of 0 or below become 0.1, and a null pip value gives 10 for
  // each trade.
  auto in = ps::read_sizing_inputs(
      {{"profit_net", {1, nullptr, 3}}, {"lots", {0, -1, 0.5}}, {"pip_value_per_lot", nullptr}});
  // Stops here on an error, since the lines below read through the result.
  ASSERT_TRUE(in);
  EXPECT_EQ(in->profits, (std::vector<double>{1, 0, 3}));
  // The expected values are written as the same divisions the reader makes, because 3 / 0.5 is
  // exact but 1 / 0.1 is only the nearest double.
  EXPECT_EQ(in->pnl_per_lot, (std::vector<double>{1 / 0.1, 0 / 0.1, 3 / 0.5}));
  EXPECT_EQ(in->pip_value_per_lot, (std::vector<double>{10, 10, 10}));
  struct Balance {
    Json given;
    double read;
  };
  // Numbers out of range are clamped to 1 and 1e15, while text that gives no finite number falls
  // back to 10000.
  for (const Balance& b : {Balance{0.5, 1}, Balance{1e20, 1e15}, Balance{"inf", 10000},
                           Balance{"abc", 10000}, Balance{2500, 2500}}) {
    auto r = ps::read_sizing_inputs({{"profit_net", {1}}, {"initial_balance", b.given}});
    ASSERT_TRUE(r);
    EXPECT_EQ(r->initial_balance, b.read) << b.given.dump();
  }
}

TEST(PositionSizingMethods, EmptyTradesAndShortHistories) {
  // Without trades the default model is still named in the record. The comparison returns no
  // models at all, and an empty disclaimer.
  const Json s = simulate({{"profit_net", Json::array()}});
  EXPECT_EQ(s["model"], "fixed_lots");
  EXPECT_EQ(s["message"], "无数据");
  EXPECT_EQ(call_ok("position_sizing.compare_all", {{"profit_net", Json::array()}}),
            Json({{"results", Json::array()}, {"disclaimer", ""}}));

  EXPECT_EQ(simulate({{"profit_net", {10, -5, 8}}, {"model", "kelly"}})["message"], "样本太少");
  const Json all = call_ok("position_sizing.compare_all", {{"profit_net", {10, -5, 8}}});
  ASSERT_EQ(all["results"].size(), 9u);
  int flat = 0;
  // Models that refuse three trades still appear in the comparison, as a flat result that keeps
  // the opening balance. These summaries have six members and leave out the curve.
  for (const Json& r : all["results"]) {
    EXPECT_EQ(r.size(), 6u);
    if (r["model"] == "kelly" || r["model"] == "optimal_f" || r["model"] == "larry_williams" ||
        r["model"] == "vol_targeted") {
      ++flat;
      // The text "0.0" shows that the zero is a float; an integer 0 would be written as "0".
      EXPECT_EQ(r["return_pct"].dump(), "0.0");
      EXPECT_EQ(r["final_equity"].dump(), "10000.0");
      EXPECT_EQ(r["ruined"], false);
    }
  }
  // Without this count the loop would pass even if one of the four names were missing from the
  // results.
  EXPECT_EQ(flat, 4);
  EXPECT_FALSE(all["disclaimer"].get<std::string>().empty());
}

TEST(PositionSizingMethods, RankingIsStableAndNullRanksAsZero) {
  std::vector<Json> r{
      {{"model", "a"}, {"return_pct", 12.5}},    {{"model", "b"}, {"return_pct", -1.0}},
      {{"model", "c"}, {"return_pct", nullptr}}, {{"model", "d"}, {"return_pct", 12.5}},
      {{"model", "e"}, {"return_pct", 3}},       Json(5)};
  // The order goes by falling return: a and d tie at 12.5 and keep their places, then e at 3. The
  // null of c and the bare 5, which has no return_pct, rank as 0 in their given order, ahead of b
  // at -1.
  ps::rank_by_return_pct(r);
  std::string order;
  for (const Json& x : r) order += x.is_object() ? x["model"].get<std::string>() : "#";
  EXPECT_EQ(order, "adec#b");

  // Nine "样本太少"-like flat returns keep the model order: the first losing model sinks.
  const Json all = call_ok("position_sizing.compare_all", {{"profit_net", {-10, -10}}});
  std::vector<std::string> names;
  for (const Json& x : all["results"]) names.push_back(x["model"]);
  EXPECT_EQ(names.front(), "kelly");
}

// A history large enough for the replays to be spread over the pool.
std::vector<double> long_history() {
  // 60000 trades stay well below the limit of 250000 that the reader sets.
  std::vector<double> p(60000);
  // Swings of 40 around a mean of 3 mix wins and losses, with an upward drift.
  for (std::size_t i = 0; i < p.size(); ++i)
    p[i] = std::sin(static_cast<double>(i) * 0.7) * 40.0 + 3.0;
  return p;
}

TEST(PositionSizingMethods, TypedRoadAndThreadCountGiveTheSameBytes) {
  const std::vector<double> p = long_history();
  std::vector<double> lots(p.size(), 0.2), risk(p.size(), 35.0);
  const Json params{{"profit_net", p},
                    {"lots", lots},
                    {"risk_per_lot", risk},
                    {"stop_risk_coverage", {{"covered", 3}}},
                    {"initial_balance", 5000},
                    {"model", "fixed_fractional"},
                    {"params", {{"risk_pct", 2}}}};
  // The same request as params, field by field. lots and risk are passed as spans, so both vectors
  // must outlive req.
  ps::Request req;
  req.profit_net = p;
  req.lots = std::span<const double>(lots);
  req.risk_per_lot = std::span<const double>(risk);
  req.stop_risk_coverage = Json{{"covered", 3}};
  req.initial_balance = 5000;
  req.model = "fixed_fractional";
  req.params = {{"risk_pct", 2}};
  EXPECT_EQ(ps::simulate(req).value().dump(), simulate(params).dump());
  // This text is the reference for two comparisons: the typed road, and the run on one thread.
  const std::string all = call_ok("position_sizing.compare_all", params).dump();
  EXPECT_EQ(ps::compare_all(req).value().dump(), all);
  {
    // Limits the pool to one thread until the block ends. The nine models must rank and round the
    // same when nothing runs in parallel.
    tbb::global_control one(tbb::global_control::max_allowed_parallelism, 1);
    EXPECT_EQ(call_ok("position_sizing.compare_all", params).dump(), all);
  }

  // One lot for 60000 trades: the typed road makes the same length check, with the same message,
  // as the JSON reader.
  std::vector<double> short_lots{0.1};
  req.lots = std::span<const double>(short_lots);
  EXPECT_EQ(ps::compare_all(req).error().message, "lots 长度必须与 profit_net 一致");
  // Taking the short lots away leaves one fault in the request, so the message below can only come
  // from stop_risk_coverage.
  req.lots.reset();
  // The typed field is itself JSON and can hold an array, so its kind has to be checked on this
  // road too.
  req.stop_risk_coverage = Json::array();
  EXPECT_EQ(ps::simulate(req).error().message, "stop_risk_coverage 必须是对象");
}

}  // namespace
}  // namespace kovra::compute
