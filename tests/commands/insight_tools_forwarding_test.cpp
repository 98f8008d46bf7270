// What the engine receives from the insight tool, calculator and glossary commands.
#include <gtest/gtest.h>

#include "command_fixture.hpp"

namespace kovra {
namespace {

using nlohmann::json;

// Sends the analysis, calculator and glossary commands through a started engine and compares each
// request with a table row holding the call, the engine method and the exact params. Most expected
// params are built by laying a row's differences over a shared set of defaults. Each test then
// runs a second list of calls with bad arguments, which must end in ArgumentFailure without using
// a request id.
struct Case {
  const char* command;
  json args;
  const char* method;
  json params;
};

class InsightToolsForwarding : public testing::CommandFixture {
 protected:
  // A failed start stops the test here, since gtest does not run the body after a fatal failure in
  // SetUp.
  void SetUp() override {
    CommandFixture::SetUp();
    ASSERT_TRUE(start());
  }
  // The base is taken by value, so the shared defaults stay unchanged between rows. A member of
  // extra replaces the whole value under its key, with no deep merge, and a null in extra is
  // stored as null rather than removing the key.
  static json with(json base, const json& extra) {
    for (const auto& [k, v] : extra.items()) base[k] = v;
    return base;
  }
  void expect_sent(const Case& c) {
    SCOPED_TRACE(std::string(c.command) + " " + c.args.dump());
    const json got = sent(c.command, c.args);
    EXPECT_EQ(got["method"], c.method);
    // The dumps are compared so that number form counts: 10000 and 10000.0 are equal as json
    // values but not as text.
    EXPECT_EQ(got["params"].dump(), c.params.dump());
  }
  void expect_argument_failure(const char* command, const json& args) {
    // Taken just before the call, because the accepted cases that ran earlier in the same test
    // have already moved the counter.
    const auto before = manager->next_id.load();
    EXPECT_EQ(run(command, args).kind, CommandOutcome::Kind::ArgumentFailure)
        << command << args.dump();
    EXPECT_EQ(manager->next_id.load(), before) << command << " reached the engine";
  }
  // The account, filter and project selection as it is sent when none is given: the keys stay
  // present with null values. Rows that give one of them override just that key.
  const json sel_null = {{"account_id", nullptr}, {"filter", nullptr}, {"project_id", nullptr}};
};

TEST_F(InsightToolsForwarding, AnalysesFillTheirDefaultsAndKeepGivenValues) {
  const json stress_defaults = {{"initial_balance", 10000.0},
                                {"scenarios", nullptr},
                                {"custom_params", nullptr},
                                {"seed", 42}};
  // A given zero or empty string is kept: cvFolds 0 is sent as 0, not 5, and an empty "by" is not
  // replaced with "symbol". customParams travels as the text it was given, not as parsed JSON. The
  // regime call passes initialBalance, which that command does not take, so it is dropped and only
  // the default window of 20 is added. Absent lists such as windows and scenarios are sent as
  // null, leaving no default list in the request.
  const std::vector<Case> cases = {
      {"kovra_ml_predictor_compute", json::object(), "ml_predictor.compute",
       with(sel_null, {{"cv_folds", 5}})},
      {"kovra_ml_predictor_compute",
       {{"cvFolds", 0}, {"accountId", "a1"}},
       "ml_predictor.compute",
       with(sel_null, {{"cv_folds", 0}, {"account_id", "a1"}})},
      {"kovra_stress_test_run", json::object(), "stress_test.run", with(sel_null, stress_defaults)},
      {"kovra_stress_test_run",
       {{"seed", -7},
        {"customParams", "{\"tail_loss_pct\": 0.1}"},
        {"scenarios", {"tail_loss", "baseline"}},
        {"initialBalance", 2500.5}},
       "stress_test.run",
       with(sel_null, {{"initial_balance", 2500.5},
                       {"scenarios", {"tail_loss", "baseline"}},
                       {"custom_params", "{\"tail_loss_pct\": 0.1}"},
                       {"seed", -7}})},
      {"kovra_regime_compute",
       {{"initialBalance", 5000}},
       "regime.compute",
       with(sel_null, {{"window", 20}})},
      {"kovra_lifecycle_compute", json::object(), "lifecycle.compute",
       with(sel_null, {{"initial_balance", 10000.0}, {"windows", nullptr}})},
      {"kovra_lifecycle_compute",
       {{"windows", {30, 90}}, {"projectId", "p"}},
       "lifecycle.compute",
       with(sel_null, {{"initial_balance", 10000.0}, {"windows", {30, 90}}, {"project_id", "p"}})},
      {"kovra_currency_exposure_compute",
       {{"filter", {{"sides", {"buy"}}}}},
       "currency_exposure.compute",
       with(sel_null, {{"filter", {{"sides", {"buy"}}}}})},
      {"kovra_attribution_compute", json::object(), "attribution.compute", sel_null},
      {"kovra_cohort_compute", json::object(), "cohort.compute",
       with(sel_null,
            {{"by", "symbol"}, {"metric", "cumulative_pnl"}, {"max_months_since_birth", 24}})},
      {"kovra_cohort_compute",
       {{"by", ""}, {"metric", "win_rate"}, {"maxMonthsSinceBirth", 0}},
       "cohort.compute",
       with(sel_null, {{"by", ""}, {"metric", "win_rate"}, {"max_months_since_birth", 0}})},
  };
  for (const auto& c : cases) expect_sent(c);
  // Each call has one bad value. Counts refuse negatives and fractions, while the seed refuses
  // only the fraction here, as -7 was accepted above. One wrong element spoils a whole list, and
  // "5000" is not read as a number. 4294967296 is 2^32, one past the largest unsigned 32-bit
  // value, so it must be refused rather than wrap to 0.
  for (const auto& [command, args] : std::vector<std::pair<const char*, json>>{
           {"kovra_ml_predictor_compute", {{"cvFolds", -1}}},
           {"kovra_ml_predictor_compute", {{"cvFolds", 2.5}}},
           {"kovra_regime_compute", {{"window", -3}}},
           {"kovra_stress_test_run", {{"seed", 1.5}}},
           {"kovra_stress_test_run", {{"scenarios", {"baseline", 3}}}},
           {"kovra_lifecycle_compute", {{"windows", {30, 9.5}}}},
           {"kovra_lifecycle_compute", {{"initialBalance", "5000"}}},
           {"kovra_cohort_compute", {{"maxMonthsSinceBirth", 4294967296}}},
       }) {
    expect_argument_failure(command, args);
  }
}

TEST_F(InsightToolsForwarding, CalculatorsAndGlossarySendTheirOwnArguments) {
  // The symbol is here only because the first row gives it; it has no default, as the call without
  // arguments further down is refused.
  const json position_defaults = with(sel_null, {{"symbol", "EURUSD"},
                                                 {"side", "buy"},
                                                 {"entry", 0.0},
                                                 {"stop_loss", 0.0},
                                                 {"account_balance", 10000.0},
                                                 {"risk_pct", 1.0},
                                                 {"daily_loss_limit_pct", 3.0},
                                                 {"contract_size", nullptr},
                                                 {"pip_value_usd", nullptr}});
  // Whole numbers given for float arguments must come out as floats: entry 0 becomes 0.0 and
  // pipValueUsd 10 becomes 10.0. The simple calculator sends no selection keys, and an empty
  // symbol satisfies its required argument. The glossary query keeps its leading blank, unlike a
  // file path, which is trimmed. An unknown argument to the list command is ignored and leaves
  // empty params.
  const std::vector<Case> cases = {
      {"kovra_calculator_position",
       {{"symbol", "EURUSD"}},
       "calculator.position",
       position_defaults},
      {"kovra_calculator_position",
       {{"symbol", "XAUUSD"},
        {"side", "sell"},
        {"entry", 0},
        {"stopLoss", 1990.5},
        {"riskPct", 0.5},
        {"pipValueUsd", 10},
        {"accountId", "a"}},
       "calculator.position",
       with(position_defaults, {{"symbol", "XAUUSD"},
                                {"side", "sell"},
                                {"entry", 0.0},
                                {"stop_loss", 1990.5},
                                {"risk_pct", 0.5},
                                {"pip_value_usd", 10.0},
                                {"account_id", "a"}})},
      {"kovra_calculator_simple",
       {{"symbol", ""}},
       "calculator.simple",
       {{"symbol", ""},
        {"entry", 0.0},
        {"stop_loss", 0.0},
        {"account_balance", 10000.0},
        {"risk_pct", 1.0},
        {"contract_size", nullptr}}},
      {"kovra_glossary_search", json::object(), "glossary.search", {{"query", ""}}},
      {"kovra_glossary_search", {{"query", " sharpe"}}, "glossary.search", {{"query", " sharpe"}}},
      {"kovra_glossary_get", {{"slug", "sqn"}}, "glossary.get", {{"slug", "sqn"}}},
      {"kovra_glossary_list", {{"ignored", 1}}, "glossary.list", json::object()},
  };
  for (const auto& c : cases) expect_sent(c);
  // A null symbol counts as missing, so it is refused although the empty one above was sent. Text
  // is not converted to a number, nor a number to text: "1.1" fails as an entry and 5 fails as a
  // query.
  for (const auto& [command, args] : std::vector<std::pair<const char*, json>>{
           {"kovra_calculator_position", json::object()},
           {"kovra_calculator_position", {{"symbol", "EURUSD"}, {"entry", "1.1"}}},
           {"kovra_calculator_simple", {{"symbol", nullptr}}},
           {"kovra_glossary_get", json::object()},
           {"kovra_glossary_search", {{"query", 5}}},
       }) {
    expect_argument_failure(command, args);
  }
}

}  // namespace
}  // namespace kovra
