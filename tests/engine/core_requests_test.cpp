// Tests of typed compute-core requests filled from a selection's trade frame, each family's input
// handed over without writing and reading it as JSON.
#include "core_bridge/core_requests.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <functional>
#include <kovra/compute_core.hpp>
#include <limits>
#include <set>
#include <string>
#include <vector>

#include "core_bridge/core_families.hpp"
#include "core_bridge/core_params.hpp"

namespace kovra::engine::analysis {
namespace {

using Json = nlohmann::json;
constexpr std::int64_t kDay = 86400;
constexpr std::int64_t kStart = 1704067200;  // 2024-01-01T00:00:00Z, a Monday

store::TradeRecord trade(std::string account, std::string ticket, std::int64_t close_time,
                         double profit, bool with_stop) {
  store::TradeRecord t;
  t.account_id = std::move(account);
  t.ticket = std::move(ticket);
  t.symbol = "EURUSD";
  t.side = profit >= 0 ? "buy" : "sell";
  t.lots = 0.1;
  t.open_time = close_time - 3 * 3600 - 17;
  t.close_time = close_time;
  t.open_price = 1.1;
  t.close_price = profit >= 0 ? 1.102 : 1.099;
  if (with_stop) t.sl = t.side == "buy" ? 1.098 : 1.103;
  t.profit_net = profit;
  return t;
}

// Two accounts over five months: equal close times whose tickets are out of byte order, trades
// without a stop (no R multiple), deposits and a withdrawal.
AnalysisData rich_selection(int count = 150) {
  std::vector<store::TradeRecord> trades;
  for (int i = 0; i < count; ++i) {
    const std::int64_t close = kStart + (i / 3) * kDay + 9 * 3600 + (i % 3 == 2 ? 1200 : 600);
    const double profit = (i % 7 == 3 ? -1.0 : 1.0) * (12.5 + (i * 37 % 91) * 0.73);
    trades.push_back(trade(i % 2 == 0 ? "acc-a" : "acc-b", std::to_string(1000 - i * 7), close,
                           i % 5 == 0 ? 0.0 : profit, i % 4 != 1));
  }
  AnalysisData d;
  d.trade_list = std::make_shared<const std::vector<store::TradeRecord>>(std::move(trades));
  d.cash_flows = {{kStart - kDay, 5000.0, "deposit", ""},
                  {kStart + 20 * kDay + 9 * 3600, 1500.0, "deposit", ""},
                  {kStart + 40 * kDay, -800.0, "withdrawal", ""}};
  d.initial_balance = 5000.0;
  d.record_kinds = {"account_history", "account_history"};
  return d;
}

store::ReportFigures report(std::string type) {
  store::ReportFigures r;
  r.report_type = std::move(type);
  r.report_label = " 报告 ";
  r.initial_deposit = 5000.0;
  r.net_profit = 912.4;
  r.max_drawdown = 310.5;
  r.max_drawdown_pct = 5.8;
  r.sharpe_ratio = 1.37;
  return r;
}

struct Selection {
  std::string name;
  std::function<AnalysisData()> make;
};

const std::vector<Selection>& selections() {
  static const std::vector<Selection> all = {
      {"cash flows and two accounts", [] { return rich_selection(); }},
      // Long enough for the lists to be built and checked in slices side by side.
      {"a large selection", [] { return rich_selection(40000); }},
      {"an MT4 report",
       [] {
         auto d = rich_selection();
         d.reports = {report("mt4_report")};
         return d;
       }},
      {"an MT5 report without trades' cash flows",
       [] {
         auto d = rich_selection();
         d.cash_flows.clear();
         d.reports = {report("mt5_report")};
         return d;
       }},
      {"two reports",
       [] {
         auto d = rich_selection();
         d.reports = {report("mt4_report"), report("mt5_report")};
         return d;
       }},
      {"no trades", [] { return AnalysisData{}; }},
      {"a profit that is not finite",
       [] {
         auto d = rich_selection();
         auto trades = d.trades();
         trades[7].profit_net = std::numeric_limits<double>::infinity();
         d.trade_list = std::make_shared<const std::vector<store::TradeRecord>>(trades);
         return d;
       }},
      {"excursions on most trades, a result in pips on some",
       [] {
         auto d = rich_selection();
         auto trades = d.trades();
         for (std::size_t i = 0; i < trades.size(); ++i) {
           if (i % 6 == 4) continue;
           trades[i].mfe = 3.0 + static_cast<double>(i * 13 % 40);
           trades[i].mae = i % 9 == 0 ? 0.0 : -static_cast<double>(i * 7 % 25);
           if (i % 4 == 0) trades[i].pips = static_cast<double>(i % 17) - 6.0;
         }
         d.trade_list = std::make_shared<const std::vector<store::TradeRecord>>(trades);
         return d;
       }},
      {"an excursion beyond the core's bound",
       [] {
         auto d = rich_selection();
         auto trades = d.trades();
         for (auto& t : trades) t.mfe = 5.0, t.mae = -4.0;
         trades[9].mae = -1e120;
         d.trade_list = std::make_shared<const std::vector<store::TradeRecord>>(trades);
         return d;
       }},
      {"one trade", [] { return rich_selection(1); }},
      // Each trade opened at its close (no holding time, no gap after a close at the same
      // second), over three symbols, one of them empty, and lots of zero among them.
      {"trades opened at their close, an empty symbol among three",
       [] {
         auto d = rich_selection();
         auto trades = d.trades();
         const char* symbols[] = {"EURUSD", "XAUUSD", ""};
         for (std::size_t i = 0; i < trades.size(); ++i) {
           trades[i].open_time = trades[i].close_time;
           trades[i].symbol = symbols[i % 3];
           if (i % 11 == 0) trades[i].lots = 0.0;
         }
         d.trade_list = std::make_shared<const std::vector<store::TradeRecord>>(trades);
         return d;
       }},
      {"a ticket too long for an event",
       [] {
         auto d = rich_selection();
         auto trades = d.trades();
         trades[3].ticket = std::string(300, '7');
         d.trade_list = std::make_shared<const std::vector<store::TradeRecord>>(trades);
         return d;
       }},
  };
  return all;
}

// The family's typed run over the frame; nullopt when it gives way to the JSON road.
std::optional<compute::JsonResult> typed_run(std::string_view method, const AnalysisData& d,
                                             const Json& caller) {
  const CoreFamily* family = core_family(method);
  if (family == nullptr || family->typed == nullptr) return std::nullopt;
  return family->typed(method, d, caller, core_settings(d, caller));
}

std::string outcome_text(const compute::JsonResult& r) {
  if (r.has_value()) return r.value().dump();
  return "error " + r.error().code + ": " + r.error().message;
}

// The core methods whose families run typed over the frame, read from the core's table: every
// method whose family takes the typed road on a selection without settings of its own, so a new
// core method with a typed family is covered here as it is added.
std::vector<std::string_view> typed_methods() {
  const AnalysisData data = rich_selection();
  std::vector<std::string_view> out;
  for (const auto& entry : compute::method_table()) {
    if (typed_run(entry.name, data, Json::object()).has_value()) out.push_back(entry.name);
  }
  return out;
}

// The prepared parameters of the in-process engine call carry what the frame's typed road hands
// over: the core gives the same outcome on both, byte for byte.
TEST(CoreRequests, PreparedParametersGiveTheTypedRoadsOutcomeByteForByte) {
  const auto typed_list = typed_methods();
  ASSERT_FALSE(typed_list.empty());
  for (const auto& selection : selections()) {
    const AnalysisData data = selection.make();
    for (const std::string_view method : typed_list) {
      SCOPED_TRACE(selection.name + " / " + std::string(method));
      const auto typed = typed_run(method, data, Json::object());
      ASSERT_TRUE(typed.has_value());
      const Json params = prepare_core_params(method, data, Json::object());
      const auto by_json = compute::dispatch_method(method, params);
      ASSERT_TRUE(by_json.has_value());
      EXPECT_EQ(outcome_text(*typed), outcome_text(*by_json));
      EXPECT_EQ(outcome_text(*run_over_frame(method, data, Json::object())), outcome_text(*typed));
    }
  }
}

// Every method of the core's table whose family runs typed over the frame, a method added later
// too: the typed road and the prepared parameters give one outcome, byte for byte.
TEST(CoreRequests, EveryTypedFamilyOfTheTableGivesTheJsonRoadsOutcome) {
  const AnalysisData data = rich_selection(40);
  std::size_t typed_count = 0;
  for (const auto& entry : compute::method_table()) {
    const CoreFamily* family = core_family(entry.name);
    if (family == nullptr || family->typed == nullptr) continue;
    SCOPED_TRACE(std::string(entry.name));
    const auto typed = typed_run(entry.name, data, Json::object());
    if (!typed.has_value()) continue;  // the family gives way to the JSON road for this method
    ++typed_count;
    const auto by_json =
        compute::dispatch_method(entry.name, prepare_core_params(entry.name, data, Json::object()));
    ASSERT_TRUE(by_json.has_value());
    EXPECT_EQ(outcome_text(*typed), outcome_text(*by_json));
  }
  // At least the methods the test above walks run typed.
  EXPECT_GE(typed_count, typed_methods().size());
}

// The caller's own settings reach the simulation and scenario methods on both roads alike.
TEST(CoreRequests, CallerSettingsReachTheTypedSimulations) {
  const AnalysisData data = rich_selection();
  const Json caller{{"model", "vol_targeted"},
                    {"params", {{"lookback", 5}}},
                    {"transforms",
                     {{{"type", "filter_weekdays"}, {"weekdays", {0, 2}}},
                      {{"type", "remove_top_win"}, {"n", 4}}}},
                    {"rules", {{{"id", "pause_below_ma"}, {"params", {{"window", 5}}}}}},
                    {"scenario", "covid_2020"}};
  const std::string_view methods[] = {"position_sizing.simulate", "whatif.run",
                                      "equity_control.simulate", "stress_scenarios.replay_one"};
  for (const std::string_view method : methods) {
    SCOPED_TRACE(std::string(method));
    const auto typed = typed_run(method, data, caller);
    ASSERT_TRUE(typed.has_value());
    const auto by_json =
        compute::dispatch_method(method, prepare_core_params(method, data, caller));
    ASSERT_TRUE(by_json.has_value());
    EXPECT_EQ(outcome_text(*typed), outcome_text(*by_json));
    EXPECT_TRUE(by_json->has_value());
  }
}

// The simulations hand the frame's columns over typed, with the caller's settings read as the
// JSON method reads them; both roads give the same outcome, errors included.
TEST(CoreRequests, TypedSimulationsGiveTheJsonRoadsOutcome) {
  const std::vector<std::pair<std::string_view, Json>> calls = {
      {"montecarlo.run_montecarlo", Json::object()},
      {"montecarlo.run_montecarlo",
       {{"mode", "bootstrap"},
        {"sizing_mode", "fixed_risk"},
        {"seed", 5},
        {"iterations", 1100},
        {"max_curves", 4},
        {"account_id", "acc-a"}}},
      {"risk_of_ruin.compute_ror_full", {{"n_simulations", 200}}},
      {"risk_of_ruin.compute_ror_full",
       {{"n_simulations", 300},
        {"horizon", 120},
        {"initial_balance", nullptr},
        {"ruin_floor_pct", 30}}},
      {"risk_of_ruin.compute_ror_full", {{"horizon", 0}}},
      {"stress_test.run", Json::object()},
      {"stress_test.run", {{"scenarios", {"tail_loss"}}, {"seed", "9"}}},
      {"stress_test.run", {{"custom_params", {{"foo", 1}}}}},
      {"position_sizing.simulate", {{"model", "fixed_fractional"}}},
      {"position_sizing.compare_all", Json::object()},
      {"whatif.run", {{"transforms", {{{"type", "remove_top_win"}, {"n", 2}}}}}},
      {"equity_control.simulate", {{"rules", {{{"id", "pause_below_ma"}}}}}},
      {"stress_scenarios.summary", Json::object()},
      {"stress_scenarios.replay_one", {{"scenario", "covid_2020"}}},
      {"stress_scenarios.replay_all", Json::object()},
      {"stress_scenarios.correlation_breakdown", Json::object()},
      {"stress_scenarios.margin_call", Json::object()},
      {"stress_scenarios.liquidity_drought", Json::object()},
      {"compounding.compute", Json::object()},
      {"compounding.compute", {{"risk_pct", 1.5}, {"initial_balance", 2500}}},
      {"portfolio_master.search", Json::object()},
      {"portfolio_master.search",
       {{"k", 2},
        {"seed", -3},
        {"initial_balance", nullptr},
        {"constraints",
         {{"weight_method", "risk_parity"}, {"initial_balances", {{"acc-b", 3000}}}}}}},
      {"distribution_plus.summary", {{"by", "profit"}}},
      {"distribution_plus.summary", {{"by", "pips"}}},
      {"distribution_plus.qq_plot", {{"by", 3}}},
      {"distribution_plus.lift_curve", Json::object()},
      {"distribution_plus.normality_test", Json::object()},
      {"distribution_plus.transition_matrix", Json::object()},
      {"robustness.run_suite",
       {{"n_iterations", 7},
        {"skip_pct", 0.3},
        {"blackout_hours", 2},
        {"spread_mult", 2},
        {"initial_balance", 2500},
        {"pip_value_source", "given"},
        {"pip_value_derived_symbols", 4}}},
      {"robustness.run_suite", {{"n_iterations", 0}}},
      {"robustness.run_suite", {{"slippage_pips", "1"}}},
      {"robustness.walk_forward_plus",
       {{"mode", "anchored"}, {"n_segments", 4}, {"is_ratio", 0.6}}},
      {"robustness.walk_forward_plus", {{"mode", "sideways"}}},
      {"robustness.walk_forward_plus", {{"n_segments", 2.5}}},
      {"strategy_meta.pbo", {{"n_partitions", 4}}},
      {"strategy_meta.pbo", {{"n_partitions", 1.5}}},
      {"strategy_degradation.warning", {{"window_trades", 12}, {"recent_windows", 2}}},
      {"strategy_degradation.warning", {{"window_trades", 5}}},
      {"psychology.summary",
       {{"revenge_loss_threshold_usd", 10},
        {"cooldown_minutes", 600},
        {"streak_min", 2},
        {"overconfidence_position_jump_pct", 5},
        {"daily_count_pnl_corr", 0.5}}},
      {"psychology.summary", {{"position_jump_pct", -1}}},
      {"coach.summary",
       {{"min_count_symbol", 3}, {"min_count_session", 2}, {"candidate_minutes", {0, 10, 10}}}},
      {"coach.summary", {{"candidate_minutes", Json::array()}}},
      {"coach.optimal_sl", {{"n_points", 0}}},
      {"coach.sl_curve", {{"n_points", 12}}},
      {"coach.sl_curve", {{"n_points", 1}}},
      {"coach.optimal_holding", {{"n_buckets", 3}}},
      {"coach.symbol_blacklist", {{"min_count", 2}}},
      {"coach.session_blacklist", {{"min_count", 0}}},
      {"coach.entry_cooldown", {{"candidate_minutes", {1, "x"}}}},
      {"coach.entry_cooldown", {{"candidate_minutes", {45, 2}}}},
      {"psychology.summary", {{"revenge_cooldown_minutes", 5}, {"cooldown_minutes", 6}}},
      {"monthly_autocorr.compute", {{"max_lag", 1}}},
      {"monthly_full.compute", {{"max_lag", 0}}},
      {"frequency_trend.compute", {{"max_lag", 200}}},
  };
  for (const auto& selection : selections()) {
    if (selection.name == "a large selection") continue;  // the simulations scale with paths
    const AnalysisData data = selection.make();
    for (const auto& [method, caller] : calls) {
      SCOPED_TRACE(selection.name + " / " + std::string(method) + " " + caller.dump());
      const auto typed = typed_run(method, data, caller);
      ASSERT_TRUE(typed.has_value());
      const auto by_json =
          compute::dispatch_method(method, prepare_core_params(method, data, caller));
      ASSERT_TRUE(by_json.has_value());
      EXPECT_EQ(outcome_text(*typed), outcome_text(*by_json));
    }
  }
  // A series of the caller's own, or a setting a typed entry does not take, goes the JSON road,
  // where the caller's value replaces the frame's.
  const std::pair<std::string_view, Json> own[] = {
      {"stress_test.run", {{"lots", {1}}}},
      {"whatif.run", {{"side", {"buy"}}}},
      {"compounding.compute", {{"lots", {1}}}},
      {"portfolio_master.search", {{"account_ids", {"x"}}}},
      {"psychology.summary", {{"lots", {1}}}},
      {"robustness.run_suite", {{"commission", {1}}}},
      {"risk_metrics.compute", {{"risk_free_rate", 0.03}}},
      {"distribution.compute", {{"by", 3}}},
      {"basic.compute_metrics", {{"close_times", Json::array()}}},
  };
  const AnalysisData data = rich_selection();
  for (const auto& [method, caller] : own) {
    SCOPED_TRACE(std::string(method) + " " + caller.dump());
    EXPECT_FALSE(typed_run(method, data, caller));
    const auto by_json =
        compute::dispatch_method(method, prepare_core_params(method, data, caller));
    ASSERT_TRUE(by_json.has_value());
    EXPECT_EQ(outcome_text(*run_over_frame(method, data, caller)), outcome_text(*by_json));
  }
}

// Over a frame of the reference cases' trades, the Monte Carlo method gives the NumPy reference
// figures: the frame's road hands the core the very profits, in order.
TEST(CoreRequests, MonteCarloOverTheFrameGivesTheReferenceFigures) {
  std::ifstream in(KOVRA_COMPUTE_FIXTURES "/montecarlo/golden.json");
  const Json golden = Json::parse(in);
  int cases = 0;
  for (const Json& c : golden) {
    Json caller = c["params"];
    const Json profits = caller["profits"];
    caller.erase("profits");
    if (std::any_of(profits.begin(), profits.end(), [](const Json& v) { return v.is_null(); }))
      continue;  // a stored trade always has a profit
    SCOPED_TRACE(caller.dump());
    std::vector<store::TradeRecord> trades;
    for (std::size_t i = 0; i < profits.size(); ++i) {
      trades.push_back(trade("acc-a", std::to_string(i + 1),
                             kStart + static_cast<std::int64_t>(i) * kDay, profits[i].get<double>(),
                             false));
    }
    AnalysisData d;
    d.trade_list = std::make_shared<const std::vector<store::TradeRecord>>(std::move(trades));
    d.initial_balance = caller.value("initial_balance", 10000.0);
    const auto out = run_over_frame("montecarlo.run_montecarlo", d, caller);
    ASSERT_TRUE(out && out->has_value());
    const Json& want = c["result"];
    EXPECT_EQ(out->value().size(), want.size());
    for (const auto& [key, value] : want.items()) EXPECT_EQ(out->value()[key], value) << key;
    ++cases;
  }
  EXPECT_GT(cases, 0);
}

// The rolling win rate labels its points with the trades' close times, and the drawdown behaviour
// averages their holding times: both come from the frame.
TEST(CoreRequests, RollingAndDrawdownBehaviourReadTheTradeTimes) {
  const AnalysisData data = rich_selection();
  const auto rolling = run_over_frame("rolling.compute", data, {{"window", 10}});
  ASSERT_TRUE(rolling && rolling->has_value());
  EXPECT_EQ(rolling->value()["cumulative"][0]["time"], "2024-01-01T09:10:00Z");
  EXPECT_EQ(rolling->value()["rolling"][0]["time"], "2024-01-04T09:10:00Z");
  const auto behaviour = run_over_frame("drawdown_behavior.compute", data, Json::object());
  ASSERT_TRUE(behaviour && behaviour->has_value());
  // Every trade is held 3 h 0 min 17 s.
  EXPECT_EQ(behaviour->value()["comparison"]["avg_duration_h"]["in_dd"], 3.0);
  EXPECT_EQ(behaviour->value()["comparison"]["avg_duration_h"]["outside_dd"], 3.0);
}

// Every method of the core's table that reads a data series has exactly one family, whose series
// hold the method's primary key: each is reached from the frame by one road.
TEST(CoreRequests, EveryCoreMethodWithASeriesHasOneFamily) {
  const AnalysisData data = rich_selection(12);
  for (const auto& entry : compute::method_table()) {
    SCOPED_TRACE(std::string(entry.name));
    // A row of the method's own name, else one of its group's prefix.
    std::size_t own = 0, group = 0;
    for (const CoreFamily& f : core_families()) {
      own += f.name == entry.name;
      group += f.name.ends_with('.') && entry.name.starts_with(f.name);
    }
    const std::size_t rows = own > 0 ? own : group;
    if (entry.primary_key.empty()) {
      EXPECT_EQ(rows, 0U);
      continue;
    }
    ASSERT_EQ(rows, 1U);
    const Json params = prepare_core_params(entry.name, data, Json::object());
    EXPECT_TRUE(params.contains(std::string(entry.primary_key)));
    EXPECT_TRUE(run_over_frame(entry.name, data, Json::object()).has_value());
  }
  // Each engine name of a core method names one row of one method, and no core method; an engine
  // analysis built on a method is no name of it for the prepared parameters.
  std::set<std::string_view> engine_names;
  for (const auto& entry : compute::method_table()) {
    for (const std::string_view name : {entry.engine.engine_name, entry.engine.engine_analysis}) {
      if (name.empty()) continue;
      EXPECT_TRUE(engine_names.insert(name).second) << name;
      EXPECT_FALSE(compute::dispatch_method(name, {{"profit_net", Json::array()}})) << name;
    }
    if (!entry.engine.engine_name.empty())
      EXPECT_EQ(core_method_for(entry.engine.engine_name), entry.name);
    if (!entry.engine.engine_analysis.empty())
      EXPECT_FALSE(core_method_for(entry.engine.engine_analysis).has_value());
  }
  EXPECT_FALSE(core_method_for("").has_value());
  EXPECT_FALSE(core_method_for("basic.compute_metrics").has_value());
  EXPECT_EQ(core_family("no_such.method"), nullptr);
  EXPECT_FALSE(run_over_frame("no_such.method", data, Json::object()).has_value());
}

// The prepared columns of the robustness and distribution methods reach their tests and sections.
TEST(CoreRequests, PreparedTradeColumnsReachTheirSections) {
  AnalysisData data = rich_selection();
  auto trades = data.trades();
  for (auto& t : trades) t.profit = t.profit_net;  // gross figures give the pip values
  data.trade_list = std::make_shared<const std::vector<store::TradeRecord>>(trades);
  const auto suite = compute::robustness::run_suite(robustness_request(data));
  ASSERT_TRUE(suite.has_value());
  const Json& tests = suite.value()["tests"];
  EXPECT_EQ(tests["slippage"]["available"], true);
  EXPECT_EQ(tests["slippage"]["pip_value_source"], "history_median");
  EXPECT_EQ(tests["slippage"]["pip_value_derived_symbols"], 1);
  EXPECT_EQ(tests["spread_mult"]["available"], true);
  EXPECT_EQ(tests["session_blackout"]["available"], true);
  const auto summary = compute::distribution_plus::summary(distribution_plus_request(data));
  ASSERT_TRUE(summary.has_value());
  const Json& s = summary.value();
  EXPECT_EQ(s["r_multiple"]["available"], true);
  EXPECT_LT(s["r_multiple"]["n"].get<int>(), 150);  // trades without a stop have no R multiple
  EXPECT_EQ(s["sl_tp_distance"]["sl"]["available"], true);
  EXPECT_EQ(s["wait_time"]["available"], true);
  EXPECT_EQ(s["time_scatter"]["hourly_density"].size(), 1U);  // every trade opens in one hour
  EXPECT_EQ(s["martingale"].contains("message"), false);
  const auto wf = compute::walkforward::walk_forward_plus(walk_forward_request(data));
  ASSERT_TRUE(wf.has_value());
  EXPECT_EQ(wf.value()["segments"][0]["is_start_time"], "2024-01-01T09:10:00Z");
}

// The selections above reach the parts of the result that depend on what they hold.
TEST(CoreRequests, SelectionsReachTheirResultParts) {
  const auto run = [](const AnalysisData& d) {
    return compute::basic::compute_metrics(basic_request(d));
  };
  const auto rich = run(rich_selection());
  ASSERT_TRUE(rich.has_value());
  EXPECT_EQ(rich.value()["cashflow_summary"]["count"], 3);
  EXPECT_EQ(rich.value()["drawdown_views"]["account_path"]["available"], true);
  EXPECT_LT(rich.value()["r_multiple_coverage"].get<double>(), 1.0);
  auto mt5 = rich_selection();
  mt5.reports = {report("mt5_report")};
  const auto with_report = run(mt5);
  ASSERT_TRUE(with_report.has_value());
  EXPECT_EQ(with_report.value()["sharpe_views"]["mt5_report"]["value"], 1.37);
  EXPECT_EQ(with_report.value()["drawdown_views"]["report_original"]["label"], "报告");
  for (const auto& s : selections()) {
    if (s.name == "a profit that is not finite") {
      EXPECT_FALSE(run(s.make()).has_value());
    }
  }
}

// The behaviour columns follow the trades' open and close times.
TEST(CoreRequests, BehaviourColumnsFromTheTradeTimes) {
  std::vector<store::TradeRecord> trades;
  // Two trades opened on Monday 2024-01-01, one on Tuesday; closes on two days.
  const std::int64_t opens[] = {kStart + 3600, kStart + 7200, kStart + kDay + 5 * 3600};
  const std::int64_t closes[] = {kStart + 5400, kStart + 9000, kStart + kDay + 6 * 3600};
  const double profits[] = {10.0, -4.0, 7.0};
  for (int i = 0; i < 3; ++i) {
    store::TradeRecord t = trade("acc-a", std::to_string(i + 1), closes[i], profits[i], true);
    t.open_time = opens[i];
    t.symbol = i == 2 ? "XAUUSD" : "EURUSD";
    trades.push_back(t);
  }
  AnalysisData d;
  d.trade_list = std::make_shared<const std::vector<store::TradeRecord>>(std::move(trades));
  const BehaviourColumns c = behaviour_columns(d);
  EXPECT_EQ(c.duration_sec, (std::vector<double>{1800, 1800, 3600}));
  EXPECT_EQ(c.gap_minutes, (std::vector<double>{0, 30, (kDay + 5 * 3600 - 9000) / 60.0}));
  EXPECT_EQ(c.open_hour, (std::vector<std::int64_t>{1, 2, 5}));
  EXPECT_EQ(c.open_weekday, (std::vector<std::int64_t>{0, 0, 1}));
  EXPECT_EQ(c.open_dom, (std::vector<std::int64_t>{1, 1, 2}));
  EXPECT_EQ(c.intraday_idx, (std::vector<std::int64_t>{1, 2, 1}));
  EXPECT_EQ(c.symbol, (std::vector<std::string_view>{"EURUSD", "EURUSD", "XAUUSD"}));
  // Two days: (2 closes, 6.0) and (1 close, 7.0): a perfect negative line.
  EXPECT_DOUBLE_EQ(c.daily_count_pnl_corr, -1.0);
  EXPECT_EQ(behaviour_columns(AnalysisData{}).daily_count_pnl_corr, 0.0);
}

}  // namespace
}  // namespace kovra::engine::analysis
