// Stress test: parameter reading, every scenario transform, the replay measures, the comparison
// with the baseline and the not-available results.
#include <cmath>
#include <string>
#include <vector>

#include "call.hpp"
#include "kovra/numeric.hpp"
#include "kovra/rng.hpp"
#include "kovra/stress_test_request.hpp"

namespace kovra::compute {
namespace {

using json = nlohmann::json;
using testing::call_error;
using testing::call_ok;
constexpr std::string_view kMethod = "stress_test.run";

json run_st(const json& p) { return call_ok(kMethod, p); }

// The result object of one scenario.
json scenario_of(const json& r, std::string_view name) {
  // A name that is not found is recorded as a failure. ADD_FAILURE does not stop the test, so null
  // is returned after it.
  for (const json& s : r["results"]) {
    if (s["scenario"] == name) return s;
  }
  ADD_FAILURE() << "no scenario " << name;
  return nullptr;
}

// Nets 20 with a single best trade of 20, so dropping that trade leaves exactly 0.
json four() { return json::array({10, -5, 20, -5}); }

TEST(StressTestParams, ErrorsInReadingOrder) {
  struct Case {
    json params;
    std::string message;  // empty: accepted
  };
  // Rows with two faults fix the order of the checks: a wrong lots length is reported before a
  // balance of 0, and miss_best_pct before tail_loss_pct although it is written second. The limits
  // are tested from both sides: 1e100 passes and 1e101 fails, 16 scenario names pass even when all
  // are the same and 17 fail, and the largest unsigned 64-bit seed passes while one more fails.
  const std::vector<Case> cases = {
      {{{"profit_net", "x"}}, "profit_net 必须为数组"},
      {{{"profit_net", {1, true}}}, "profit_net[1] 必须是数字"},
      {{{"profit_net", {1, nullptr}}}, "profit_net[1] 必须是有限数字且绝对值不超过 1e100"},
      {{{"profit_net", {1e101}}}, "profit_net[0] 必须是有限数字且绝对值不超过 1e100"},
      {{{"profit_net", {-1e101}}}, "profit_net[0] 必须是有限数字且绝对值不超过 1e100"},
      {{{"profit_net", {1e100, "12.5"}}}, ""},
      {{{"profit_net", four()}, {"lots", {1, 1, 1}}}, "lots 长度必须与 profit_net 一致"},
      {{{"profit_net", four()}, {"lots", nullptr}}, ""},
      {{{"profit_net", four()}, {"lots", json::object()}}, "lots 必须为数组"},
      {{{"profit_net", four()}, {"lots", {1, 1, 1}}, {"initial_balance", 0}},
       "lots 长度必须与 profit_net 一致"},
      {{{"profit_net", four()}, {"initial_balance", 0.5}},
       "initial_balance 必须在 1 到 1000000000000000 之间"},
      {{{"profit_net", four()}, {"initial_balance", nullptr}}, "initial_balance 必须是有限数字"},
      {{{"profit_net", four()}, {"initial_balance", true}}, "initial_balance 必须是数字"},
      {{{"profit_net", four()}, {"initial_balance", "2000"}}, ""},
      {{{"profit_net", four()}, {"scenarios", "baseline"}}, "scenarios 必须为数组或 null"},
      {{{"profit_net", four()}, {"scenarios", {"Baseline"}}}, "不支持的压力场景: Baseline"},
      {{{"profit_net", four()}, {"scenarios", {"", "x"}}}, "scenarios[0] 不能为空"},
      {{{"profit_net", four()}, {"scenarios", {"baseline", 3}}}, "scenarios[1] 必须是字符串"},
      {{{"profit_net", four()}, {"scenarios", {std::string(81, 'a')}}},
       "scenarios[0] 最多允许 80 字节"},
      {{{"profit_net", four()}, {"scenarios", std::vector<std::string>(17, "baseline")}},
       "scenarios 最多允许 16 项"},
      {{{"profit_net", four()}, {"scenarios", std::vector<std::string>(16, "baseline")}}, ""},
      {{{"profit_net", four()}, {"custom_params", 3}}, "custom_params 必须为对象或 null"},
      {{{"profit_net", four()}, {"custom_params", {{"miss_best_pct", 1.5}}}},
       "custom_params.miss_best_pct 必须在 0 到 1 之间"},
      {{{"profit_net", four()}, {"custom_params", {{"foo", 1}}}}, "不支持的压力参数: foo"},
      {{{"profit_net", four()}, {"custom_params", {{"tail_loss_pct", "0.2"}}}}, ""},
      {{{"profit_net", four()}, {"custom_params", {{"slippage_floor", true}}}},
       "custom_params.slippage_floor 必须是数字"},
      {{{"profit_net", four()}, {"custom_params", {{"slippage_floor", nullptr}}}},
       "custom_params.slippage_floor 必须是有限数字"},
      {{{"profit_net", four()}, {"custom_params", {{"higher_costs_per_lot", 2e9}}}},
       "custom_params.higher_costs_per_lot 必须在 0 到 1000000000 之间"},
      {{{"profit_net", four()}, {"custom_params", {{"tail_loss_pct", 7}, {"miss_best_pct", 9}}}},
       "custom_params.miss_best_pct 必须在 0 到 1 之间"},
      {{{"profit_net", four()}, {"seed", "-5"}}, "seed 必须是非负整数"},
      {{{"profit_net", four()}, {"seed", -5}}, "seed 必须是非负整数"},
      {{{"profit_net", four()}, {"seed", 1.5}}, "seed 必须是非负整数"},
      {{{"profit_net", four()}, {"seed", nullptr}}, "seed 必须是非负整数"},
      {{{"profit_net", four()}, {"seed", "18446744073709551616"}}, "seed 必须是非负整数"},
      {{{"profit_net", four()}, {"seed", "+"}}, "seed 必须是非负整数"},
      {{{"profit_net", four()}, {"seed", ""}}, "seed 必须是非负整数"},
      {{{"profit_net", four()}, {"seed", "18446744073709551615"}}, ""},
  };
  // call_error gives an empty string when the call succeeds, which is how the accepted rows are
  // checked.
  for (const Case& c : cases)
    EXPECT_EQ(call_error(kMethod, c.params), c.message) << c.params.dump();
  // The constructor with a count and a value builds an array of 250001 equal numbers. Removing one
  // brings it exactly to the cap, which is accepted.
  json over(250001, 1.0);
  EXPECT_EQ(call_error(kMethod, {{"profit_net", over}}), "profit_net 最多允许 250000 项");
  over.erase(over.begin());
  EXPECT_EQ(call_error(kMethod, {{"profit_net", over}}), "");
  // None of these 33 names is supported, but the count is reported, so it is checked before the
  // names.
  json many = json::object();
  for (int i = 0; i < 33; ++i) many["k" + std::to_string(i)] = 1;
  EXPECT_EQ(call_error(kMethod, {{"profit_net", four()}, {"custom_params", many}}),
            "custom_params 最多允许 32 个字段");
}

TEST(StressTestParams, SeedForms) {
  const json base{{"profit_net", {5, -3, 8, -1, 2, 7, -4}}, {"scenarios", {"random_order"}}};
  // The equity curve of random_order shows the order drawn from the seed, so equal curves mean
  // that both forms were read as the same seed. Leading zeros and a plus sign are allowed in text,
  // and a whole float is accepted.
  auto order = [&](json seed) {
    json p = base;
    p["seed"] = std::move(seed);
    return scenario_of(run_st(p), "random_order")["equity_curve"];
  };
  EXPECT_EQ(order("007"), order(7));
  EXPECT_EQ(order("+5"), order(5));
  EXPECT_EQ(order(3.0), order(3));
  // Leaving the seed out is the same as giving 42, so a run without a seed can be repeated.
  EXPECT_EQ(run_st(base)["results"], [&] {
    json p = base;
    p["seed"] = 42;
    return run_st(p)["results"];
  }());
}

TEST(StressTestScenarios, NotAvailable) {
  // The result keeps its members when there is nothing to replay: the lists are empty, not
  // missing, and the balance is the one used. One trade and no trades have different messages.
  EXPECT_EQ(run_st({{"profit_net", {5}}}), (json{{"available", false},
                                                 {"message", "至少需要 2 笔交易才能运行压力测试"},
                                                 {"n_trades", 1},
                                                 {"initial_balance", 10000.0},
                                                 {"results", json::array()},
                                                 {"comparison_table", json::array()}}));
  const json none = run_st({{"profit_net", json::array()}, {"initial_balance", 500}});
  EXPECT_EQ(none["message"], "没有可用于压力测试的已平仓交易数据");
  EXPECT_EQ(none["n_trades"], 0);
  EXPECT_EQ(none["initial_balance"], 500.0);
}

TEST(StressTestScenarios, RunOrderAndTheSharedGenerator) {
  const json profits = {5, -3, 8, -1, 2, 7, -4, 6};
  // Without a list six scenarios run; tail_loss is not among them and has to be asked for.
  const json def = run_st({{"profit_net", profits}, {"seed", 9}});
  EXPECT_EQ(def["scenarios"], (json{"baseline", "higher_costs", "slippage_shock",
                                    "miss_best_trades", "clustered_losses", "random_order"}));
  // One permutation, drawn for random_order.
  Pcg64 g = seed_pcg64(9);
  const auto p = permutation(g, 8);
  double e = 10000.0, c = 0.0;
  json curve = {10000.0};
  for (std::uint64_t i : p) {
    // The profits are summed on their own and the balance is added for each point, with rounding
    // only at the end. Adding to a running balance could differ in the last digit.
    c += profits[i].get<double>();
    curve.push_back(round_to(c + e, 2));
  }
  EXPECT_EQ(scenario_of(def, "random_order")["equity_curve"], curve);

  // The baseline is put in front when the caller leaves it out, because the comparison needs it.
  const json two =
      run_st({{"profit_net", profits}, {"seed", 9}, {"scenarios", {"random_order", "tail_loss"}}});
  EXPECT_EQ(two["scenarios"], (json{"baseline", "random_order", "tail_loss"}));
  // tail_loss takes the second permutation: k = ceil(8 × 0.05) = 1 trade loses the shock.
  const auto second = permutation(g, 8);
  std::vector<double> x;
  for (const json& v : profits) x.push_back(v.get<double>());
  // The shock is the sample deviation of the trades, but never less than 1.
  const double shock = std::max(std_dev(x, 1), 1.0);
  x[second[0]] -= shock;
  // The sum starts at -0.0 because adding that leaves every value unchanged, even a negative zero.
  double net = -0.0;
  for (double v : x) net += v;
  EXPECT_EQ(scenario_of(two, "tail_loss")["net_profit"], round_to(net, 2));
  // An empty list means the default six, not none.
  EXPECT_EQ(run_st({{"profit_net", profits}, {"scenarios", json::array()}})["scenarios"].size(),
            6U);
  // Repeated names run once, at their first place, and a baseline that is listed stays where the
  // caller put it.
  EXPECT_EQ(run_st({{"profit_net", profits},
                    {"scenarios", {"random_order", "random_order", "baseline"}}})["scenarios"],
            (json{"random_order", "baseline"}));
}

TEST(StressTestScenarios, Transforms) {
  struct Case {
    json profits;
    json params;  // extra parameters
    std::string scenario;
    double net_profit;
    std::size_t trade_count;
  };
  // The number of best trades dropped is rounded up: 3 x 0.34 = 1.02 drops two, leaving -1.
  // Dropped trades count as zero and stay in the trade count. Slippage takes 6 from a net of 99.5.
  // Higher costs charge 3 per lot, using 0.1 lots when the column is missing and raising 0.001
  // lots to 0.01.
  const std::vector<Case> cases = {
      {four(), {{"custom_params", {{"miss_best_pct", 0.25}}}}, "miss_best_trades", 0.0, 4},
      {four(), {{"custom_params", {{"miss_best_pct", 0.5}}}}, "miss_best_trades", -10.0, 4},
      {{5, 5, -1}, {{"custom_params", {{"miss_best_pct", 0.34}}}}, "miss_best_trades", -1.0, 3},
      {four(), {{"custom_params", {{"miss_best_pct", 0}}}}, "miss_best_trades", 20.0, 4},
      {{3, -1, 0, -2}, json::object(), "clustered_losses", 0.0, 4},
      {{100, -0.5}, json::object(), "slippage_shock", 93.5, 2},
      {{10, 20}, json::object(), "higher_costs", round_to((10 - 0.1 * 3) + (20 - 0.1 * 3), 2), 2},
      {{10, 20},
       {{"lots", {2, 0.001}}},
       "higher_costs",
       round_to((10 - 2 * 3.0) + (20 - 0.01 * 3), 2),
       2},
      {{10, 20}, {{"custom_params", {{"tail_loss_pct", 0}}}}, "tail_loss", 30.0, 2},
  };
  for (const Case& c : cases) {
    // The extra parameters come first and the row's profits and scenario are then set on top of
    // them.
    json p = c.params;
    p["profit_net"] = c.profits;
    p["scenarios"] = {c.scenario};
    const json s = scenario_of(run_st(p), c.scenario);
    EXPECT_EQ(s["net_profit"], c.net_profit) << c.scenario << " " << p.dump();
    EXPECT_EQ(s["trade_count"], c.trade_count);
  }
  // Clustering puts the losses first: the net stays, the drawdown grows.
  const json cl = run_st({{"profit_net", {3, -1, 0, -2}},
                          {"scenarios", {"clustered_losses"}},
                          {"initial_balance", 100}});
  // The losses keep their own order, -1 then -2, followed by 3 and 0. The fall of 3 is now
  // measured from 100, not from the baseline's peak of 103, so it is 3% instead of 2.91%.
  EXPECT_EQ(scenario_of(cl, "clustered_losses")["equity_curve"],
            (json{100.0, 99.0, 97.0, 100.0, 100.0}));
  EXPECT_EQ(scenario_of(cl, "clustered_losses")["max_drawdown_pct"], 3.0);
  EXPECT_EQ(scenario_of(cl, "baseline")["max_drawdown_pct"], 2.91);
  // The tail shock scales with its multiple.
  const json tail = run_st({{"profit_net", {10, -10}},
                            {"scenarios", {"tail_loss"}},
                            {"custom_params", {{"tail_loss_pct", 1}, {"tail_loss_multiple", 2}}}});
  const double shock = 2 * std_dev(std::vector<double>{10, -10}, 1);
  EXPECT_EQ(scenario_of(tail, "tail_loss")["net_profit"], round_to(-2 * shock, 2));
}

TEST(StressTestScenarios, MeasuresAndCurves) {
  // Without losses the profit factor would be a division by zero, so it is null. With neither wins
  // nor losses it is 0, and a trade of exactly 0 is not a win.
  const json wins = run_st({{"profit_net", {1, 2}}, {"scenarios", {"baseline"}}});
  EXPECT_TRUE(scenario_of(wins, "baseline")["profit_factor"].is_null());
  EXPECT_EQ(scenario_of(wins, "baseline")["win_rate"], 100.0);
  const json flat = scenario_of(run_st({{"profit_net", {0, 0}}}), "baseline");
  EXPECT_EQ(flat["profit_factor"], 0.0);
  EXPECT_EQ(flat["win_rate"], 0.0);
  // Equity runs 110, 106, 112, 109. The deepest fall is 4 from 110, larger than 3 from 112, and
  // the lowest equity is the starting 100, so the start counts as a point.
  const json mixed =
      scenario_of(run_st({{"profit_net", {10, -4, 6, -3}}, {"initial_balance", 100}}), "baseline");
  EXPECT_EQ(mixed["profit_factor"], round_to(16.0 / 7.0, 4));
  EXPECT_EQ(mixed["win_rate"], 50.0);
  EXPECT_EQ(mixed["final_equity"], 109.0);
  EXPECT_EQ(mixed["min_equity"], 100.0);
  EXPECT_EQ(mixed["max_drawdown_pct"], round_to(4.0 / 110.0 * 100.0, 2));
  EXPECT_EQ(mixed["ruined"], false);
  const json ruin =
      scenario_of(run_st({{"profit_net", {-150, 20}}, {"initial_balance", 100}}), "baseline");
  // The replay ends at ruin: the later win is not taken and nothing falls below zero.
  EXPECT_EQ(ruin["ruined"], true);
  EXPECT_EQ(ruin["min_equity"], 0.0);
  EXPECT_EQ(ruin["final_equity"], 0.0);
  EXPECT_EQ(ruin["net_profit"], -100.0);
  EXPECT_EQ(ruin["trade_count"], 1);
  EXPECT_EQ(ruin["max_drawdown_pct"], 100.0);
  EXPECT_EQ(ruin["equity_curve"], json({100.0, 0.0, 0.0}));
  struct Curve {
    std::size_t trades, points;
  };
  // A curve has one point more than there are trades, and from 1000 points it is thinned. The step
  // fits points / 500 rounded down: 999 points keep all, 1000 and 1499 take every second (500 and
  // 750), and 1500 takes every third (500).
  for (const Curve& c : std::vector<Curve>{{998, 999}, {999, 500}, {1498, 750}, {1499, 500}}) {
    const json r =
        run_st({{"profit_net", std::vector<double>(c.trades, 1.0)}, {"scenarios", {"baseline"}}});
    EXPECT_EQ(r["results"][0]["equity_curve"].size(), c.points) << c.trades;
  }
}

TEST(StressTestScenarios, ComparisonWithTheBaseline) {
  const json r = run_st({{"profit_net", four()},
                         {"scenarios", {"miss_best_trades"}},
                         {"custom_params", {{"miss_best_pct", 0.25}}}});
  ASSERT_EQ(r["comparison_table"].size(), 2U);
  // The baseline is row 0 and the asked scenario row 1. Dropping the 20 brings the net from 20 to
  // 0, which is a delta of -20 or -100%.
  const json& row = r["comparison_table"][1];
  EXPECT_EQ(row["scenario"], "miss_best_trades");
  EXPECT_EQ(row["delta_vs_baseline"], -20.0);
  EXPECT_EQ(row["delta_vs_baseline_pct"], -100.0);
  EXPECT_EQ(row["final_equity"], 10000.0);
  EXPECT_EQ(r["comparison_table"][0]["delta_vs_baseline"], 0.0);
  EXPECT_EQ(r["available"], true);
  EXPECT_EQ(r["message"], "ok");
  EXPECT_EQ(r["n_trades"], 4);
  // A baseline of 0 measures the deltas against the initial balance.
  const json zero = run_st(
      {{"profit_net", {5, -5}}, {"scenarios", {"slippage_shock"}}, {"initial_balance", 200}});
  const json& z = zero["comparison_table"][1];
  EXPECT_EQ(z["delta_vs_baseline"], -2.0);
  EXPECT_EQ(z["delta_vs_baseline_pct"], round_to(-2.0 / 200 * 100, 2));
}

TEST(StressTestTyped, SameResultAndErrorsAsJson) {
  // Lots, balance, seed and parameters all differ from their defaults, so a field that the typed
  // road failed to pass on would show in the compared text.
  const std::vector<double> pn{5, -3, 8, -1, 2, 7, -4, 6}, lots{1, 2, 1, 1, 3, 1, 1, 1};
  stress_test::Request r;
  r.profit_net = pn;
  r.lots = std::span<const double>(lots);
  r.initial_balance = 2500;
  r.scenarios = std::vector<std::string>{"tail_loss", "higher_costs", "random_order"};
  r.custom_params = {{"tail_loss_pct", 0.3}, {"higher_costs_per_lot", 2.5}};
  r.seed = 77;
  const json params{{"profit_net", pn},
                    {"lots", lots},
                    {"initial_balance", 2500},
                    {"scenarios", {"tail_loss", "higher_costs", "random_order"}},
                    {"custom_params", {{"tail_loss_pct", 0.3}, {"higher_costs_per_lot", 2.5}}},
                    {"seed", 77}};
  EXPECT_EQ(stress_test::run(r)->dump(), run_st(params).dump());
  // Parameters are checked even when their scenario is not run: miss_best_trades is not in this
  // list.
  r.custom_params = {{"miss_best_pct", 2}};
  EXPECT_EQ(stress_test::run(r).error().message, "custom_params.miss_best_pct 必须在 0 到 1 之间");
  // The bad parameter is still set, but the scenario names are checked first, in the same order as
  // on the JSON road.
  r.scenarios = std::vector<std::string>{"x"};
  EXPECT_EQ(stress_test::run(r).error().message, "不支持的压力场景: x");
}

}  // namespace
}  // namespace kovra::compute
