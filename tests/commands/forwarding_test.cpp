// What the engine receives for each forwarding command, as the pages call them.
#include "commands/forwarding.hpp"

#include <gtest/gtest.h>

#include <array>

#include "command_fixture.hpp"

namespace kovra {
namespace {

using nlohmann::json;

class Forwarding : public testing::CommandFixture {
 protected:
  void SetUp() override {
    CommandFixture::SetUp();
    ASSERT_TRUE(start());
  }
};

TEST_F(Forwarding, RowsFillTheirDefaults) {
  struct Case {
    const char* command;
    json args;
    const char* method;
    json params;
  };
  const json sel_null = {{"account_id", nullptr}, {"filter", nullptr}, {"project_id", nullptr}};
  auto with = [](json base, const json& extra) {
    for (const auto& [k, v] : extra.items()) base[k] = v;
    return base;
  };
  // The evidence defaults; no initial balance goes with them.
  const json evidence = {{"bootstrap_iterations", 5000},
                         {"bootstrap_seed", 42},
                         {"confidence", 0.95},
                         {"measure", "profit_net"},
                         {"oos_ratio", 0.3}};
  const std::vector<Case> cases = {
      {"kovra_get_metrics",
       {{"accountId", "a1"}},
       "metrics.basic",
       with(sel_null, {{"account_id", "a1"}, {"initial_balance", 10000.0}})},
      {"kovra_get_core_pack",
       {{"initialBalance", 2500}, {"filter", {{"sides", {"buy"}}}}},
       "packs.core",
       with(sel_null, {{"initial_balance", 2500.0}, {"filter", {{"sides", {"buy"}}}}})},
      {"kovra_get_sessions", {{"initialBalance", 5}}, "metrics.sessions", sel_null},
      {"kovra_get_distribution", json::object(), "metrics.distribution",
       with(sel_null, {{"bins", 50}, {"by", "profit"}})},
      {"kovra_get_distribution",
       {{"bins", 20}, {"by", "pips"}},
       "metrics.distribution",
       with(sel_null, {{"bins", 20}, {"by", "pips"}})},
      {"kovra_get_portfolio_pack",
       {{"accountIds", {"a", "b"}}},
       "packs.portfolio",
       {{"account_ids", {"a", "b"}},
        {"filter", nullptr},
        {"initial_balance", 10000.0},
        {"initial_balances", nullptr}}},
      {"kovra_list_trades",
       {{"accountId", "a1"}},
       "trades.list",
       with(sel_null, {{"account_id", "a1"}, {"page", 1}, {"page_size", 100}, {"sort", nullptr}})},
      {"kovra_list_trades",
       {{"page", 3},
        {"pageSize", 0},
        {"sort", {{"direction", "asc"}, {"column", "close_time_utc"}}}},
       "trades.list",
       with(sel_null, {{"page", 3},
                       {"page_size", 0},
                       {"sort", {{"column", "close_time_utc"}, {"direction", "asc"}}}})},
      {"kovra_get_trade", {{"tradeId", -5}}, "trades.get", {{"trade_id", -5}}},
      {"kovra_update_trade_tag",
       {{"tradeId", 42}, {"isOutlier", false}},
       "trades.update_tag",
       {{"is_outlier", false}, {"note_md", nullptr}, {"tag", nullptr}, {"trade_id", 42}}},
      {"kovra_delete_account", {{"id", "x"}}, "accounts.delete", {{"hard", false}, {"id", "x"}}},
      {"kovra_update_account",
       {{"id", "x"}, {"patch", nullptr}},
       "accounts.update",
       {{"id", "x"}, {"patch", nullptr}}},
      {"kovra_create_account",
       {{"payload", {{"name", "Main"}}}},
       "accounts.create",
       {{"name", "Main"}}},
      {"kovra_create_account", {{"payload", nullptr}}, "accounts.create", json::object()},
      {"kovra_list_accounts", json::object(), "accounts.list", {{"archived", false}}},
      {"kovra_list_accounts",
       {{"includeLibrary", true}},
       "accounts.list",
       {{"archived", false}, {"include_library", true}}},
      {"kovra_list_imports", json::object(), "imports.list", {{"account_id", nullptr}}},
      {"kovra_undo_import", {{"importId", "i1"}}, "imports.undo", {{"import_id", "i1"}}},
      {"kovra_create_sample_data", json::object(), "imports.create_sample_data", json::object()},
      {"kovra_list_projects", json::object(), "projects.list", json::object()},
      {"kovra_create_project",
       {{"payload", {{"name", "P"}, {"account_ids", {"a"}}}}},
       "projects.create",
       {{"account_ids", {"a"}}, {"name", "P"}}},
      {"kovra_update_project",
       {{"id", "p"}, {"patch", nullptr}},
       "projects.update",
       {{"id", "p"}, {"patch", nullptr}}},
      {"kovra_delete_project", {{"id", "p"}}, "projects.delete", {{"id", "p"}}},
      {"kovra_strategy_compounding", json::object(), "strategy.compounding",
       with(sel_null, {{"initial_balance", 10000.0}, {"risk_pct", 2.0}})},
      {"kovra_strategy_compounding",
       {{"accountId", "a1"}, {"riskPct", 0.5}, {"initialBalance", 800}},
       "strategy.compounding",
       with(sel_null, {{"account_id", "a1"}, {"initial_balance", 800.0}, {"risk_pct", 0.5}})},
      {"kovra_portfolio_master_search",
       {{"accountId", "ignored"}, {"projectId", "p1"}},
       "portfolio_master.search",
       {{"constraints", nullptr},
        {"filter", nullptr},
        {"initial_balance", 10000.0},
        {"k", nullptr},
        {"project_id", "p1"},
        {"seed", 42}}},
      {"kovra_portfolio_master_search",
       {{"k", 2}, {"seed", -5}, {"constraints", {{"weight_method", "risk_parity"}}}},
       "portfolio_master.search",
       {{"constraints", {{"weight_method", "risk_parity"}}},
        {"filter", nullptr},
        {"initial_balance", 10000.0},
        {"k", 2},
        {"project_id", nullptr},
        {"seed", -5}}},
      {"kovra_advanced_distribution_plus", json::object(), "advanced.distribution_plus",
       with(sel_null, {{"by", "profit"}})},
      {"kovra_advanced_distribution_plus",
       {{"by", "r_multiple"}, {"accountId", "a1"}},
       "advanced.distribution_plus",
       with(sel_null, {{"by", "r_multiple"}, {"account_id", "a1"}})},
      {"kovra_professional_statistical_evidence", json::object(),
       "professional.statistical_evidence", with(sel_null, evidence)},
      {"kovra_sl_simulation",
       {{"slPipsTest", {10, 20.5}}, {"accountId", "a1"}},
       "advanced.sl_simulation",
       with(sel_null, {{"sl_pips_test", {10.0, 20.5}}, {"account_id", "a1"}})},
      {"kovra_sl_simulation",
       {{"slPipsTest", json::array()}},
       "advanced.sl_simulation",
       with(sel_null, {{"sl_pips_test", json::array()}})},
      {"kovra_render_custom_report",
       {{"components", {"kpi_grid"}}},
       "reports_plus.render_custom",
       with(sel_null, {{"branding", nullptr},
                       {"components", {"kpi_grid"}},
                       {"currency", "USD"},
                       {"format", "html"},
                       {"initial_balance", 10000.0},
                       {"leverage", nullptr},
                       {"output_path", nullptr},
                       {"preview", false},
                       {"title", "Vesko官方 — 自定义报告"}})},
      {"kovra_professional_statistical_evidence",
       {{"bootstrapSeed", -7}, {"bootstrapIterations", 1000}, {"confidence", nullptr}},
       "professional.statistical_evidence",
       with(sel_null, with(evidence, {{"bootstrap_seed", -7}, {"bootstrap_iterations", 1000}}))},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.command) + " " + c.args.dump());
    const json got = sent(c.command, c.args);
    EXPECT_EQ(got["method"], c.method);
    EXPECT_EQ(got["params"].dump(), c.params.dump());
  }
}

TEST_F(Forwarding, RequestLineKeepsKeyOrderAndFloatForm) {
  const json got = sent("kovra_get_metrics", {{"accountId", "a1"}});
  const std::string raw = got["raw"];
  const auto at = [&](const char* k) { return raw.find(k); };
  EXPECT_LT(at("\"__kovra_rpc_token\""), at("\"account_id\""));
  EXPECT_LT(at("\"account_id\""), at("\"filter\""));
  EXPECT_LT(at("\"filter\""), at("\"initial_balance\""));
  EXPECT_LT(at("\"initial_balance\""), at("\"project_id\""));
  EXPECT_NE(raw.find("\"initial_balance\":10000.0"), std::string::npos) << raw;
}

TEST_F(Forwarding, UnreadableArgumentsNeverReachTheEngine) {
  const auto before = manager->next_id.load();
  const std::vector<std::pair<const char*, json>> bad = {
      {"kovra_get_portfolio_pack", json::object()},
      {"kovra_get_portfolio_pack", {{"accountIds", {1, 2}}}},
      {"kovra_get_distribution", {{"bins", -1}}},
      {"kovra_get_distribution", {{"bins", 2.5}}},
      {"kovra_get_trade", {{"tradeId", "42"}}},
      {"kovra_get_trade", json::object()},
      {"kovra_update_account", {{"id", "x"}}},
      {"kovra_delete_project", {{"id", 5}}},
      {"kovra_list_trades", {{"page", -1}}},
      {"kovra_professional_statistical_evidence", {{"bootstrapIterations", -1}}},
      {"kovra_professional_statistical_evidence", {{"bootstrapIterations", 2.5}}},
      {"kovra_professional_statistical_evidence", {{"confidence", "high"}}},
      {"kovra_advanced_distribution_plus", {{"by", 3}}},
      {"kovra_sl_simulation", json::object()},
      {"kovra_sl_simulation", {{"slPipsTest", {10, nullptr}}}},
      {"kovra_render_custom_report", json::object()},
  };
  for (const auto& [command, args] : bad) {
    EXPECT_EQ(run(command, args).kind, CommandOutcome::Kind::ArgumentFailure)
        << command << args.dump();
  }
  // A payload that is not an object is refused by the engine call itself.
  const auto refused = run("kovra_create_account", {{"payload", {1, 2}}});
  EXPECT_EQ(refused.kind, CommandOutcome::Kind::CommandFailure);
  EXPECT_EQ(refused.value.to_json()["code"], "INTERNAL");
  EXPECT_EQ(manager->next_id.load(), before + 1);  // only the refused payload took an id
}

// A JSON or list argument with a default: absent and null give the default, anything given is
// sent unchanged (an empty object and an empty list included).
TEST(ForwardParams, JsonDefaultsFillOnlyWhatIsAbsent) {
  using commands::ForwardParam;
  using Fill = ForwardParam::Fill;
  static constexpr std::array<ForwardParam, 2> params{
      {{"base_params", 0, Fill::JsonText, 0.0, "{}"},
       {"packages", 1, Fill::JsonText, 0.0, R"(["core","risk"])"}}};
  const commands::ForwardRow row{"things.get", params};
  const std::vector<std::pair<std::vector<json>, json>> cases = {
      {{nullptr, nullptr}, {{"base_params", json::object()}, {"packages", {"core", "risk"}}}},
      {{{{"window", 5}}, json::array()},
       {{"base_params", {{"window", 5}}}, {"packages", json::array()}}},
      {{json::object(), {"x"}}, {{"base_params", json::object()}, {"packages", {"x"}}}},
  };
  for (const auto& [values, want] : cases) {
    const auto got = commands::forward_params(row, CommandArgs(values));
    ASSERT_TRUE(got);
    EXPECT_EQ(got->dump(), want.dump());
  }
}

TEST_F(Forwarding, EngineErrorsComeBackAsTheCommandErrorObject) {
  sidecar::stop_sidecar(*manager);
  const auto down = run("kovra_get_core_pack", {{"accountId", "a"}});
  EXPECT_EQ(down.kind, CommandOutcome::Kind::CommandFailure);
  EXPECT_EQ(down.value.to_json()["code"], "RPC.SIDECAR_DOWN");
}

}  // namespace
}  // namespace kovra
