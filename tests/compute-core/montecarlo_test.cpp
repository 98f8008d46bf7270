// Monte Carlo paths: NumPy reference results, thread independence, work limits, and the figures
// of the parameter, path and summary rules.
#include <oneapi/tbb/global_control.h>

#include <optional>
#include <string>
#include <vector>

#include "call.hpp"
#include "kovra/montecarlo_request.hpp"
#include "kovra/numeric.hpp"
#include "kovra/rng.hpp"
#include "montecarlo/montecarlo_paths.hpp"
#include "montecarlo/montecarlo_summary.hpp"

namespace kovra::compute {
namespace {

using json = nlohmann::json;
using testing::call_error;
using testing::call_ok;
// Tests the simulation at three levels: whole requests by name through run_mc, the typed run with
// a Request, and simulate_path and percentile_table on their own. Figures from a fixture file pin
// down the draws and the arithmetic; the other tests state limits, defaults and edge cases by
// hand. Draws follow from the seed, so results can be compared as exact doubles or dumped text.
// Reshuffling with fixed lots ends at the same sum in any order, which several tests rely on or
// have to avoid.
constexpr std::string_view kMethod = "montecarlo.run_montecarlo";

// Read at the first call and then kept, so the tests that loop over it share one copy.
const json& golden() {
  static const json data =
      testing::read_json_file(KOVRA_COMPUTE_FIXTURES "/montecarlo/golden.json");
  return data;
}

json run_mc(json params) { return call_ok(kMethod, params); }

// The typed road for the parameters of the golden cases (plain values only).
montecarlo::Request typed_of(const json& p, std::vector<double>& profits) {
  // The loop below only appends, so what the caller's vector held before must go first.
  profits.clear();
  // get<double> throws on null, so a missing profit is turned into NaN by hand.
  for (const json& v : p["profits"])
    profits.push_back(v.is_null() ? std::nan("") : v.get<double>());
  montecarlo::Request r;
  r.profits = profits;
  if (p.contains("target_balance")) r.target_balance = p["target_balance"].get<double>();
  // The defaults for missing keys are written out here and must equal those of the JSON road, or
  // the two dumps in the golden test differ.
  r.seed = p.value("seed", std::uint64_t{0});
  r.mode = p.value("mode", std::string("reshuffle"));
  r.iterations = p.value("iterations", std::int64_t{5000});
  r.initial_balance = p.value("initial_balance", 10000.0);
  r.skip_pct = p.value("skip_pct", 0.0);
  r.sizing_mode = p.value("sizing_mode", std::string("fixed_lot"));
  r.risk_pct_per_trade = p.value("risk_pct_per_trade", 2.0);
  r.ruin_floor_pct = p.value("ruin_floor_pct", 50.0);
  r.max_curves = p.value("max_curves", std::int64_t{1000});
  r.max_curve_points = p.value("max_curve_points", std::int64_t{240});
  return r;
}

TEST(MontecarloGolden, EveryFigureEqualsTheNumPyReference) {
  // Without this check an empty fixture would let the loop pass with nothing compared.
  ASSERT_EQ(golden().size(), 6U);
  for (const json& c : golden()) {
    const json got = run_mc(c["params"]);
    ASSERT_TRUE(got.is_object());
    // Goes key by key, so that a failure names its seed and key. The size check after the loop
    // catches keys the reference does not have.
    for (const auto& [key, want] : c["result"].items()) {
      EXPECT_EQ(got[key], want) << "seed " << c["params"]["seed"] << " key " << key;
    }
    EXPECT_EQ(got.size(), c["result"].size());
    std::vector<double> profits;
    auto typed = montecarlo::run(typed_of(c["params"], profits));
    ASSERT_TRUE(typed.has_value());
    // A json comparison takes 2 and 2.0 as equal; the text does not, so both roads must also agree
    // on integer or float form.
    EXPECT_EQ(typed->dump(), got.dump());
  }
}

TEST(MontecarloThreads, OneThreadAndThePoolGiveTheSameBytes) {
  for (const json& c : golden()) {
    json p = c["params"];
    p["iterations"] = 2100;  // several blocks
    const std::string pooled = run_mc(p).dump();
    std::string single;
    {
      // The limit of one thread holds only while this object lives, so the second run must stay
      // inside the block.
      tbb::global_control one(tbb::global_control::max_allowed_parallelism, 1);
      single = run_mc(p).dump();
    }
    EXPECT_EQ(pooled, single);
  }
}

TEST(MontecarloLimits, OversizedWorkFailsBeforeAnyDraw) {
  const json big = json::array({1.0, -1.0});
  struct Case {
    json params;
    std::string message;
  };
  // Each case breaks one limit alone. 1001 × 100000 is just above 100000000. 3000 curves of 1000
  // points make 3000000 points, while the 3000 × 1000 trade steps are well within the work limit.
  // The first case has only 2 profits, so its product stays small.
  const std::vector<Case> cases = {
      {{{"profits", big}, {"iterations", 1000001}}, "iterations 不能超过 1000000"},
      {{{"profits", std::vector<double>(1001, 1.0)}, {"iterations", 100000}},
       "iterations × profits 数量不能超过 100000000；请降低模拟次数或交易笔数"},
      {{{"profits", std::vector<double>(1000, 1.0)},
        {"iterations", 3000},
        {"max_curves", 3000},
        {"max_curve_points", 1000}},
       "返回曲线的总点数不能超过 500000；请降低 max_curves 或 max_curve_points"},
      {{{"profits", std::vector<double>(1000001, 1.0)}}, "profits 最多允许 1000000 项"},
  };
  for (const Case& c : cases) EXPECT_EQ(call_error(kMethod, c.params), c.message);
  // At the limit the call runs.
  EXPECT_EQ(run_mc({{"profits", {1.0}}, {"iterations", 1000000}, {"max_curves", 0}})["iterations"],
            1000000);
}

// --- Parameters, derived values and the draw order ---

TEST(MontecarloParams, EmptyResultIgnoresEveryOtherSetting) {
  // An empty list, or an iteration count of 0 or less, gives a fixed result. Mode and risk are
  // reported with their defaults and not as asked; the balance carries over, so 300 gives a target
  // of 600 and a floor of 150.
  for (const json& p : {json{{"profits", json::array()}, {"mode", "bootstrap"}},
                        json{{"profits", {1, 2}}, {"iterations", 0}, {"risk_pct_per_trade", 9}},
                        json{{"profits", {1, 2}}, {"iterations", -5}, {"initial_balance", 300}}}) {
    const json r = run_mc(p);
    const double ib = p.value("initial_balance", 10000.0);
    EXPECT_EQ(r["iterations"], 0);
    EXPECT_EQ(r["mode"], "reshuffle");
    EXPECT_EQ(r["sizing_mode"], "fixed_lot");
    // The dumped text tells the integer 2 from 2.0, which a json comparison would not.
    EXPECT_EQ(r["risk_pct_per_trade"].dump(), "2");
    EXPECT_EQ(r["ruin_floor_pct"].dump(), "50");
    EXPECT_EQ(r["target_balance"], 2 * ib);
    EXPECT_EQ(r["ruin_floor"], 0.5 * ib);
    EXPECT_EQ(r["prob_ruin"].dump(), "0.0");
    EXPECT_EQ(r["median_final"], ib);
    EXPECT_EQ(r["sample_warning"], "无交易样本");
    EXPECT_EQ(r["visualization"], (json{{"paths_requested", 0},
                                        {"paths_rendered", 0},
                                        {"paths_sampled", false},
                                        {"max_curve_points", 0}}));
    EXPECT_FALSE(r.contains("typical_loss"));
    EXPECT_FALSE(r.contains("assumptions"));
    EXPECT_EQ(r.size(), 25U);
  }
}

TEST(MontecarloParams, ProfitsErrors) {
  // Text that is no number stops the call, and a string in place of the list is not split. A null
  // inside the list is a missing value and passes.
  EXPECT_EQ(call_error(kMethod, {{"profits", {1, "x"}}}), "profits[1] 非法");
  EXPECT_EQ(call_error(kMethod, {{"profits", "1,2"}}), "缺少 profits 数组");
  EXPECT_EQ(call_error(kMethod, {{"profits", nullptr}}), "缺少 profits 数组");
  EXPECT_EQ(run_mc({{"profits", {1, nullptr}}, {"iterations", 3}})["iterations"], 3);
}

TEST(MontecarloParams, SeedReadsOnlyNonNegativeIntegerLiterals) {
  // The final equity must depend on the draws for this test to tell seeds apart. The default
  // reshuffle with fixed lots would end at the same sum for every seed, hence bootstrap.
  const json base{{"profits", {5, -3, 8, -1, 2, 7}}, {"mode", "bootstrap"}, {"iterations", 20}};
  auto with_seed = [&](json seed) {
    json p = base;
    p["seed"] = std::move(seed);
    return run_mc(p)["final_equity"];
  };
  EXPECT_NE(with_seed(42), with_seed(42.0));
  // 42.0 is a float in JSON and is not read as a seed; like a negative number or text it falls
  // back to 0 without an error.
  EXPECT_EQ(with_seed(42.0), with_seed(0));
  EXPECT_EQ(with_seed(-1), with_seed(0));
  EXPECT_EQ(with_seed("42"), with_seed(0));
  EXPECT_EQ(with_seed(nullptr), run_mc(base)["final_equity"]);
}

TEST(MontecarloParams, InitialBalanceAndTarget) {
  struct Case {
    json ib;
    // Empty leaves the key out of the request, which is a different input from a json null.
    std::optional<json> target;
    double want_ib, want_target;
  };
  // A balance of 0.5 is raised to 1 and null ends there as well, but text that is no number takes
  // the default 10000. A target of 0, null, text or true counts as not given and becomes twice the
  // balance.
  const std::vector<Case> cases = {
      {0.5, std::nullopt, 1, 2}, {nullptr, std::nullopt, 1, 2}, {"abc", std::nullopt, 10000, 20000},
      {500, 0, 500, 1000},       {500, nullptr, 500, 1000},     {500, 800, 500, 800},
      {500, "abc", 500, 1000},   {500, true, 500, 1000},
  };
  for (const Case& c : cases) {
    json p{{"profits", {1, -1}}, {"iterations", 2}, {"initial_balance", c.ib}};
    if (c.target) p["target_balance"] = *c.target;
    const json r = run_mc(p);
    EXPECT_EQ(r["initial_balance"], c.want_ib) << p.dump();
    EXPECT_EQ(r["target_balance"], c.want_target) << p.dump();
  }
}

TEST(MontecarloParams, TypicalLoss) {
  struct Case {
    json profits;
    double want;
  };
  // The median loss comes first. Without a loss the spread of the list is used; with no spread,
  // the size of the profits, 5 for 5 and 5; and 100 when the profits are 0 or none is finite. A
  // loss of 1e-12 is raised to 1e-9.
  const std::vector<Case> cases = {
      {{10, 20, 30}, std_dev(std::vector<double>{10, 20, 30}, 0)},
      {{5, 5}, 5.0},
      {{0, 0}, 100.0},
      {{-4, 6, -2, -0.0}, 3.0},  // the median loss; -0 is no loss
      {{nullptr, "inf"}, 100.0},
      {{-1e-12, 3}, 1e-9},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(run_mc({{"profits", c.profits}, {"iterations", 1}})["typical_loss"], c.want)
        << c.profits.dump();
  }
}

TEST(MontecarloParams, KeptPathsAndCurvePoints) {
  auto keys = [](const json& r) {
    // items() goes through the keys as sorted text, where s10 comes before s2; the lists below
    // hold one-digit paths, so their order is also the numeric one.
    std::vector<std::string> out;
    for (const auto& [k, v] : r["curves"].items()) out.push_back(k);
    return out;
  };
  const json profits = {3, -1, 2};
  EXPECT_EQ(keys(run_mc({{"profits", profits}, {"iterations", 5000}, {"max_curves", 1}})),
            std::vector<std::string>{"s0"});
  // Kept paths are spread evenly from the first to the last: 5 paths and 3 curves give a step of
  // 2.
  EXPECT_EQ(keys(run_mc({{"profits", profits}, {"iterations", 5}, {"max_curves", 3}})),
            (std::vector<std::string>{"s0", "s2", "s4"}));
  EXPECT_TRUE(keys(run_mc({{"profits", profits}, {"iterations", 5}, {"max_curves", 0}})).empty());
  EXPECT_TRUE(keys(run_mc({{"profits", profits}, {"iterations", 5}, {"max_curves", -2}})).empty());
  // 4 paths, 3 curves: step 1.5 gives 0, 1 and 3.
  EXPECT_EQ(keys(run_mc({{"profits", profits}, {"iterations", 4}, {"max_curves", 3}})),
            (std::vector<std::string>{"s0", "s1", "s3"}));
  struct Points {
    json asked;
    int want;
  };
  // 0 counts as not given and takes the default 240, while 1 and -7 are raised to 2.
  for (const Points& c : std::vector<Points>{{1, 2}, {0, 240}, {-7, 2}, {2, 2}, {3, 3}}) {
    const json r = run_mc({{"profits", profits}, {"iterations", 1}, {"max_curve_points", c.asked}});
    EXPECT_EQ(r["visualization"]["max_curve_points"], c.want) << c.asked;
  }
}

TEST(MontecarloParams, ModesAndSkipping) {
  const json profits = {4, -2, 6, -1};
  // "Reshuffle" is not the reshuffle mode: it skips trades, here all of them.
  const json skipped =
      run_mc({{"profits", profits}, {"mode", "Reshuffle"}, {"skip_pct", 1.5}, {"iterations", 6}});
  // No double from 0 to below 1 reaches 1.5, so each path ends at its start. The degenerate flag
  // is false all the same: equal results alone do not set it.
  EXPECT_EQ(skipped["final_equity"], json(std::vector<double>(6, 10000.0)));
  EXPECT_EQ(skipped["final_equity_degenerate"], false);
  // Skip 0 keeps every trade in list order: every curve is the trade list itself.
  const json kept = run_mc({{"profits", profits}, {"mode", "skip"}, {"iterations", 3}});
  for (const auto& [k, curve] : kept["curves"].items()) {
    EXPECT_EQ(curve[1]["value"], 10004.0);
    EXPECT_EQ(curve[2]["value"], 10002.0);
  }
  // Path k keeps the trades whose doubles k·n ... k·n+n-1 of the stream reach skip_pct.
  const json a = run_mc(
      {{"profits", profits}, {"mode", "skip"}, {"skip_pct", 0.5}, {"iterations", 3}, {"seed", 11}});
  // Draws the same stream apart from the simulation: 3 paths × 4 trades need 12 doubles.
  Pcg64 g = seed_pcg64(11);
  const std::vector<double> u = random_doubles(g, 12);
  const std::vector<double> p{4, -2, 6, -1};
  for (std::size_t k = 0; k < 3; ++k) {
    double sum = 0.0;
    // A double equal to skip_pct keeps the trade. A skipped trade adds 0 but still uses up its
    // double, which keeps path k at offset 4k.
    for (std::size_t i = 0; i < 4; ++i) sum += u[k * 4 + i] >= 0.5 ? p[i] : 0.0;
    EXPECT_EQ(a["final_equity"][k], 10000.0 + sum) << k;
  }
}

// --- One path ---

struct PathCase {
  std::vector<double> profits;
  montecarlo::Sizing sizing;
  // risk is a fraction here, 1.0 for 100 percent, where the JSON parameter is given in percent.
  double ib, risk, typical_loss;
  std::int64_t curve_points;
  montecarlo::PathFigures want;
  std::vector<double> curve;  // empty: not kept
};

// One vector lets a single comparison cover the whole set. Its order must match the wanted list
// built in FiguresOfOnePath.
std::vector<double> figures_of(const montecarlo::PathFigures& f) {
  return {f.final_equity, f.min_equity,  f.max_equity,       f.max_dd_abs,
          f.max_dd_pct,   f.dd_duration, f.recovery_duration};
}

TEST(MontecarloPath, FiguresOfOnePath) {
  using montecarlo::Sizing;
  std::vector<double> ones(480, 1.0);
  // 480 trades make 481 points with the start, and 240 are asked for: 481 / 240 rounds up to a
  // step of 3, so points 0, 3 and on to 480 stay, 161 in all.
  std::vector<double> thin481;
  for (int k = 0; k <= 480; k += 3) thin481.push_back(100.0 + k);
  // Durations are counted in points. -10, 5, 5 runs 100, 90, 95, 100: two points lie below the
  // peak, and two lead from the low back to it. 90, 90, 100 gives a recovery of 1, not 2, and a
  // path that ends at 85 after a low of 80 still counts 1. The last case has 5 points for 2 asked:
  // a step of 3 keeps points 0 and 3, and the end point is added, hence 1, 4, 1.
  const std::vector<PathCase> cases = {
      {{}, Sizing::FixedLot, 100, 0.02, 1, 240, {100, 100, 100, 0, 0, 0, 0}, {100}},
      {{-10, 5, 5},
       Sizing::FixedLot,
       100,
       0.02,
       1,
       240,
       {100, 90, 100, 10, 10, 2, 2},
       {100, 90, 95, 100}},
      {{-10, -10}, Sizing::FixedLot, 100, 0.02, 1, 240, {80, 80, 100, 20, 20, 2, 0}, {}},
      {{-10, -10, 5}, Sizing::FixedLot, 100, 0.02, 1, 240, {85, 80, 100, 20, 20, 3, 1}, {}},
      {{-10, 0, 10}, Sizing::FixedLot, 100, 0.02, 1, 240, {100, 90, 100, 10, 10, 2, 1}, {}},
      // Compounding at 100 % risk: R = -1 ruins the path for good.
      {{-1, 5}, Sizing::Compound, 100, 1.0, 1, 240, {0, 0, 100, 100, 100, 2, 0}, {100, 0, 0}},
      // R is cut to +20 before sizing: 20 × (0.01 × 100).
      {{1e9}, Sizing::FixedRisk, 100, 0.01, 1, 240, {120, 100, 120, 0, 0, 0, 0}, {}},
      {{-1e9}, Sizing::FixedRisk, 100, 0.01, 1, 240, {80, 80, 100, 20, 20, 1, 0}, {}},
      {ones, Sizing::FixedLot, 100, 0.02, 1, 240, {580, 100, 580, 0, 0, 0, 0}, thin481},
      {std::vector<double>(9, 1.0),
       Sizing::FixedLot,
       0,
       0.02,
       1,
       4,
       {9, 0, 9, 0, 0, 0, 0},
       {0, 3, 6, 9}},
      {{1, 1, 1, -3}, Sizing::FixedLot, 1, 0.02, 1, 2, {1, 1, 4, 3, 75, 1, 0}, {1, 4, 1}},
  };
  for (const PathCase& c : cases) {
    std::vector<std::uint32_t> order(c.profits.size());
    for (std::uint32_t i = 0; i < order.size(); ++i) order[i] = i;
    // Both walks write to this one vector, so simulate_path has to start it afresh; appended
    // points would fail the second comparison.
    std::vector<double> curve;
    montecarlo::PathSettings s{.ib = c.ib,
                               .sizing = c.sizing,
                               .risk = c.risk,
                               .typical_loss = c.typical_loss,
                               .curve_points = c.curve_points};
    const std::vector<double> want{c.want.final_equity,     c.want.min_equity, c.want.max_equity,
                                   c.want.max_dd_abs,       c.want.max_dd_pct, c.want.dd_duration,
                                   c.want.recovery_duration};
    // Every case is finite, so both walks must give its figures.
    ASSERT_TRUE(montecarlo::points_stay_finite(s, c.profits));
    for (bool finite : {false, true}) {
      s.finite_points = finite;
      const auto f = montecarlo::simulate_path(s, c.profits, order, &curve);
      EXPECT_EQ(figures_of(f), want) << "path of " << c.profits.size() << " trades " << finite;
      if (!c.curve.empty()) {
        EXPECT_EQ(curve, c.curve) << "path of " << c.profits.size();
      }
    }
  }
}

// The walk that skips NaN bookkeeping gives the same bits on random paths with ties and zeros.
TEST(MontecarloPath, FiniteWalkEqualsTheCheckedWalk) {
  Pcg64 g = seed_pcg64(3);
  std::vector<double> profits(300);
  // Gives whole numbers from -10 to 10, so 300 trades must repeat values.
  for (double& p : profits) p = std::round((random_double(g) - 0.48) * 20.0);  // many ties
  std::vector<std::uint32_t> order(profits.size());
  for (montecarlo::Sizing sizing : {montecarlo::Sizing::FixedLot, montecarlo::Sizing::FixedRisk,
                                    montecarlo::Sizing::Compound}) {
    montecarlo::PathSettings s{.ib = 50, .sizing = sizing, .risk = 0.2, .typical_loss = 4};
    ASSERT_TRUE(montecarlo::points_stay_finite(s, profits));
    for (int path = 0; path < 200; ++path) {
      // Shuffled once per path, before both walks, so that they see the same order.
      permutation_into(g, order);
      s.finite_points = false;
      const auto checked = figures_of(montecarlo::simulate_path(s, profits, order, nullptr));
      s.finite_points = true;
      const auto finite = figures_of(montecarlo::simulate_path(s, profits, order, nullptr));
      // As text, -0.0 and 0.0 differ, which == on doubles would let pass.
      ASSERT_EQ(json(finite).dump(), json(checked).dump()) << path;
    }
  }
}

// A true permits the walk without NaN bookkeeping, so it must be certain, while a false only keeps
// the checked walk. The answer is therefore cautious: 1e300 + 1e300 still fits a double but is
// refused.
TEST(MontecarloPath, PointsStayFiniteOnlyWhenNoSumCanOverflow) {
  using montecarlo::Sizing;
  const double nan = std::nan(""), inf = INFINITY;
  struct Case {
    std::vector<double> profits;
    Sizing sizing;
    double ib, typical_loss;
    bool finite;
  };
  const std::vector<Case> cases = {
      {{1, -2, 3}, Sizing::FixedLot, 100, 1, true},
      {{1, nan}, Sizing::FixedLot, 100, 1, false},
      {{1, inf}, Sizing::Compound, 100, 1, false},
      {{1, 2}, Sizing::FixedLot, inf, 1, false},
      {{1e300, 1e300}, Sizing::FixedLot, 100, 1, false},  // the sum could pass the largest double
      {{1e300, 1e300}, Sizing::FixedRisk, 100, 1, true},  // each step is cut to 20 R
      {{1, 2}, Sizing::FixedRisk, 100, nan, false},
      {{1, 2}, Sizing::Compound, 1e6, 1, true},
      {{1, 2}, Sizing::Compound, 1e301, 1, false},  // a start so large is taken the careful way
  };
  for (const Case& c : cases) {
    const montecarlo::PathSettings s{
        .ib = c.ib, .sizing = c.sizing, .risk = 0.02, .typical_loss = c.typical_loss};
    EXPECT_EQ(montecarlo::points_stay_finite(s, c.profits), c.finite)
        << c.profits.front() << " " << c.ib;
  }
}

TEST(MontecarloPath, NaNReachesTheExtremesAndDrawdowns) {
  std::vector<std::uint32_t> order{0, 1};
  // The NaN comes first, so every point after the start is NaN. Plain < and > are false for NaN
  // and would leave the minimum at 100, which the checks below rule out.
  const std::vector<double> profits{std::nan(""), 1};
  const auto f = montecarlo::simulate_path({.ib = 100}, profits, order, nullptr);
  EXPECT_TRUE(std::isnan(f.final_equity));
  EXPECT_TRUE(std::isnan(f.min_equity));
  EXPECT_TRUE(std::isnan(f.max_dd_abs));
  EXPECT_TRUE(std::isnan(f.max_dd_pct));
  EXPECT_EQ(f.dd_duration, 2);  // NaN points are below the peak
}

// --- Summary and result object ---

TEST(MontecarloSummary, OnePathTables) {
  const json r = run_mc({{"profits", {10, -4, 3}}, {"iterations", 1}, {"mode", "bootstrap"}});
  const json& t = r["percentiles_equity"];
  // The only sample is every percentile at once. Its deviation is 0.0, where 0 / (n - 1) would
  // give NaN.
  const double v = r["final_equity"][0];
  for (const char* k : {"min", "p1", "p5", "p25", "p50", "p75", "p95", "p99", "max", "mean"}) {
    EXPECT_EQ(t[k], v) << k;
  }
  EXPECT_EQ(t["std"].dump(), "0.0");
  for (const char* k : {"prob_loss", "prob_profit", "prob_ruin", "prob_target", "prob_double"}) {
    EXPECT_TRUE(r[k] == 0.0 || r[k] == 1.0);
  }
}

TEST(MontecarloSummary, DegenerateReshuffleAndItsNote) {
  // Mode and sizing are left at reshuffle and fixed lots: the sum is 5 in any order, so all 50
  // paths end at 10005.
  const json r = run_mc({{"profits", {10, -5}}, {"iterations", 50}});
  EXPECT_EQ(r["percentiles_equity"]["std"], 0.0);
  EXPECT_EQ(r["percentiles_equity"]["p5"], 10005.0);
  EXPECT_EQ(r["prob_profit"], 1.0);
  EXPECT_EQ(r["final_equity_degenerate"], true);
  EXPECT_NE(r["distribution_note"].get<std::string>().find("重排(reshuffle)+固定手数下"),
            std::string::npos);
  const json risk =
      run_mc({{"profits", {10, -5}}, {"iterations", 50}, {"sizing_mode", "fixed_risk"}});
  EXPECT_EQ(risk["final_equity_degenerate"], false);
  EXPECT_EQ(risk["distribution_note"], "");
}

TEST(MontecarloSummary, CountsWarningsAndEchoes) {
  // The list in the answer stops at 1000 entries, though 2500 paths are asked for.
  EXPECT_EQ(run_mc({{"profits", {1, -1}}, {"iterations", 2500}})["final_equity"].size(), 1000U);
  const json three = run_mc({{"profits", {1, -1}}, {"iterations", 5}, {"max_curves", 3}});
  EXPECT_EQ(three["visualization"], (json{{"paths_requested", 5},
                                          {"paths_rendered", 3},
                                          {"paths_sampled", true},
                                          {"max_curve_points", 240}}));
  // Asking for more curves than there are paths keeps each path, so nothing counts as sampled.
  const json ten = run_mc({{"profits", {1, -1}}, {"iterations", 5}, {"max_curves", 10}});
  EXPECT_EQ(ten["curves"].size(), 5U);
  EXPECT_EQ(ten["visualization"]["paths_sampled"], false);
  struct Warn {
    std::size_t n;
    json want;
  };
  for (const Warn& w :
       std::vector<Warn>{{29, "样本少于 30 笔，结果只能作为压力观察，不能作为稳定概率。"},
                         {99, "样本少于 100 笔，尾部概率容易被少数交易影响。"},
                         {100, nullptr}}) {
    EXPECT_EQ(
        run_mc({{"profits", std::vector<double>(w.n, 1.0)}, {"iterations", 1}})["sample_warning"],
        w.want);
  }
  const json nan_target =
      run_mc({{"profits", {1, -1}}, {"iterations", 3}, {"target_balance", "NaN"}});
  // The text NaN is read as a number, unlike abc in the balance cases, and comes back as a real
  // null; is_null() is false for a json number that holds NaN. No equity compares as reaching NaN,
  // so the probability is 0.
  EXPECT_TRUE(nan_target["target_balance"].is_null());
  EXPECT_EQ(nan_target["prob_target"], 0.0);
  const json risky = run_mc({{"profits", {1, -1}}, {"iterations", 3}, {"risk_pct_per_trade", 500}});
  // The risk is echoed as asked in both places, without a cut to 100.
  EXPECT_EQ(risky["risk_pct_per_trade"], 500.0);
  EXPECT_EQ(risky["assumptions"]["risk_pct_per_trade"], 500.0);
}

TEST(MontecarloSummary, PercentileTableOfAnEmptyOrNaNSeries) {
  const json empty = montecarlo::percentile_table({});
  EXPECT_TRUE(empty["min"].is_null());
  EXPECT_TRUE(empty["mean"].is_null());
  // For an empty series the deviation is 0 while the other figures are null; a NaN in the series
  // turns the deviation null too.
  EXPECT_EQ(empty["std"], 0.0);
  const std::vector<double> with_nan{1, std::nan(""), 3};
  const json t = montecarlo::percentile_table(with_nan);
  for (const char* k : {"min", "p50", "max", "mean", "std"}) EXPECT_TRUE(t[k].is_null()) << k;
  // Unsorted on purpose, since percentiles need the values in order: p25 sits at 0.25 × 3 = 0.75,
  // between 1 and 2, hence 1.75.
  const std::vector<double> four{4, 1, 3, 2};
  const json f = montecarlo::percentile_table(four);
  EXPECT_EQ(f["p50"], 2.5);
  EXPECT_EQ(f["p25"], 1.75);
  EXPECT_EQ(f["min"], 1.0);
  EXPECT_EQ(f["mean"], 2.5);
  EXPECT_EQ(f["std"], std_dev(four, 1));
}

}  // namespace
}  // namespace kovra::compute
