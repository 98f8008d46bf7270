// Risk of ruin: NumPy reference results, thread independence, parameter reading, ruin paths and
// both estimators.
#include <oneapi/tbb/global_control.h>

#include <bit>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "call.hpp"
#include "kovra/risk_of_ruin_request.hpp"
#include "kovra/rng.hpp"
#include "risk_of_ruin/ruin_paths.hpp"

namespace kovra::compute {
namespace {

using json = nlohmann::json;
using testing::call_error;
using testing::call_ok;
// The JSON road of these tests passes this name to call_ok, call_error or dispatch_method. The
// typed road calls risk_of_ruin::compute with a Request and must answer the same.
constexpr std::string_view kMethod = "risk_of_ruin.compute_ror_full";

// The fixture is parsed once, on first use, and lives to the end of the program, so tests can hold
// references into it.
const json& golden() {
  static const json data =
      testing::read_json_file(KOVRA_COMPUTE_FIXTURES "/risk_of_ruin/golden.json");
  return data;
}

// JSON has no NaN, so a null entry stands for one here. A string entry would throw, so the lists
// given to this helper may hold only numbers and nulls.
std::vector<double> numbers(const json& list) {
  std::vector<double> out;
  for (const json& v : list) out.push_back(v.is_null() ? std::nan("") : v.get<double>());
  return out;
}

// Ten trades, wins and losses: enough for a full result.
json ten_trades() { return json::array({12, -5, 8, -3, 15, -7, 4, -2, 9, -6}); }

// Each reference case goes through the JSON road first and is compared with the stored result,
// then the same inputs go through the typed road and are compared with the JSON answer. The size
// check keeps a short or empty fixture from passing unnoticed.
TEST(RiskOfRuinGolden, EveryFigureEqualsTheNumPyReference) {
  ASSERT_EQ(golden().size(), 3U);
  for (const json& c : golden()) {
    const json& p = c["params"];
    const json got = call_ok(kMethod, p);
    // Comparing key by key names the figure that differs. The loop walks only the reference's
    // keys, so the size check after it is what catches an additional key in the answer. Doubles
    // are compared without tolerance.
    for (const auto& [key, want] : c["result"].items()) EXPECT_EQ(got[key], want) << key;
    EXPECT_EQ(got.size(), c["result"].size());

    const std::vector<double> pn = numbers(p["profit_net"]);
    // Declared outside the branch below because the request holds only a span over it: the storage
    // must still be alive when compute runs.
    std::vector<double> rm;
    risk_of_ruin::Request r;
    r.profit_net = pn;
    if (p.contains("r_multiple")) {
      rm = numbers(p["r_multiple"]);
      r.r_multiple = std::span<const double>(rm);
    }
    if (p.contains("target_balance")) r.target_balance = p["target_balance"].get<double>();
    if (p.contains("horizon")) r.horizon = p["horizon"].get<std::int64_t>();
    // These fallbacks repeat the JSON road's defaults (10000 simulations, a balance of 10000, 2 %
    // risk, a floor of 1 %). If a default changes there, it must change here too, or a case that
    // leaves the key out compares two different requests.
    r.n_simulations = p.value("n_simulations", std::int64_t{10000});
    r.initial_balance = p.value("initial_balance", 10000.0);
    r.risk_pct = p.value("risk_pct", 2.0);
    r.ruin_floor_pct = p.value("ruin_floor_pct", 1.0);
    auto typed = risk_of_ruin::compute(r);
    ASSERT_TRUE(typed.has_value());
    // Comparing the dumped text is stricter than comparing the json values: json treats 250 and
    // 250.0 as equal, while their texts differ.
    EXPECT_EQ(typed->dump(), got.dump());
  }
}

TEST(RiskOfRuinThreads, OneThreadAndThePoolGiveTheSameBytes) {
  const json& p = golden()[1]["params"];
  const std::string pooled = call_ok(kMethod, p).dump();
  // The limit holds as long as this object lives, so the pooled run has to come before it, and the
  // limit ends with the test.
  tbb::global_control one(tbb::global_control::max_allowed_parallelism, 1);
  EXPECT_EQ(call_ok(kMethod, p).dump(), pooled);
}

// --- Parameters ---

TEST(RiskOfRuinParams, ErrorsInReadingOrder) {
  // Three trades are below the minimum of ten, so an accepted row ends at the "too few samples"
  // answer, however large its horizon and simulation count are.
  const json few = json::array({1, -1, 2});
  struct Case {
    json params;
    std::string message;  // empty: accepted
  };
  // Rows on both sides of a limit fix where it lies. The product limit is 20 million: 10000 × 2000
  // passes and 10000 × 2001 is refused, also when n_simulations is left to its default. 2^63 gets
  // the range message, while 2^64 - 1 and 1e300 count as no integer at all. The last row breaks
  // two rules and must name horizon, which is read before risk_pct.
  const std::vector<Case> cases = {
      {json::object({{"profit_net", nullptr}}), "profit_net 必须是数组"},
      {{{"profit_net", {1, "x"}}}, "profit_net[1] 非法"},
      {{{"profit_net", few}, {"r_multiple", "1"}}, "r_multiple 必须是数组"},
      {{{"profit_net", few}, {"r_multiple", nullptr}}, ""},
      {{{"profit_net", few}, {"target_balance", 0.5}},
       "target_balance 必须在 1 到 1000000000000000 之间"},
      {{{"profit_net", few}, {"target_balance", "x"}}, "target_balance 必须是数字"},
      {{{"profit_net", few}, {"horizon", 10000}, {"n_simulations", 2000}}, ""},
      {{{"profit_net", few}, {"horizon", 10000}, {"n_simulations", 2001}},
       "n_simulations × horizon 过大；请降低模拟次数或交易步数"},
      {{{"profit_net", few}, {"horizon", 2000}, {"n_simulations", 10000}}, ""},
      {{{"profit_net", few}, {"horizon", 2001}},
       "n_simulations × horizon 过大；请降低模拟次数或交易步数"},
      {{{"profit_net", few}, {"n_simulations", 20000}}, ""},
      {{{"profit_net", few}, {"n_simulations", 20001}}, "n_simulations 必须在 1 到 20000 之间"},
      {{{"profit_net", few}, {"horizon", nullptr}, {"n_simulations", 20000}}, ""},
      {{{"profit_net", few}, {"horizon", 0}}, "horizon 必须在 1 到 10000 之间"},
      {{{"profit_net", few}, {"horizon", -3}}, "horizon 必须在 1 到 10000 之间"},
      {{{"profit_net", few}, {"horizon", 2.5}}, "horizon 必须是整数"},
      {{{"profit_net", few}, {"horizon", "5"}}, "horizon 必须是整数"},
      {{{"profit_net", few}, {"horizon", 250.0}}, ""},
      {{{"profit_net", few}, {"horizon", 1e300}}, "horizon 必须是整数"},
      {{{"profit_net", few}, {"horizon", 18446744073709551615ULL}}, "horizon 必须是整数"},
      {{{"profit_net", few}, {"horizon", 9223372036854775808ULL}},
       "horizon 必须在 1 到 10000 之间"},
      {{{"profit_net", few}, {"initial_balance", nullptr}}, ""},
      {{{"profit_net", few}, {"initial_balance", "inf"}}, "initial_balance 必须是有限数字"},
      {{{"profit_net", few}, {"risk_pct", 0}}, "risk_pct 必须在 0.01 到 100 之间"},
      {{{"profit_net", few}, {"ruin_floor_pct", 100.5}}, "ruin_floor_pct 必须在 0 到 100 之间"},
      {{{"profit_net", few}, {"horizon", 0}, {"risk_pct", 0}}, "horizon 必须在 1 到 10000 之间"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(call_error(kMethod, c.params), c.message) << c.params.dump();
  // An empty message alone cannot tell a declined call from an accepted one, so the next line
  // checks that dispatch_method returned no value.
  EXPECT_EQ(call_error(kMethod, json::object({{"r_multiple", few}})), "");  // declined: no key
  EXPECT_FALSE(dispatch_method(kMethod, json::object({{"r_multiple", few}})).has_value());
  // One entry more than the million allowed.
  json big = {{"profit_net", std::vector<double>(1000001, 1.0)}};
  EXPECT_EQ(call_error(kMethod, big), "profit_net 最多允许 1000000 项");
  // The typed road checks the same bounds with the same messages.
  const std::vector<double> pn{1, -1};
  risk_of_ruin::Request r;
  r.profit_net = pn;
  // n_simulations keeps its default of 10000, so the product is 20,010,000, just over the limit.
  r.horizon = 2001;
  EXPECT_EQ(risk_of_ruin::compute(r).error().message,
            "n_simulations × horizon 过大；请降低模拟次数或交易步数");
  // Starting from a fresh request clears the horizon of 2001. Left in place, it would still break
  // the product limit, and the error seen might not be the one about risk_pct.
  r = risk_of_ruin::Request{};
  r.profit_net = pn;
  r.risk_pct = 0;
  EXPECT_EQ(risk_of_ruin::compute(r).error().message, "risk_pct 必须在 0.01 到 100 之间");
}

TEST(RiskOfRuinParams, HorizonAndFloorReachTheResult) {
  json p = {{"profit_net", ten_trades()}, {"n_simulations", 50}, {"horizon", 250.0}};
  const json r = call_ok(kMethod, p);
  EXPECT_EQ(r["monte_carlo"]["horizon"], 250);
  EXPECT_EQ(r["assumptions"]["ruin_floor_pct"], 1.0);
  EXPECT_EQ(r["assumptions"]["analytical_units_to_ruin"], 99);
  // The units are 100 minus the floor, rounded with halves going to the even number, and at least
  // 1. A floor of 0.5 gives 99.5 and so 100, 1.5 gives 98.5 and so 98, 2.5 gives 97.5 and so 98
  // again, and 100 gives 0, which is raised to 1.
  for (const auto& [floor, units] :
       std::vector<std::pair<double, int>>{{0, 100}, {0.5, 100}, {1.5, 98}, {2.5, 98}, {100, 1}}) {
    p["ruin_floor_pct"] = floor;
    EXPECT_EQ(call_ok(kMethod, p)["assumptions"]["analytical_units_to_ruin"], units) << floor;
  }
}

// --- The method's figures ---

TEST(RiskOfRuinFull, NotAvailableResults) {
  struct Case {
    json profits;
    const char* message;
  };
  // Nine trades are one short of the minimum. The last row has nine wins and a zero: a zero is no
  // loss, so the losing side is still empty.
  const std::vector<Case> cases = {
      {json::array(), "无交易数据"},
      {{1, -1, 2, -2, 3, -3, 4, -4, 5}, "样本太少（< 10 笔）"},
      {std::vector<double>(10, 5.0), "缺少盈利或亏损样本"},
      {{5, 5, 5, 5, 5, 5, 5, 5, 5, 0}, "缺少盈利或亏损样本"},
  };
  for (const Case& c : cases) {
    // The whole object is compared, so an unavailable answer may carry nothing but the flag and
    // the message.
    EXPECT_EQ(call_ok(kMethod, {{"profit_net", c.profits}}),
              (json{{"available", false}, {"message", c.message}}));
  }
  const json full = call_ok(kMethod, {{"profit_net", ten_trades()}, {"n_simulations", 20}});
  EXPECT_EQ(full["available"], true);
  EXPECT_EQ(full["risk_sweep"].size(), 6U);
  EXPECT_EQ(full["risk_horizon_heatmap"].size(), 4U);
  EXPECT_EQ(full["risk_horizon_heatmap"][3]["horizon"], 1000);
  EXPECT_EQ(full["risk_horizon_heatmap"][3]["cells"].size(), 6U);
}

// The ten trades hold five wins adding up to 48 and five losses adding up to 23, so the averages
// are 9.6 and 4.6 and the edge is about 2.5. The expected values are written as the arithmetic
// itself, because they are compared exactly.
TEST(RiskOfRuinFull, StatsAndRMultipleSource) {
  json p = {{"profit_net", ten_trades()},
            {"n_simulations", 20},
            {"r_multiple", {1, -1, 0.5, nullptr, "inf", 2}}};
  json r = call_ok(kMethod, p);
  // Null and "inf" leave four usable values of the six. That is below the five needed, so the R
  // multiples are worked out from the ten profits instead, and the count is 10.
  EXPECT_EQ(r["assumptions"]["r_multiple_source"], "profit_net / 平均亏损");
  EXPECT_EQ(r["monte_carlo"]["r_multiple_count"], 10);
  const json& s = r["stats"];
  EXPECT_EQ(s["n"], 10);
  EXPECT_EQ(s["win_rate"], 0.5);
  EXPECT_EQ(s["avg_win"], 48.0 / 5);
  EXPECT_EQ(s["avg_loss"], 23.0 / 5);
  EXPECT_EQ(s["payoff"], (48.0 / 5) / (23.0 / 5));
  EXPECT_EQ(s["edge"], 0.5 * (48.0 / 5) - (1 - 0.5) * (23.0 / 5));
  EXPECT_EQ(r["assumptions"]["risk_unit_amount"], 10000.0 * 2 / 100);
  EXPECT_EQ(r["assumptions"]["typical_risk_amount"], 23.0 / 5);
  // Exactly five usable values are enough to keep the caller's column, and the extreme -30 is
  // counted like the others.
  p["r_multiple"] = {1, -1, 0.5, 2, -30};
  r = call_ok(kMethod, p);
  EXPECT_EQ(r["assumptions"]["r_multiple_source"], "r_multiple 字段");
  EXPECT_EQ(r["monte_carlo"]["r_multiple_count"], 5);
  // A null trade counts in n and the win rate, gives a NaN R multiple, and the Monte Carlo drops
  // it.
  json with_null = ten_trades();
  with_null.push_back(nullptr);
  r = call_ok(kMethod, {{"profit_net", with_null}, {"n_simulations", 20}});
  EXPECT_EQ(r["stats"]["n"], 11);
  EXPECT_EQ(r["stats"]["win_rate"], 5.0 / 11);
  EXPECT_EQ(r["monte_carlo"]["r_multiple_count"], 10);
  EXPECT_EQ(r["monte_carlo"]["horizon"], 11);  // m counts the NaN
}

TEST(RiskOfRuinFull, StepsSweepAndHeatmapPaths) {
  std::vector<double> many(30000);
  // Every loss is exactly 4, so the average loss is exactly 4 and each R multiple is -1 or 0.75.
  // This lets the test rebuild the R multiples below by dividing by 4.0.
  for (std::size_t i = 0; i < many.size(); ++i) many[i] = i % 3 == 0 ? -4.0 : 3.0;
  const json r = call_ok(kMethod, {{"profit_net", many}});
  // With no horizon given, 30000 trades do not mean 30000 steps: the count stops at 2000.
  EXPECT_EQ(r["monte_carlo"]["horizon"], 2000);
  EXPECT_EQ(r["monte_carlo"]["n_simulations"], 10000);

  // n_simulations 5000 with 4000 steps: 500 sweep paths, 1200 heatmap paths per cell.
  const std::vector<double> fifty(many.begin(), many.begin() + 50);
  const json h =
      call_ok(kMethod, {{"profit_net", fifty}, {"n_simulations", 5000}, {"horizon", 4000}});
  std::vector<double> rm;
  for (double x : fifty) rm.push_back(x / 4.0);
  // A sweep entry must equal a direct call with the same risk, path count, steps and seed; another
  // seed would draw other paths. The target of 20000 is double the balance, which is what a
  // request without target_balance uses.
  const json sweep0 = risk_of_ruin::ror_monte_carlo(rm, 10000, 20000, 0.5, 500, 4000, 2050, 1);
  EXPECT_EQ(h["risk_sweep"][0]["ror"], sweep0["ror"]);
  EXPECT_EQ(h["risk_sweep"][0]["p_double"], sweep0["p_double"]);
  // Row 3, cell 5 is the corner with a horizon of 1000 and a risk of 10 %, with its own seed and
  // the larger path count.
  const json cell = risk_of_ruin::ror_monte_carlo(rm, 10000, 20000, 10, 1200, 1000, 12000, 1);
  EXPECT_EQ(h["risk_horizon_heatmap"][3]["cells"][5]["p_double"], cell["p_double"]);
  EXPECT_EQ(h["risk_horizon_heatmap"][3]["cells"][5]["ror"], cell["ror"]);
}

TEST(RiskOfRuinFull, ZeroExplanation) {
  std::vector<double> strong(100, 10.0);
  // Losses of 1 stand at positions 0, 20, 40, 60 and 80, so 95 of the 100 trades win 10. The edge
  // is strong enough for the analytical ruin to be exactly 0, and then units_to_ruin is left out.
  for (int i = 0; i < 5; ++i) strong[i * 20] = -1.0;
  json r = call_ok(kMethod, {{"profit_net", strong}, {"n_simulations", 100}});
  EXPECT_EQ(r["analytical"]["ror"], 0.0);
  EXPECT_FALSE(r["analytical"].contains("units_to_ruin"));
  EXPECT_EQ(r["zero_explanation"],
            "当前显示 0% 通常表示在本次参数下未触发破产路径，不等于绝对无风险；主要原因："
            "破产线设置很低、未来交易笔数较短。");
  // A floor of 5 and a horizon of 300 remove both reasons given above, the low floor and the short
  // horizon, so the text falls back to the general reason.
  r = call_ok(
      kMethod,
      {{"profit_net", strong}, {"n_simulations", 100}, {"ruin_floor_pct", 5}, {"horizon", 300}});
  EXPECT_EQ(r["zero_explanation"],
            "当前显示 0% 通常表示在本次参数下未触发破产路径，不等于绝对无风险；主要原因："
            "历史 R 倍数在当前风险比例下没有触达破产线。");
  // A negative edge has an analytical ruin of 1: nothing to explain.
  EXPECT_TRUE(call_ok(kMethod, {{"profit_net", {1, -5, 1, -5, 1, -5, 1, -5, 1, -5}},
                                {"n_simulations", 10}})["zero_explanation"]
                  .is_null());
}

// --- Ruin paths ---

TEST(RiskOfRuinPaths, OnePath) {
  // A path is a list of indices into this table, and each step multiplies equity by 1 + risk × R.
  // With a risk of 0.5, index 0 halves equity and index 1 multiplies it by 1.5.
  const std::vector<double> r{-1, 1};
  const risk_of_ruin::RuinLevels lv{
      .initial = 100, .risk = 0.5, .ruin = 40, .target = 200, .step_limit = 10};
  struct Case {
    std::vector<std::uint32_t> path;
    risk_of_ruin::RuinLevels levels;
    std::vector<double> r;
    double final_equity, min_equity;
    bool ruined, reached;
  };
  // The start of 100 is already under this floor, yet the path still takes its step to 150: levels
  // are tested after a step, not before the first. When one step meets both levels, ruin wins.
  auto both = lv;
  both.ruin = 300;  // 150 is at once at or below the floor and at or above the target
  both.target = 150;
  // In the first row equity goes 100, 50, 25 and stops at the floor of 40, so the winning third
  // step is never taken. In the second it goes 150, 225 and passes the target of 200.
  const std::vector<Case> cases = {
      {{0, 0, 1}, lv, r, 25, 25, true, false},
      {{1, 1}, lv, r, 225, 100, false, true},
      {{1}, both, r, 150, 100, true, false},
      {{0, 1}, lv, {-3, 1}, 0, 0, true, false},  // equity below 0 is written as 0
      {{0, 0, 0}, lv, r, 25, 25, true, false},   // the lowest equity is the ruin's, not a later one
      {{}, lv, r, 100, 100, false, false},
  };
  for (const Case& c : cases) {
    const auto got = risk_of_ruin::ruin_path(c.path, c.r, c.levels);
    EXPECT_EQ(got.final_equity, c.final_equity) << c.path.size();
    EXPECT_EQ(got.min_equity, c.min_equity) << c.path.size();
    EXPECT_EQ(got.ruined, c.ruined);
    EXPECT_EQ(got.reached_target, c.reached);
    EXPECT_EQ(got.neither, !c.ruined && !c.reached);
  }
  // Paths lie end to end, three indices each. The second path is 1, 1, 0: it stops at 225 after
  // two steps, and taking the last one would have brought it down to 112.5.
  const std::vector<std::uint32_t> flat{0, 0, 1, 1, 1, 0};
  const auto all = risk_of_ruin::simulate_ruin_paths_parallel(flat, 3, r, lv);
  ASSERT_EQ(all.size(), 2U);
  EXPECT_EQ(all[0].final_equity, 25);
  EXPECT_EQ(all[1].final_equity, 225);
}

// Paths walked four side by side give what each walked alone gives, for every remainder of a
// group and with ruin, target and NaN-free overflow among them.
TEST(RiskOfRuinPaths, GroupedPathsEqualSinglePaths) {
  // At a risk of 0.3, R = -20 gives a factor of -5 and ends a path in ruin at once, while R = 20
  // gives a factor of 7 and takes 1000 past the target of 3000. The middle values let paths run
  // longer.
  const std::vector<double> r{-20, -1, 0.5, 1, 2.5, 20};
  const risk_of_ruin::RuinLevels usual{
      .initial = 1000, .risk = 0.3, .ruin = 200, .target = 3000, .step_limit = 40};
  // A start so large that equity overflows (and counts as 0), and a step limit inside the path.
  const risk_of_ruin::RuinLevels huge{
      .initial = 1e300, .risk = 0.3, .ruin = 1e299, .target = 1e302, .step_limit = 20};
  // Small steps between far levels: paths that end where they are.
  const risk_of_ruin::RuinLevels calm{
      .initial = 1000, .risk = 0.01, .ruin = 1, .target = 1e9, .step_limit = 40};
  // One generator runs on through all the combinations, so each gets different indices, while the
  // fixed seed keeps the whole run repeatable.
  Pcg64 g = seed_pcg64(9);
  for (const auto& lv : {usual, huge, calm}) {
    for (std::size_t paths : {1U, 3U, 4U, 7U, 9U}) {
      const std::size_t steps = 37;
      std::vector<std::uint32_t> flat(paths * steps);
      random_indices_into(g, static_cast<std::uint32_t>(r.size()), flat);
      std::vector<risk_of_ruin::RuinPathResult> got(paths);
      risk_of_ruin::ruin_paths(flat, steps, r, lv, got);
      for (std::size_t p = 0; p < paths; ++p) {
        const auto want = risk_of_ruin::ruin_path(std::span(flat).subspan(p * steps, steps), r, lv);
        // Comparing bits is stricter than comparing doubles: 0.0 and -0.0 are equal as doubles but
        // have different bits.
        EXPECT_EQ(std::bit_cast<std::uint64_t>(got[p].final_equity),
                  std::bit_cast<std::uint64_t>(want.final_equity));
        EXPECT_EQ(std::bit_cast<std::uint64_t>(got[p].min_equity),
                  std::bit_cast<std::uint64_t>(want.min_equity));
        EXPECT_EQ(got[p].ruined, want.ruined);
        EXPECT_EQ(got[p].reached_target, want.reached_target);
      }
    }
  }
}

// --- The two estimators ---

TEST(RiskOfRuinEstimates, MonteCarloSettings) {
  // There are five entries, but NaN does not count, so four are left and the estimate is marked
  // invalid.
  const std::vector<double> four{1, -1, 2, -2, std::nan("")};
  EXPECT_EQ(
      risk_of_ruin::ror_monte_carlo(four, 100, 0, 2, 10, 10, 1, 1),
      (json{{"ror", 0.0}, {"method", "monte_carlo"}, {"valid", false}, {"message", "样本太少"}}));
  const std::vector<double> r{1, -1, 2, -2, 0.5};
  // The path count is held between 1 and 20000, and the answer reports the count used, not the one
  // asked for.
  EXPECT_EQ(risk_of_ruin::ror_monte_carlo(r, 100, 0, 2, 30000, 5, 1, 1)["n_simulations"], 20000);
  EXPECT_EQ(risk_of_ruin::ror_monte_carlo(r, 100, 0, 2, 0, 5, 1, 1)["n_simulations"], 1);
  // A balance of 0.5 is raised to 1, and a target of 0 becomes double the raised balance, 2, not
  // double the 0.5 passed in.
  const json small = risk_of_ruin::ror_monte_carlo(r, 0.5, 0, 2, 10, 5, 1, 1);
  EXPECT_EQ(small["initial_balance"], 1.0);
  EXPECT_EQ(small["target_balance"], 2.0);
  // u = 1: R = -1 takes equity to 0, a ruin even with a floor of 0.
  const std::vector<double> minus_one(5, -1.0);
  const json all_in = risk_of_ruin::ror_monte_carlo(minus_one, 100, 0, 100, 10, 3, 1, 0);
  EXPECT_EQ(all_in["ror"], 1.0);
  EXPECT_EQ(all_in["risk_unit"], 1.0);
  EXPECT_EQ(all_in["final_equity_stats"]["max"], 0.0);
  // At 10 % risk, R = -20 would take 100 to -100. Equity is written as 0 instead, so no statistic
  // goes negative.
  const std::vector<double> minus_twenty(5, -20.0);
  const json under = risk_of_ruin::ror_monte_carlo(minus_twenty, 100, 0, 10, 10, 3, 1, 0);
  EXPECT_EQ(under["ror"], 1.0);
  EXPECT_EQ(under["final_equity_stats"]["min"], 0.0);
  EXPECT_EQ(under["min_equity_stats"]["p5"], 0.0);
  for (std::uint64_t seed : {1, 2, 3}) {
    // Each path must fall into exactly one of ruin, target and neither, so the three shares times
    // 77 paths add up to 77; rounding absorbs the floating-point error. One step of R = 1 gives
    // 105, over the target of 103, and R = -1 gives 95, under the floor of 97.
    const json m = risk_of_ruin::ror_monte_carlo(r, 100, 103, 5, 77, 40, seed, 97);
    const double total = m["ror"].get<double>() * 77 + m["p_double"].get<double>() * 77 +
                         m["p_neither"].get<double>() * 77;
    EXPECT_EQ(std::round(total), 77.0);
  }
}

TEST(RiskOfRuinEstimates, Analytical) {
  // An edge of exactly 0 is treated like a negative one: ruin is certain.
  EXPECT_EQ(risk_of_ruin::ror_analytical(0.5, 1, 1, 2, 99), (json{{"method", "analytical"},
                                                                  {"ror", 1.0},
                                                                  {"valid", true},
                                                                  {"edge", 0.0},
                                                                  {"message", "负期望必然破产"}}));
  const json strong = risk_of_ruin::ror_analytical(0.99, 1, 1, 2, 99);
  EXPECT_EQ(strong["ror"], 0.0);
  EXPECT_EQ(strong["valid"], true);
  EXPECT_FALSE(strong.contains("units_to_ruin"));
  EXPECT_EQ(risk_of_ruin::ror_analytical(0.5, 0, 1, 2, 99)["message"], "无效的盈亏");
  EXPECT_EQ(risk_of_ruin::ror_analytical(0.5, 1, -1, 2, 99)["valid"], false);
  // 99 units at 2 % risk make 49.5 steps, and the fraction is dropped. The expected ruin is then
  // built from the answer's own ratio_a with 49 as the exponent.
  const json mid = risk_of_ruin::ror_analytical(0.55, 1, 1, 2, 99);
  EXPECT_EQ(mid["units_to_ruin"], 49);
  const double a = mid["ratio_a"];
  EXPECT_EQ(mid["ror"], std::pow((1 - a) / (1 + a), 49.0));
  // A risk below 0.01 is raised to 0.01, so both calls agree and give 5 / 0.01 = 500 units.
  EXPECT_EQ(risk_of_ruin::ror_analytical(0.55, 1, 1, 0.005, 5),
            risk_of_ruin::ror_analytical(0.55, 1, 1, 0.01, 5));
  EXPECT_EQ(risk_of_ruin::ror_analytical(0.55, 1, 1, 0.005, 5)["units_to_ruin"], 500);
  // 99 / 0.01 would be 9900 units, but the count is capped at 1000.
  EXPECT_EQ(risk_of_ruin::ror_analytical(0.55, 1, 1, 0.01, 99)["units_to_ruin"], 1000);
}

}  // namespace
}  // namespace kovra::compute
