// The portfolio search's pieces: combination counting, numbering and seeded sampling; member
// weights and row statistics; evaluation figures, constraints, ranking and the frontier.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "call.hpp"
#include "portfolio_master/combinations.hpp"
#include "portfolio_master/evaluation.hpp"
#include "portfolio_master/member_weights.hpp"

namespace kovra::compute::portfolio_master {
namespace {

using Json = nlohmann::json;
// Tests the portfolio search from the bottom up: combinations are counted, numbered and drawn by
// seed, return rows become statistics and capped weights, and candidates are evaluated, filtered,
// ranked and thinned to a frontier. Filter and ranking tests fill their candidates by hand through
// candidate(), so they do not depend on the evaluation. evaluate_rows takes the real path instead,
// from describe_accounts to collect_portfolio_candidates. Sampling is compared with ranks read
// from a reference file.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Standard streams and std::to_string do not cover 128-bit integers, so digits are taken from the
// low end and put in front. The do-while makes zero come out as "0" rather than as empty text.
std::string text(u128 v) {
  std::string s;
  do {
    s.insert(s.begin(), static_cast<char>('0' + static_cast<int>(v % 10)));
    v /= 10;
  } while (v != 0);
  return s;
}

Json reference() {
  // The static keeps the parsed file, so it is read on the first call only.
  static const Json r = compute::testing::read_json_file(
      std::string(KOVRA_COMPUTE_FIXTURES) + "/portfolio_master/portfolio_reference.json");
  return r;
}

// ---- counting, numbering, sampling ----

TEST(PortfolioCombinations, BinomialCounts) {
  struct Case {
    std::uint64_t n, k;
    // Kept as text because C++ has no literal for a number as large as 128 over 64.
    const char* count;
  };
  for (const Case& c : std::vector<Case>{{4, 2, "6"},
                                         {5, 7, "0"},
                                         {128, 2, "8128"},
                                         {128, 64, "23951146041928082866135587776380551750"},
                                         {20, 10, "184756"},
                                         {0, 0, "1"}}) {
    const auto b = binomial(c.n, c.k);
    ASSERT_TRUE(b) << c.n << " " << c.k;
    EXPECT_EQ(text(*b), c.count) << c.n << " " << c.k;
  }
  // 200 over 100 is about 9e58 against a limit near 3.4e38; the overflow is reported as an empty
  // result, not as a wrapped number.
  EXPECT_FALSE(binomial(200, 100));  // beyond 128 bits
}

TEST(PortfolioCombinations, UnrankFollowsLexicographicOrder) {
  const std::vector<Combination> expected = {{0, 1}, {0, 2}, {0, 3}, {1, 2}, {1, 3}, {2, 3}};
  for (std::uint64_t r = 0; r < expected.size(); ++r) {
    EXPECT_EQ(unrank_combination(4, 2, r), expected[r]) << r;
  }
  // Ranks start at 0, so 6, the number of pairs out of 4, is the first one past the end.
  EXPECT_FALSE(unrank_combination(4, 2, 6));
  EXPECT_EQ(unrank_combination(128, 9, 0), (Combination{0, 1, 2, 3, 4, 5, 6, 7, 8}));
  // 10 over 3 is 120, so rank 119 is the last combination.
  EXPECT_EQ(unrank_combination(10, 3, 119), (Combination{7, 8, 9}));
}

TEST(PortfolioCombinations, ExhaustiveDrawsNothingAndSampledMatchesNumpy) {
  // The arguments are n, k, total, sample size and seed. The sample size covers the total here, so
  // all six pairs come back in rank order and the seed plays no part.
  const auto all = select_combinations(4, 2, 6, 6, 42);
  ASSERT_TRUE(all);
  EXPECT_FALSE(all->sampled);
  EXPECT_EQ(all->combinations.size(), 6U);
  EXPECT_EQ(all->combinations[5], (Combination{2, 3}));
  for (const Json& c : reference()["sampling"]) {
    const std::uint64_t n = c["n"], k = c["k"], m = c["m"], seed = c["seed"];
    const auto total = binomial(n, k);
    ASSERT_TRUE(total);
    const auto s = select_combinations(n, k, static_cast<std::uint64_t>(*total), m, seed);
    ASSERT_TRUE(s);
    EXPECT_TRUE(s->sampled);
    ASSERT_EQ(s->combinations.size(), m);
    // The ranks NumPy drew, as the combinations they number.
    for (std::size_t i = 0; i < m; ++i) {
      // Drawn combinations are compared position by position, so the order of drawing counts, not
      // just the set.
      const auto expected = unrank_combination(n, k, std::stoull(c["ranks"][i].get<std::string>()));
      ASSERT_TRUE(expected);
      EXPECT_EQ(s->combinations[i], *expected) << n << "/" << k << " #" << i;
    }
    // The check above goes through unrank_combination itself; where the reference lists the
    // members, the numbering is also checked without it.
    if (c.contains("combinations")) {
      for (std::size_t i = 0; i < c["combinations"].size(); ++i) {
        EXPECT_EQ(Json(s->combinations[i]), c["combinations"][i]) << n << "/" << k << " #" << i;
      }
    }
  }
  // 12 over 4 is 495. The same seed must repeat the sample exactly, and seed 43 must give another
  // one.
  const auto again = select_combinations(12, 4, 495, 100, 42);
  const auto other = select_combinations(12, 4, 495, 100, 43);
  EXPECT_EQ(again->combinations, select_combinations(12, 4, 495, 100, 42)->combinations);
  EXPECT_NE(again->combinations, other->combinations);
}

// ---- weights and row statistics ----

TEST(PortfolioWeights, RowStatistics) {
  EXPECT_EQ(pearson_corr(std::vector{1.0, 2.0, 3.0}, std::vector{2.0, 4.0, 6.0}), 1.0);
  EXPECT_EQ(pearson_corr(std::vector{1.0, 2.0, 3.0}, std::vector{3.0, 2.0, 1.0}), -1.0);
  // A constant row has no variance; the result is defined as 0 instead of the NaN that 0 / 0 would
  // give.
  EXPECT_EQ(pearson_corr(std::vector{1.0, 1.0, 1.0}, std::vector{3.0, 7.0, 1.0}), 0.0);
  // Rows of unequal length are compared over the shorter one: the first three values match
  // perfectly, and 9 and -4 are ignored.
  EXPECT_EQ(pearson_corr(std::vector{1.0, 2.0, 3.0, 9.0, -4.0}, std::vector{2.0, 4.0, 6.0}), 1.0);
  EXPECT_EQ(pearson_corr(std::vector{1.0}, std::vector{2.0}), 0.0);
  EXPECT_EQ(sample_std(std::vector{1.0, 2.0, 3.0, 4.0}), 1.2909944487358056);
  // A single value gives 0 here, unlike std_dev with one degree of freedom, which gives NaN.
  EXPECT_EQ(sample_std(std::vector{5.0}), 0.0);
  // Up 10 %, down 50 %, up 20 %: the drop from 1.1 to 0.55 is the largest.
  EXPECT_DOUBLE_EQ(member_max_drawdown(std::vector{0.1, -0.5, 0.2}), 0.5);
  EXPECT_EQ(member_max_drawdown(std::vector{0.1, 0.2}), 0.0);
}

// Weights are scaled to sum to 1 and held at 0.6, with the excess shared among the others in
// proportion: 3, 1, 0 becomes 0.75, 0.25, 0 and then 0.6, 0.4, 0. Raw values that are negative or
// NaN count for nothing, and if none is usable all members get equal shares. A single member gets
// 1, since the cap could not be met.
TEST(PortfolioWeights, CappedNormalisation) {
  struct Case {
    std::vector<double> raw, expected;
  };
  const std::vector<Case> cases = {
      {{0.9, 0.1}, {0.6, 0.4000000000000001}},
      {{3, 1, 0}, {0.6, 0.4, 0}},
      {{1e9, 1, 1}, {0.6, 0.2, 0.2}},
      {{-1, kNaN}, {0.5, 0.5}},
      {{5}, {1}},
      {{}, {}},
      {{10, 10, 1}, {10.0 / 21.0, 10.0 / 21.0, 1.0 / 21.0}},
  };
  for (const Case& c : cases) {
    const auto w = normalize_capped_weights(c.raw);
    ASSERT_EQ(w.size(), c.expected.size());
    for (std::size_t i = 0; i < w.size(); ++i) {
      EXPECT_DOUBLE_EQ(w[i], c.expected[i]) << Json(c.raw) << " #" << i;
    }
  }
  // The exact bits of the two-round case.
  EXPECT_EQ(normalize_capped_weights(std::vector{0.9, 0.1})[1], 0.4000000000000001);
}

TEST(PortfolioWeights, MethodsAndTheirFallbacks) {
  // down and sliding are up and calm with the signs turned, so both lose on average and have no
  // positive Sharpe.
  const std::vector<double> up{0.02, -0.01, 0.03, 0.01}, calm{0.001, 0.002, 0.0, 0.001},
      down{-0.02, 0.01, -0.03, -0.01}, sliding{-0.001, -0.002, 0.0, -0.001}, flat{0, 0, 0, 0};
  auto stats_of = [](std::vector<std::vector<double>> rows) {
    std::vector<RowStats> s;
    for (const auto& r : rows) s.push_back(row_stats(r));
    return s;
  };
  const auto losing = stats_of({down, sliding});
  // With no positive Sharpe to weigh by, max_sharpe falls back to inverse volatility;
  // return_drawdown below falls back to inverse drawdown in the same way.
  EXPECT_EQ(member_weights("max_sharpe", losing, {}), member_weights("inverse_vol", losing, {}));
  const std::vector<double> inverse_dd =
      normalize_capped_weights(std::vector{1.0 / losing[0].drawdown, 1.0 / losing[1].drawdown});
  EXPECT_EQ(member_weights("return_drawdown", losing, {}), inverse_dd);
  EXPECT_EQ(member_weights("min_drawdown", losing, {}), inverse_dd);
  // A constant row has vol 0: raw weight 1e9, held at the cap.
  const auto with_flat = stats_of({up, flat});
  const auto capped = member_weights("inverse_vol", with_flat, {});
  // The other member takes what the cap leaves, reached by subtraction and scaling, hence the
  // tolerance.
  EXPECT_NEAR(capped[0], 0.4, 1e-15);
  EXPECT_EQ(capped[1], 0.6);
  EXPECT_EQ(member_weights("equal", stats_of({up, calm, down}), {}),
            (std::vector{1.0 / 3.0, 1.0 / 3.0, 1.0 / 3.0}));
  // Only the winning member has a positive Sharpe: it gets the cap.
  EXPECT_EQ(member_weights("max_sharpe", stats_of({up, down}), {}), (std::vector{0.6, 0.4}));
  // Rows of one day have no covariance: risk parity is the capped inverse-vol vector.
  EXPECT_EQ(member_weights("risk_parity", with_flat, {}),
            member_weights("inverse_vol", with_flat, {}));
}

// The covariance is a flat list of n * n values. The objective is 0 at best and falls as risk
// shares drift apart: weights 0.9 and 0.1 contribute 0.81 and 0.01 of the variance.
TEST(PortfolioWeights, RiskParityObjective) {
  // Two uncorrelated members of equal variance with equal weights contribute equally.
  EXPECT_EQ(risk_parity_objective(std::vector{0.5, 0.5}, std::vector{1.0, 0.0, 0.0, 1.0}, 2), -0.0);
  EXPECT_LT(risk_parity_objective(std::vector{0.9, 0.1}, std::vector{1.0, 0.0, 0.0, 1.0}, 2), 0.0);
  // Without variance there are no shares to compare; minus infinity loses to every finite value in
  // a maximisation.
  EXPECT_EQ(risk_parity_objective(std::vector{0.5, 0.5}, std::vector{0.0, 0.0, 0.0, 0.0}, 2),
            -std::numeric_limits<double>::infinity());
}

// ---- constraints, ranking, frontier, entries ----

PortfolioCandidate candidate(std::string id, double score = 0.0, double dd = 0.0,
                             double net = 0.0) {
  PortfolioCandidate c;
  // A single member named by the id lets tests recognise a candidate after filtering or sorting.
  c.members = {std::move(id)};
  c.weights = {1.0};
  c.weight_method = "equal";
  c.score = score;
  c.max_dd_pct = dd;
  c.net_profit = net;
  return c;
}

TEST(PortfolioEvaluation, ConstraintsCompareRoundedFigures) {
  std::vector<PortfolioCandidate> all;
  for (double corr : {-0.35, 0.35, 0.3, -0.29, 0.30004, 0.3001}) {
    auto c = candidate(std::to_string(corr));
    c.avg_correlation = corr;
    all.push_back(c);
  }
  // The limit applies to the size of the correlation, so -0.35 goes and -0.29 stays. Figures are
  // rounded to four decimals first: 0.30004 becomes 0.3 and stays, 0.3001 goes.
  const auto kept = apply_portfolio_constraints(all, {.max_correlation = 0.3});
  std::vector<double> corrs;
  for (const auto& c : kept) corrs.push_back(c.avg_correlation);
  EXPECT_EQ(corrs, (std::vector{0.3, -0.29, 0.30004}));
  auto sharp = candidate("s");
  sharp.sharpe = 1.99996;  // rounds to 2
  EXPECT_EQ(apply_portfolio_constraints({sharp}, {.min_sharpe = 2.0}).size(), 1U);
  // Only the candidate's figure is rounded, not the limit: 2.0 is still below 2.00001.
  EXPECT_EQ(apply_portfolio_constraints({sharp}, {.min_sharpe = 2.00001}).size(), 0U);
  // Drawdown is rounded to two decimals: 20.004 counts as 20.00, while 20.006 counts as 20.01 and
  // is dropped.
  auto deep = candidate("d", 0, 20.004);
  EXPECT_EQ(apply_portfolio_constraints({deep}, {.max_dd_pct = 20.0}).size(), 1U);
  deep.max_dd_pct = 20.006;
  EXPECT_EQ(apply_portfolio_constraints({deep}, {.max_dd_pct = 20.0}).size(), 0U);
}

TEST(PortfolioEvaluation, RankingKeepsCombinationOrderOnEqualRoundedScores) {
  // The scores of a and c both round to 1.2345, so a stays ahead although c is larger before
  // rounding. Comparing unrounded scores would swap them.
  std::vector<PortfolioCandidate> c = {candidate("a", 1.23449), candidate("b", 2.0),
                                       candidate("c", 1.23451), candidate("d", -1.0)};
  sort_candidates_by_score(c);
  std::vector<std::string> order;
  for (const auto& x : c) order.push_back(x.members[0]);
  EXPECT_EQ(order, (std::vector<std::string>{"b", "a", "c", "d"}));
}

TEST(PortfolioEvaluation, ParetoFrontierAndThinning) {
  // p1 has the drawdown of p0 with less profit, and p4 is worse than p2 on both counts, so both
  // drop out. p2 and p3 are equal; neither beats the other, so both stay.
  const std::vector<PortfolioCandidate> ranked = {
      candidate("p0", 0, 5, 100), candidate("p1", 0, 5, 50), candidate("p2", 0, 10, 500),
      candidate("p3", 0, 10, 500), candidate("p4", 0, 20, 400)};
  EXPECT_EQ(build_pareto_frontier(ranked),
            Json::parse(R"([{"max_dd_pct":5.0,"net_profit":100.0,"members":["p0"]},
                            {"max_dd_pct":10.0,"net_profit":500.0,"members":["p2"]},
                            {"max_dd_pct":10.0,"net_profit":500.0,"members":["p3"]}])"));
  Json points = Json::array();
  for (int i = 0; i < 1000; ++i) points.push_back(i);
  const Json thin = downsample_frontier(points);
  ASSERT_EQ(thin.size(), 500U);
  EXPECT_EQ(thin[0], 0);
  EXPECT_EQ(thin[1], 2);
  // Index i maps to i * 999 / 499 rounded down: 497 gives 994.996 and so 994, and 499 gives
  // exactly 999. First and last points are therefore kept.
  EXPECT_EQ(thin[497], 994);
  EXPECT_EQ(thin[498], 996);
  EXPECT_EQ(thin[499], 999);
  EXPECT_EQ(downsample_frontier(Json::array({1, 2, 3})), Json::array({1, 2, 3}));
}

TEST(PortfolioEvaluation, TopEntriesAreTheFirstTopN) {
  std::vector<PortfolioCandidate> seven;
  for (int i = 0; i < 7; ++i) seven.push_back(candidate("m" + std::to_string(i), 7 - i));
  EXPECT_EQ(build_top_portfolios(seven, 20).size(), 7U);
  const Json three = build_top_portfolios(seven, 3);
  ASSERT_EQ(three.size(), 3U);
  EXPECT_EQ(three[2]["members"], Json({"m2"}));
  // The same figures are sent under two names each, and the pairs must stay equal.
  EXPECT_EQ(three[0]["fitness"], three[0]["score"]);
  EXPECT_EQ(three[0]["max_dd_pct"], three[0]["max_drawdown_pct"]);
}

// The evaluation of one combination through describe_accounts, on rows given here.
std::optional<PortfolioCandidate> evaluate_rows(const std::vector<std::vector<double>>& rows,
                                                std::string_view method = "equal") {
  // Three ids limit the helper to three rows, and static storage keeps them alive for the span
  // handed on.
  static const std::vector<std::string> ids = {"a", "b", "c"};
  std::vector<std::span<const double>> spans(rows.begin(), rows.end());
  // Every account starts with 5000, so the two-row cases below begin with a capital of 10000.
  const std::vector<double> balances(rows.size(), 5000.0);
  const Accounts a = describe_accounts(std::span(ids).first(rows.size()), spans, balances,
                                       method == "risk_parity");
  Combination all;
  for (std::uint32_t i = 0; i < rows.size(); ++i) all.push_back(i);
  auto c = collect_portfolio_candidates(std::vector<Combination>{all}, a, method);
  // An empty list means the evaluation rejected the combination; callers see that as nullopt.
  if (c.empty()) return std::nullopt;
  return c[0];
}

TEST(PortfolioEvaluation, FlatMembersAndRuin) {
  // Without variance or drawdown the ratios would divide by zero, so each is defined as 0. Three
  // days give four equity points, the starting capital included.
  const auto flat = evaluate_rows({{0, 0, 0}, {0, 0, 0}});
  ASSERT_TRUE(flat);
  EXPECT_EQ(flat->max_dd_pct, 0.0);
  EXPECT_EQ(flat->sharpe, 0.0);
  EXPECT_EQ(flat->avg_correlation, 0.0);
  EXPECT_EQ(flat->calmar, 0.0);
  EXPECT_EQ(flat->score, 0.0);
  EXPECT_EQ(flat->capital, 10000.0);
  EXPECT_EQ(flat->equity_curve_sample, (std::vector{10000.0, 10000.0, 10000.0, 10000.0}));
  // Both members lose everything on day two: equity 0 from there, drawdown 100 %, still kept.
  const auto ruined = evaluate_rows({{0.1, -1, 0.2}, {0.1, -1, 0.5}});
  ASSERT_TRUE(ruined);
  EXPECT_EQ(ruined->max_dd_pct, 100.0);
  EXPECT_EQ(ruined->final_equity, 0.0);
  EXPECT_EQ(ruined->equity_curve_sample, (std::vector{10000.0, 11000.0, 0.0, 0.0}));
  // A day that loses more than everything ends the replay there too: no negative equity that a
  // later gain would deepen, no return past -100 %.
  const auto beyond = evaluate_rows({{0.1, -1.5, 0.2}, {0.1, -1.5, 0.5}});
  ASSERT_TRUE(beyond);
  EXPECT_EQ(beyond->final_equity, 0.0);
  EXPECT_EQ(beyond->return_pct, -100.0);
  EXPECT_EQ(beyond->max_dd_pct, 100.0);
  EXPECT_EQ(beyond->equity_curve_sample, (std::vector{10000.0, 11000.0, 0.0, 0.0}));
  // Equity beyond the double range leaves no candidate.
  EXPECT_FALSE(evaluate_rows({std::vector<double>(60, 1e6), std::vector<double>(60, 1e6)}));
}

TEST(PortfolioEvaluation, EquitySampleOf120Points) {
  // 119 days give 120 equity points, which all fit. 120 days give 121, so one is skipped: slot 118
  // still holds point 118, and slot 119 jumps to the last, point 120.
  for (std::size_t days : {119U, 120U}) {
    const std::vector<std::vector<double>> rows(2, std::vector<double>(days, 0.01));
    const auto c = evaluate_rows(rows);
    ASSERT_TRUE(c);
    ASSERT_EQ(c->equity_curve_sample.size(), 120U);
    std::vector<double> equity{10000.0};
    for (std::size_t t = 0; t < days; ++t) {
      // Repeats the additions in the order the evaluation is expected to use, weights of 0.5
      // included, so rounding errors match and the figures can be compared exactly.
      const double port = 0.01 * 0.5 + (0.01 * 0.5 + 0.0);
      equity.push_back((port + 1.0) * equity.back());
    }
    auto r2 = [](double x) { return std::round(x * 100.0) / 100.0; };
    EXPECT_EQ(c->equity_curve_sample[118], r2(equity[118])) << days;
    EXPECT_EQ(c->equity_curve_sample[119], r2(equity[days])) << days;
  }
}

}  // namespace
}  // namespace kovra::compute::portfolio_master
