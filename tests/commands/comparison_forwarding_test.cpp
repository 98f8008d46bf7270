// What the engine receives from the review, clustering, causal sizing, comparison and benchmark
// commands, and the calls the shell refuses before the engine sees them.
#include <gtest/gtest.h>

#include "command_fixture.hpp"

namespace kovra {
namespace {

using nlohmann::json;

// Runs commands with camelCase arguments and compares what the echoing engine got, snake_case
// parameters under a dotted method name, with a literal expectation. Each test lists accepted
// calls for expect_sent and wrong ones for expect_refused. Expected parameters are built by laying
// changes over a shared base, such as the null selection keys in sel or a command's defaults.
// SetUp starts the engine first, since one helper needs its answer and the other watches its
// request counter.
class ComparisonForwarding : public testing::CommandFixture {
 protected:
  void SetUp() override {
    CommandFixture::SetUp();
    ASSERT_TRUE(start());
  }
  struct Case {
    const char* command;
    json args;
    const char* method;
    json params;
  };
  void expect_sent(const std::vector<Case>& cases) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(c.command) + " " + c.args.dump());
      const json got = sent(c.command, c.args);
      EXPECT_EQ(got["method"], c.method);
      // Compared as text because json's == treats 10000 and 10000.0 as equal while their dumps
      // differ; this pins whether a number goes out whole or as a float. Keys are kept sorted, so
      // their order in a literal does not matter.
      EXPECT_EQ(got["params"].dump(), c.params.dump());
    }
  }
  // The counter is read once around the whole list, so a single request slipping through fails the
  // last check. A mistyped command also yields ArgumentFailure, but run() reports it separately,
  // so it cannot pass for a refusal.
  void expect_refused(const std::vector<std::pair<const char*, json>>& bad) {
    const auto before = manager->next_id.load();
    for (const auto& [command, args] : bad) {
      EXPECT_EQ(run(command, args).kind, CommandOutcome::Kind::ArgumentFailure)
          << command << args.dump();
    }
    EXPECT_EQ(manager->next_id.load(), before);
  }
  // The selection keys are sent as explicit nulls when the caller names none, so they belong in
  // the expectation.
  const json sel = {{"account_id", nullptr}, {"filter", nullptr}, {"project_id", nullptr}};
  // Takes base by value, so the shared constants stay as they are. A key in extra replaces the one
  // in base whole; nested objects are not merged.
  static json with(json base, const json& extra) {
    for (const auto& [k, v] : extra.items()) base[k] = v;
    return base;
  }
};

TEST_F(ComparisonForwarding, ReviewAndClusteringRowsFillTheirDefaults) {
  const json balance = with(sel, {{"initial_balance", 10000.0}});
  // kovra_ai_patterns takes no balance: the 5.0 given is dropped and just the selection goes out.
  // Elsewhere null counts as absent and gives 10000.0, whereas 0 and empty text are values:
  // nClusters 0 stays 0 and eps 0 goes out as 0.0, not as the default 0.5.
  expect_sent({
      {"kovra_ai_summary", json::object(), "ai.summary", balance},
      {"kovra_ai_patterns", {{"initialBalance", 5.0}}, "ai.patterns", sel},
      {"kovra_ai_advice", {{"initialBalance", nullptr}}, "ai.advice", balance},
      {"kovra_ai_full_review",
       {{"accountId", "a1"}, {"initialBalance", 2500}},
       "ai.full_review",
       with(sel, {{"account_id", "a1"}, {"initial_balance", 2500.0}})},
      {"kovra_cluster_kmeans", json::object(), "cluster.kmeans", with(sel, {{"n_clusters", 5}})},
      {"kovra_cluster_kmeans",
       {{"nClusters", 0}, {"accountId", ""}},
       "cluster.kmeans",
       with(sel, {{"n_clusters", 0}, {"account_id", ""}})},
      {"kovra_cluster_dbscan",
       {{"eps", nullptr}, {"filter", json::object()}},
       "cluster.dbscan",
       with(sel, {{"eps", 0.5}, {"min_samples", 5}, {"filter", json::object()}})},
      {"kovra_cluster_dbscan",
       {{"eps", 0}, {"minSamples", 3}, {"unknown", 1}},
       "cluster.dbscan",
       with(sel, {{"eps", 0.0}, {"min_samples", 3}})},
  });
  // Numbers in text are not converted, and counts must be whole and not negative. 4294967296 is 2
  // to the power 32, one more than an unsigned 32-bit integer holds, so it must be refused and not
  // wrap round to 0.
  expect_refused({
      {"kovra_ai_summary", {{"initialBalance", "10000"}}},
      {"kovra_ai_full_review", {{"accountId", 7}}},
      {"kovra_cluster_kmeans", {{"nClusters", -1}}},
      {"kovra_cluster_kmeans", {{"nClusters", 2.5}}},
      {"kovra_cluster_kmeans", {{"nClusters", 4294967296}}},
      {"kovra_cluster_dbscan", {{"eps", "0.5"}}},
      {"kovra_cluster_dbscan", {{"minSamples", -3}}},
  });
}

TEST_F(ComparisonForwarding, CausalPositioningFillsItsDefaults) {
  // Each key is expected even when the caller gives nothing. min_history and window are whole
  // numbers; the other numeric defaults are floats, and the text comparison in expect_sent would
  // notice a swap.
  const json defaults = with(sel, {{"fallback_sl_pips", 50.0},
                                   {"fraction_mult", 0.5},
                                   {"initial_balance", 10000.0},
                                   {"max_lots", 1000000.0},
                                   {"max_risk_pct", 5.0},
                                   {"min_history", 20},
                                   {"min_lots", 0.01},
                                   {"mode", "expanding"},
                                   {"model", "kelly"},
                                   {"risk_pct", 1.0},
                                   {"window", 100}});
  // The second call mixes the cases: maxLots null falls back to 1000000.0, minHistory 0 is kept,
  // and riskPct 2 becomes 2.0.
  expect_sent({
      {"kovra_professional_causal_positioning", json::object(), "professional.causal_positioning",
       defaults},
      {"kovra_professional_causal_positioning",
       {{"model", "optimal_f"}, {"minHistory", 0}, {"maxLots", nullptr}, {"riskPct", 2}},
       "professional.causal_positioning",
       with(defaults, {{"model", "optimal_f"}, {"min_history", 0}, {"risk_pct", 2.0}})},
  });
  expect_refused({
      {"kovra_professional_causal_positioning", {{"minHistory", -1}}},
      {"kovra_professional_causal_positioning", {{"window", 1.5}}},
      {"kovra_professional_causal_positioning", {{"riskPct", "1"}}},
  });
}

TEST_F(ComparisonForwarding, ParameterLabFillsItsDefaults) {
  const json grid = {{"experiment", "causal_kelly_multiplier"}, {"values", {0.25, 0.5}}};
  const json defaults = with(sel, {{"base_params", json::object()},
                                   {"experiment", "causal_kelly_multiplier"},
                                   {"initial_balance", 10000.0},
                                   {"objective", "return_pct"},
                                   {"oos_ratio", 0.3},
                                   {"secondary_experiment", nullptr},
                                   {"secondary_values", nullptr},
                                   {"tolerance_pct", 5.0},
                                   {"values", {0.25, 0.5}}});
  // A null baseParams becomes an empty object, like an absent one. In the last call the secondary
  // values 20 and 40 go out as 20.0 and 40.0, but the content of baseParams is not converted: its
  // window stays the integer 100.
  expect_sent({
      {"kovra_professional_parameter_lab", grid, "professional.parameter_lab", defaults},
      {"kovra_professional_parameter_lab", with(grid, {{"baseParams", nullptr}}),
       "professional.parameter_lab", defaults},
      {"kovra_professional_parameter_lab",
       with(grid, {{"secondaryExperiment", "causal_rolling_window"},
                   {"secondaryValues", {20, 40}},
                   {"baseParams", {{"mode", "rolling"}, {"window", 100}}},
                   {"objective", "calmar_like"},
                   {"tolerancePct", 0},
                   {"accountId", "a1"}}),
       "professional.parameter_lab",
       with(defaults, {{"secondary_experiment", "causal_rolling_window"},
                       {"secondary_values", {20.0, 40.0}},
                       {"base_params", {{"mode", "rolling"}, {"window", 100}}},
                       {"objective", "calmar_like"},
                       {"tolerance_pct", 0.0},
                       {"account_id", "a1"}})},
  });
  // Leaving out either required argument is refused, and so is a null experiment, as there is no
  // default to fall back on. One bad element, null or text, spoils the whole values list.
  expect_refused({
      {"kovra_professional_parameter_lab", {{"values", {0.5}}}},
      {"kovra_professional_parameter_lab", {{"experiment", "causal_kelly_multiplier"}}},
      {"kovra_professional_parameter_lab", with(grid, {{"values", {0.5, nullptr}}})},
      {"kovra_professional_parameter_lab", with(grid, {{"values", {0.5, "1"}}})},
      {"kovra_professional_parameter_lab", with(grid, {{"experiment", nullptr}})},
      {"kovra_professional_parameter_lab", with(grid, {{"tolerancePct", "5"}})},
  });
}

TEST_F(ComparisonForwarding, ComparisonRowsFillTheirDefaults) {
  const json curves = {{"filter", nullptr},
                       {"initial_balance", 10000.0},
                       {"initial_balances", nullptr},
                       {"initial_value", 100.0}};
  // Account ids keep their order and repeats: b, a, b goes out as given, and an empty list is
  // valid. initialBalances passes through, so its 5000 stays an integer. The heatmap sends neither
  // project nor balance, and kovra_list_benchmarks drops the accountId it is given.
  expect_sent({
      {"kovra_compare_kpi_matrix",
       {{"accountIds", json::array()}},
       "compare.kpi_matrix",
       {{"account_ids", json::array()},
        {"filter", nullptr},
        {"initial_balance", 10000.0},
        {"initial_balances", nullptr}}},
      {"kovra_compare_kpi_matrix",
       {{"accountIds", {"b", "a", "b"}}, {"initialBalances", {{"a", 5000}}}},
       "compare.kpi_matrix",
       {{"account_ids", {"b", "a", "b"}},
        {"filter", nullptr},
        {"initial_balance", 10000.0},
        {"initial_balances", {{"a", 5000}}}}},
      {"kovra_compare_normalized_curves",
       {{"accountIds", {"a"}}},
       "compare.normalized_curves",
       with(curves, {{"account_ids", {"a"}}})},
      {"kovra_compare_pair_heatmap",
       {{"accountIds", {"a", "b"}}, {"filter", {{"symbols", {"EURUSD"}}}}},
       "compare.pair_heatmap",
       {{"account_ids", {"a", "b"}}, {"filter", {{"symbols", {"EURUSD"}}}}}},
      {"kovra_compare_period",
       {{"periodA", nullptr}, {"periodB", {{"date_from", "2024-01-01"}}}},
       "compare.period",
       with(sel, {{"initial_balance", 10000.0},
                  {"period_a", nullptr},
                  {"period_b", {{"date_from", "2024-01-01"}}}})},
      {"kovra_benchmark_compare", json::object(), "benchmark.compare",
       with(sel, {{"benchmark_id", "flat"}, {"initial_balance", 10000.0}})},
      {"kovra_benchmark_compare",
       {{"benchmarkId", ""}, {"initialBalance", 2500.5}},
       "benchmark.compare",
       with(sel, {{"benchmark_id", ""}, {"initial_balance", 2500.5}})},
      {"kovra_list_benchmarks", {{"accountId", "a"}}, "benchmark.list", json::object()},
  });
  // accountIds has no default, so absent and null both fail; a lone string is not taken as a list
  // of one, and a single number among the ids fails the call.
  expect_refused({
      {"kovra_compare_kpi_matrix", json::object()},
      {"kovra_compare_kpi_matrix", {{"accountIds", {"a", 1}}}},
      {"kovra_compare_normalized_curves", {{"accountIds", "a"}}},
      {"kovra_compare_normalized_curves", {{"accountIds", {"a"}}, {"initialValue", "100"}}},
      {"kovra_compare_pair_heatmap", {{"accountIds", nullptr}}},
      {"kovra_compare_period", {{"periodB", 1}}},
      {"kovra_benchmark_compare", {{"benchmarkId", 3}}},
  });
}

}  // namespace
}  // namespace kovra
