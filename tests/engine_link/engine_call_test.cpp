// Tests of a call to the engine from a command: answered in process by the compute core where it
// can, otherwise sent to the engine process.
#include "engine_link/engine_call.hpp"

#include <gtest/gtest.h>

#include <set>

#include "app/app_error.hpp"
#include "kovra/compute_core.hpp"
#include "support/engine_fixture.hpp"

namespace kovra::sidecar {
namespace {

using nlohmann::json;
using testing::LogCapture;

class EngineCallTest : public testing::EngineFixture {
 protected:
  // Requests that reached the engine (ids taken) during `f`.
  template <class F>
  std::uint64_t requests_during(F&& f) {
    // Ids are handed out one per request, so the change in next_id counts what was sent, whatever
    // came back. The figure is right only while nothing else uses the manager during `f`; the
    // engine must therefore be started beforehand, since its readiness pings take ids too.
    const auto before = manager->next_id.load();
    f();
    return manager->next_id.load() - before;
  }
  // The input for distribution.compute, kept as a member because it also serves as the yardstick
  // for answers that the core builds from an engine snapshot.
  const json series = {{"values", {1.0, 2.0, 3.0, 4.0}}};
};

TEST(InprocSwitch, Values) {
  // Case and surrounding spaces are ignored, so " TRUE " turns the switch on, but only a few exact
  // words count: "y" and "enabled" leave it off. The lone 0xff byte is not valid UTF-8 and has to
  // read as off rather than cause a failure.
  const std::pair<const char*, bool> cases[] = {{"1", true},   {" TRUE ", true}, {"on", true},
                                                {"Yes", true}, {"y", false},     {"enabled", false},
                                                {"2", false},  {"", false},      {"\xff", false}};
  for (const auto& [v, on] : cases) {
    setenv("KOVRA_RUST_ENGINE", v, 1);
    EXPECT_EQ(inproc_switch_on(), on) << v;
  }
  // The environment belongs to the whole process, so the last case's value would otherwise still
  // be set for later tests. The unset variable is also a case of its own: the switch is off by
  // default.
  unsetenv("KOVRA_RUST_ENGINE");
  EXPECT_FALSE(inproc_switch_on());
  EXPECT_TRUE(is_forced_sidecar("metrics.basic"));
  // A name may stand in both lists. Being forced then wins over being a candidate, as the
  // metrics.basic case in RoutingWithTheSwitch shows.
  EXPECT_TRUE(is_inproc_candidate("metrics.basic"));
  // Unlike the switch value, method names are matched with their case.
  EXPECT_FALSE(is_forced_sidecar("Metrics.basic"));
}

// The fixed routing lists, as the core rows' engine-call fields give them: every listed name is a
// member, and no other name a row answers to (its own, its engine name, its engine analysis) is.
TEST(EngineCallLists, TheRowsGiveExactlyTheFixedLists) {
  const std::set<std::string_view> forced{"equity_control.simulate",
                                          "psychology.summary",
                                          "coach.summary",
                                          "coach.optimal_sl",
                                          "coach.optimal_tp",
                                          "coach.optimal_holding",
                                          "coach.symbol_blacklist",
                                          "coach.session_blacklist",
                                          "coach.entry_cooldown",
                                          "coach.sl_curve",
                                          "coach.simulate_sl_curve",
                                          "distribution_plus.summary",
                                          "distribution_plus.qq_plot",
                                          "distribution_plus.lift_curve",
                                          "distribution_plus.streak_depth",
                                          "distribution_plus.normality_test",
                                          "distribution_plus.transition_matrix",
                                          "distribution_plus.martingale",
                                          "advanced.distribution_plus",
                                          "mfe_mae.full",
                                          "mfe_mae.mfe_histogram",
                                          "mfe_mae.mae_histogram",
                                          "mfe_mae.stop_loss_diag",
                                          "mfe_mae.take_profit_diag",
                                          "mfe_mae.scatter",
                                          "mfe_mae.sl_simulation",
                                          "advanced.mfe_mae",
                                          "strategy_degradation.warning",
                                          "strategy_meta.degradation_warning",
                                          "trader_rating.rating",
                                          "strategy.rating",
                                          "stress_scenarios.replay_one",
                                          "stress_scenarios.replay_all",
                                          "stress_scenarios.summary",
                                          "stress_scenarios.correlation_breakdown",
                                          "stress_scenarios.margin_call",
                                          "stress_scenarios.liquidity_drought",
                                          "basic.compute_metrics",
                                          "metrics.basic",
                                          "whatif.run"};
  // Six of these names are in the forced list too, from metrics.basic to strategy.rating at the
  // end. The other 13 are the ones the switch can really move to the core.
  const std::set<std::string_view> candidates{"ps.risk_of_ruin",
                                              "metrics.distribution",
                                              "metrics.sessions",
                                              "advanced.risk_metrics",
                                              "strategy.rolling_win_rate",
                                              "metrics.monthly_returns",
                                              "strategy.monthly_autocorrelation",
                                              "strategy.frequency_trend",
                                              "strategy.monthly_full",
                                              "strategy.drawdown_behavior",
                                              "strategy.compounding",
                                              "ps.simulate",
                                              "ps.compare_all",
                                              "metrics.basic",
                                              "coach.simulate_sl_curve",
                                              "advanced.distribution_plus",
                                              "advanced.mfe_mae",
                                              "strategy_meta.degradation_warning",
                                              "strategy.rating"};
  // A set drops duplicates without a word, so a name pasted twice above in place of another would
  // go unnoticed. The sizes catch that, and they must be changed together with the lists.
  ASSERT_EQ(forced.size(), 40U);
  ASSERT_EQ(candidates.size(), 19U);
  // Holds views and not copies, so the text behind the rows' names has to outlive the loop that
  // fills it.
  std::set<std::string_view> answered;
  for (const auto& row : compute::method_table()) {
    // A row can answer to up to three names. Fields left empty are skipped, so that they do not
    // enter the set as a name.
    for (std::string_view name : {row.name, row.engine.engine_name, row.engine.engine_analysis})
      if (!name.empty()) answered.insert(name);
  }
  // This direction has to be checked first: the loop below visits only names found in the table,
  // so a listed name that no row answers to would escape it.
  for (std::string_view name : forced) EXPECT_TRUE(answered.contains(name)) << name;
  for (std::string_view name : candidates) EXPECT_TRUE(answered.contains(name)) << name;
  // Comparing the two truth values catches both mistakes at once: a listed name that a row fails
  // to mark, and a marked name that is not listed.
  for (std::string_view name : answered) {
    EXPECT_EQ(is_forced_sidecar(name), forced.contains(name)) << name;
    EXPECT_EQ(is_inproc_candidate(name), candidates.contains(name)) << name;
  }
  // Names outside the table belong to neither list. "metrics" and "coach." are beginnings of
  // listed names and show that the match is on the whole name, not on a prefix.
  for (std::string_view name : {"", "imports.list", "metrics", "coach."}) {
    EXPECT_FALSE(is_forced_sidecar(name)) << name;
    EXPECT_FALSE(is_inproc_candidate(name)) << name;
  }
}

// The engine is never started here, so whatever succeeds can only have come from the core.
TEST_F(EngineCallTest, CoreAnswersMethodsCarryingTheirSeriesEvenWithTheEngineDown) {
  ASSERT_TRUE(call_engine(*manager, "computecore.ping", json::object()));
  auto dist = call_engine(*manager, "distribution.compute", series);
  ASSERT_TRUE(dist) << display_text(dist.error());
  // Comparing the dumped text, not just the values, also pins how the numbers are written.
  EXPECT_EQ(dist->dump(), compute::dispatch_method("distribution.compute", series)->value().dump());
  // The series is present but of the wrong type, so the core takes the call and refuses it. That
  // refusal is final: it comes back with the core's own code and is not followed by a try at the
  // engine, unlike the call without a series below.
  auto bad = call_engine(*manager, "distribution.compute", {{"values", "not numbers"}});
  ASSERT_FALSE(bad);
  EXPECT_EQ(bad.error().kind, ErrorCode::RpcSidecarError);
  EXPECT_EQ(bad.error().code, "COMPUTE.INVALID_PARAMS");
  EXPECT_FALSE(bad.error().detail.has_value());
  EXPECT_EQ(manager->next_id.load(), 1u);  // the engine was never asked
  // Without its series the core declines and the engine road (down here) answers.
  EXPECT_EQ(call_engine(*manager, "distribution.compute", json::object()).error().kind,
            ErrorCode::RpcSidecarDown);
}

TEST_F(EngineCallTest, ACoreWorkRefusalKeepsItsCodeAndFiguresForThePage) {
  // The work is simulations times horizon: 2001 * 10000 = 20010000, just above the limit of
  // 20000000. With 2000 simulations the product would equal the limit, so this is the smallest
  // count that exceeds it at this horizon.
  auto r = call_engine(*manager, "risk_of_ruin.compute_ror_full",
                       {{"profit_net", {1, -1, 2}}, {"horizon", 10000}, {"n_simulations", 2001}});
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error().code, "COMPUTE.INVALID_PARAMS");
  ASSERT_TRUE(r.error().detail.has_value());
  // The figures travel as separate members beside a message code, so the page can word the message
  // itself without taking a text apart.
  EXPECT_EQ((*r.error().detail)["message_code"],
            (json{{"code", "core.work.ruin_paths"},
                  {"params", {{"simulations", 2001}, {"horizon", 10000}, {"limit", 20000000}}}}));
  // The detail also has to survive the conversion to the JSON form of the error.
  EXPECT_EQ(app_error_to_json(r.error())["detail"], *r.error().detail);
}

// Follows each road through call_engine with a running engine, telling them apart by the ids used,
// the shape of the answer and the log.
TEST_F(EngineCallTest, RoutingWithTheSwitch) {
  ASSERT_TRUE(start());
  struct Case {
    const char* switch_value;
    const char* method;
    std::uint64_t requests;  // ids taken: snapshot and/or engine request
    bool answered_by_core;
    const char* log;  // a line the call must leave, or nullptr
  };
  // With the switch on, a candidate first asks the engine for a snapshot, which takes one id. If
  // the core can answer from it, the count stays at 1. If the core does not take the snapshot
  // (metrics.sessions) or fails on it (metrics.monthly_returns), the request itself goes to the
  // engine and the count is 2. Forced and unlisted names skip the snapshot, hence 1.
  const Case cases[] = {
      {nullptr, "metrics.distribution", 1, false, nullptr},
      {"1", "metrics.basic", 1, false, nullptr},  // forced to the engine
      {"1", "metrics.distribution", 1, true, "engine_inproc hit method=metrics.distribution"},
      {"1", "metrics.sessions", 2, false, "engine_inproc 快照入参未被接管 method=metrics.sessions"},
      {"1", "metrics.monthly_returns", 2, false,
       "engine_inproc dispatch 失败 method=metrics.monthly_returns code=COMPUTE.INVALID_PARAMS"},
      {"1", "imports.list", 1, false, nullptr},  // not eligible
  };
  // The variable has to be set or removed in every round, because the value from the round before
  // stays in the environment.
  for (const auto& c : cases) {
    if (c.switch_value)
      setenv("KOVRA_RUST_ENGINE", c.switch_value, 1);
    else
      unsetenv("KOVRA_RUST_ENGINE");
    Result<json> r = json();
    const auto n = requests_during([&] {
      r = call_engine(*manager, c.method, {{"account_id", "a"}});
    });
    // Even the case where the core fails must succeed for the caller: an error on snapshot input
    // is logged and the engine answers instead.
    ASSERT_TRUE(r) << c.method << " " << display_text(r.error());
    EXPECT_EQ(n, c.requests) << c.method;
    // The caller sent only an account id, so the figures can only come from the snapshot, and they
    // must match what the core gives for `series`.
    if (c.answered_by_core) {
      EXPECT_EQ(r->dump(),
                compute::dispatch_method("distribution.compute", series)->value().dump());
    } else {
      // The fake engine echoes the method and parameters it received, which shows that a fallback
      // forwards the original call and not the snapshot.
      EXPECT_EQ((*r)["method"], c.method);
      EXPECT_EQ((*r)["params"]["account_id"], "a");  // the caller's parameters, unchanged
    }
    if (c.log) {
      EXPECT_GE(LogCapture::instance().count(c.log), 1u) << c.log;
    }
  }
}

TEST_F(EngineCallTest, SwitchOnWithTheEngineDownLogsBothRoads) {
  setenv("KOVRA_RUST_ENGINE", "on", 1);
  auto& log = LogCapture::instance();
  // The log capture is one shared instance, so lines are counted before the call and compared
  // afterwards instead of being expected to start from zero.
  const auto snap =
      log.count("method=computecore.snapshot_params failed code=RPC.SIDECAR_DOWN stage=status");
  const auto warn =
      log.count("engine_inproc snapshot_params 失败 method=metrics.sessions err=SidecarDown");
  const auto own = log.count("method=metrics.sessions failed code=RPC.SIDECAR_DOWN stage=status");
  // Two sends fail in turn, first the snapshot and then the method itself. The caller sees the
  // error of the second; the first is only logged.
  auto r = call_engine(*manager, "metrics.sessions", json::object());
  EXPECT_EQ(r.error().kind, ErrorCode::RpcSidecarDown);
  // Exactly one more line of each kind: neither road is tried twice.
  EXPECT_EQ(
      log.count("method=computecore.snapshot_params failed code=RPC.SIDECAR_DOWN stage=status"),
      snap + 1);
  EXPECT_EQ(log.count("engine_inproc snapshot_params 失败 method=metrics.sessions err=SidecarDown"),
            warn + 1);
  EXPECT_EQ(log.count("method=metrics.sessions failed code=RPC.SIDECAR_DOWN stage=status"),
            own + 1);
}

}  // namespace
}  // namespace kovra::sidecar
