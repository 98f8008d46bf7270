// What the engine receives from the retail insight and strategy analysis commands.
#include <gtest/gtest.h>

#include "forwarding_cases.hpp"

namespace kovra {
namespace {

using nlohmann::json;

using testing::with;

// Feeds tables of retail, strategy and quantstats commands to the forwarding fixture and states
// what the engine should receive for each. A sent row pairs a command and its camelCase arguments
// with an engine method and snake_case parameters; the expected parameters are layered with `with`
// over a null selection, so a row spells out just what differs from it. Rows with empty arguments
// pin the defaults, the others pin how given values are carried over. A second table in each test
// lists arguments that must be refused.
class RetailStrategyForwarding : public testing::ForwardingFixture {
 protected:
  // Starting point of the expected parameters. A row that expects it alone, such as
  // retail.trading_style, says the command adds nothing beyond the selection.
  const json sel_null = testing::kNullSelection;
};

// Absent and null optional arguments take the default, while empty text, zero and false are values
// of their own. A null allowWeekend arrives as false, but a targetRiskPct of 0 arrives as 0.0 and
// not as the default 1.0.
TEST_F(RetailStrategyForwarding, RetailCommandsFillTheirDefaults) {
  // For rows that leave the balance at its default. Rows that give their own balance, such as
  // 2500, start from sel_null instead.
  const json balance = with(sel_null, {{"initial_balance", 10000.0}});
  // Whole numbers given for decimal fields are expected as decimals, so milestone steps 0.5, 0.25,
  // 1 become 0.5, 0.25, 1.0 in the order given. Unknown keys such as extra are dropped. Ranges are
  // not judged here: a horizon of -3 months, 0 simulations and a limit of -1 go on to the engine
  // unchanged.
  expect_sent({
      {"kovra_retail_cost_transparency", json::object(), "retail.cost_transparency", balance},
      {"kovra_retail_cost_transparency",
       {{"accountId", ""}, {"filter", json::object()}, {"initialBalance", 2500}},
       "retail.cost_transparency",
       with(sel_null,
            {{"account_id", ""}, {"filter", json::object()}, {"initial_balance", 2500.0}})},
      {"kovra_retail_pareto_concentration",
       {{"projectId", "p1"}, {"extra", 1}},
       "retail.pareto_concentration",
       with(sel_null, {{"project_id", "p1"}})},
      {"kovra_retail_trading_style", json::object(), "retail.trading_style", sel_null},
      {"kovra_retail_discipline_score",
       {{"allowWeekend", nullptr}},
       "retail.discipline_score",
       with(sel_null, {{"target_risk_pct", 1.0},
                       {"initial_balance", 10000.0},
                       {"daily_loss_limit_pct", 3.0},
                       {"allow_weekend", false}})},
      {"kovra_retail_discipline_score",
       {{"targetRiskPct", 0}, {"dailyLossLimitPct", 2.5}, {"allowWeekend", true}},
       "retail.discipline_score",
       with(sel_null, {{"target_risk_pct", 0.0},
                       {"initial_balance", 10000.0},
                       {"daily_loss_limit_pct", 2.5},
                       {"allow_weekend", true}})},
      {"kovra_retail_daily_risk_budget",
       {{"initialBalance", nullptr}},
       "retail.daily_risk_budget",
       with(balance, {{"daily_loss_limit_pct", 3.0}})},
      {"kovra_retail_equity_milestones", json::object(), "retail.equity_milestones",
       with(balance,
            {{"goal_amount", nullptr}, {"period", "month"}, {"milestone_steps", nullptr}})},
      {"kovra_retail_equity_milestones",
       {{"goalAmount", 30000}, {"period", ""}, {"milestoneSteps", {0.5, 0.25, 1}}},
       "retail.equity_milestones",
       with(balance,
            {{"goal_amount", 30000.0}, {"period", ""}, {"milestone_steps", {0.5, 0.25, 1.0}}})},
      {"kovra_retail_compounding_projection", json::object(), "retail.compounding_projection",
       with(balance, {{"horizon_months", 12},
                      {"n_simulations", 1000},
                      {"risk_pct", 1.0},
                      {"seed", nullptr}})},
      {"kovra_retail_compounding_projection",
       {{"horizonMonths", -3}, {"nSimulations", 0}, {"riskPct", 0.25}, {"seed", 7}},
       "retail.compounding_projection",
       with(balance,
            {{"horizon_months", -3}, {"n_simulations", 0}, {"risk_pct", 0.25}, {"seed", 7}})},
      {"kovra_retail_symbols_list", json::object(), "retail.symbols_list",
       with(sel_null, {{"limit", 50}})},
      {"kovra_retail_symbols_list",
       {{"limit", -1}},
       "retail.symbols_list",
       with(sel_null, {{"limit", -1}})},
      {"kovra_retail_symbol_deep_dive",
       {{"symbol", ""}},
       "retail.symbol_deep_dive",
       with(balance, {{"symbol", ""}})},
      {"kovra_retail_symbol_deep_dive",
       {{"symbol", "XAUUSD"}, {"accountId", "a"}, {"initialBalance", 5000}},
       "retail.symbol_deep_dive",
       with(sel_null, {{"symbol", "XAUUSD"}, {"account_id", "a"}, {"initial_balance", 5000.0}})},
  });
  // The symbol is required, so leaving it out and giving null both fail, although an empty symbol
  // is sent above. Types are not coerced: "5000" is no number, "yes" no boolean, 5 no account id,
  // and 2.5 no whole number. The horizon 2147483648 is one more than a signed 32-bit integer
  // holds, and one null spoils a whole list of steps.
  expect_refused({
      {"kovra_retail_symbol_deep_dive", json::object()},
      {"kovra_retail_symbol_deep_dive", {{"symbol", nullptr}}},
      {"kovra_retail_symbol_deep_dive", {{"symbol", "EURUSD"}, {"initialBalance", "5000"}}},
      {"kovra_retail_symbols_list", {{"limit", 2.5}}},
      {"kovra_retail_compounding_projection", {{"horizonMonths", 2147483648}}},
      {"kovra_retail_compounding_projection", {{"seed", 1.5}}},
      {"kovra_retail_equity_milestones", {{"milestoneSteps", {1, nullptr}}}},
      {"kovra_retail_discipline_score", {{"allowWeekend", "yes"}}},
      {"kovra_retail_cost_transparency", {{"accountId", 5}}},
  });
}

TEST_F(RetailStrategyForwarding, StrategyCommandsFillTheirDefaults) {
  const json balance = with(sel_null, {{"initial_balance", 10000.0}});
  // The frequency trend takes the selection alone, so the initialBalance of 5 given to it must not
  // appear in what is sent. A window of 0 is forwarded as it stands and does not turn into the
  // default 50.
  expect_sent({
      {"kovra_strategy_rating", json::object(), "strategy.rating", balance},
      {"kovra_strategy_diagnostics",
       {{"initialBalance", 1}},
       "strategy.diagnostics",
       with(sel_null, {{"initial_balance", 1.0}})},
      {"kovra_strategy_cost_sensitivity", json::object(), "strategy.cost_sensitivity",
       with(sel_null, {{"spread_deltas", nullptr}})},
      {"kovra_strategy_cost_sensitivity",
       {{"spreadDeltas", {0.5, 1, 2}}},
       "strategy.cost_sensitivity",
       with(sel_null, {{"spread_deltas", {0.5, 1.0, 2.0}}})},
      {"kovra_strategy_drawdown_behavior", json::object(), "strategy.drawdown_behavior", balance},
      {"kovra_strategy_monthly_autocorrelation", json::object(), "strategy.monthly_autocorrelation",
       with(sel_null, {{"max_lag", 3}})},
      {"kovra_strategy_monthly_full", json::object(), "strategy.monthly_full", balance},
      {"kovra_strategy_profile", json::object(), "strategy.profile", balance},
      {"kovra_strategy_compounding", json::object(), "strategy.compounding",
       with(balance, {{"risk_pct", 2.0}})},
      {"kovra_strategy_rolling_win_rate", json::object(), "strategy.rolling_win_rate",
       with(sel_null, {{"window", 50}})},
      {"kovra_strategy_rolling_win_rate",
       {{"window", 0}},
       "strategy.rolling_win_rate",
       with(sel_null, {{"window", 0}})},
      {"kovra_strategy_frequency_trend",
       {{"initialBalance", 5}},
       "strategy.frequency_trend",
       sel_null},
      {"kovra_quantstats_validate", json::object(), "quantstats.validate", balance},
  });
  // Unlike the symbol list's limit, the window takes no negative number: 0 passes above, -1 fails
  // here. 4294967296 is 2 to the power of 32, one too many for 32 bits. A single number is not
  // wrapped into a list, and one text element makes the list fail.
  expect_refused({
      {"kovra_strategy_rolling_win_rate", {{"window", -1}}},
      {"kovra_strategy_rolling_win_rate", {{"window", 2.5}}},
      {"kovra_strategy_monthly_autocorrelation", {{"maxLag", 4294967296}}},
      {"kovra_strategy_cost_sensitivity", {{"spreadDeltas", {1, "2"}}}},
      {"kovra_strategy_cost_sensitivity", {{"spreadDeltas", 1}}},
  });
}

}  // namespace
}  // namespace kovra
