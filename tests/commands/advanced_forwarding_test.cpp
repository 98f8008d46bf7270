// What the engine receives from the advanced-risk and per-EA (magic number) commands, and the
// calls the shell refuses before the engine sees them.
#include <gtest/gtest.h>

#include "forwarding_cases.hpp"

namespace kovra {
namespace {

using nlohmann::json;

using Case = testing::ForwardCase;
using testing::with;

// Each row gives a command, the arguments as the page sends them, the engine method and the exact
// parameters expected there. The fixture's expect_sent() takes whole tables of such rows. Calls
// that must be refused have no engine side, so they go through run() and are judged by their
// outcome and the request counter.
class AdvancedForwarding : public testing::ForwardingFixture {};

// The selection with nothing chosen. Rows lay their own account_id, filter or project_id over it
// with with(); as it is const, each row starts from the same base.
const json kSel = testing::kNullSelection;

TEST_F(AdvancedForwarding, RiskAndExcursionRowsSendTheSelectionAndTheirDefaults) {
  // An absent and a null initialBalance both become 10000.0, and the integer 2500 becomes 2500.0.
  // Empty values are kept apart from absent ones: accountId "" stays "", an empty filter stays an
  // object, empty holidays stay an array, and metric "" does not turn into win_rate. An unknown
  // argument such as extra is dropped. Filters and custom sessions pass through with their content
  // unchanged.
  const std::vector<Case> cases = {
      {"kovra_advanced_risk_metrics", json::object(), "advanced.risk_metrics",
       with(kSel, {{"initial_balance", 10000.0}})},
      {"kovra_advanced_risk_metrics",
       {{"accountId", ""}, {"filter", json::object()}, {"initialBalance", nullptr}},
       "advanced.risk_metrics",
       with(kSel, {{"account_id", ""}, {"filter", json::object()}, {"initial_balance", 10000.0}})},
      {"kovra_advanced_risk_metrics",
       {{"projectId", "p"}, {"initialBalance", 2500}, {"extra", 1}},
       "advanced.risk_metrics",
       with(kSel, {{"initial_balance", 2500.0}, {"project_id", "p"}})},
      {"kovra_advanced_sessions_plus", json::object(), "advanced.sessions_plus",
       with(kSel, {{"custom_sessions", nullptr}, {"holidays", nullptr}, {"metric", "win_rate"}})},
      {"kovra_advanced_sessions_plus",
       {{"metric", "net_profit"},
        {"customSessions", {{{"name", "a"}, {"start", "00:00"}, {"end", "08:00"}}}},
        {"holidays", json::array()}},
       "advanced.sessions_plus",
       with(kSel, {{"custom_sessions", {{{"end", "08:00"}, {"name", "a"}, {"start", "00:00"}}}},
                   {"holidays", json::array()},
                   {"metric", "net_profit"}})},
      {"kovra_advanced_sessions_plus",
       {{"metric", ""}, {"holidays", {"2024-12-25"}}},
       "advanced.sessions_plus",
       with(kSel, {{"custom_sessions", nullptr}, {"holidays", {"2024-12-25"}}, {"metric", ""}})},
      {"kovra_mfe_mae", json::object(), "advanced.mfe_mae", kSel},
      {"kovra_mfe_mae",
       {{"accountId", "a"}, {"filter", {{"symbols", {"EURUSD"}}}}},
       "advanced.mfe_mae",
       with(kSel, {{"account_id", "a"}, {"filter", {{"symbols", {"EURUSD"}}}}})},
  };
  expect_sent(cases);
}

TEST_F(AdvancedForwarding, MagicRowsSendTheirParametersWithTheirDefaults) {
  // Magic numbers may be negative or zero, so neither can serve as a mark for "not given". The
  // comparison needs its list, though an empty one is passed on, while the correlation sends null
  // when it has none. The alias commands take only an account, not the whole selection, so their
  // rows do not start from kSel. An absent or null text there becomes "", and only an absent
  // colour is shown to become #94a3b8.
  const std::vector<Case> cases = {
      {"kovra_magic_groups", json::object(), "advanced.magic_groups", kSel},
      {"kovra_magic_groups",
       {{"accountId", "a"}},
       "advanced.magic_groups",
       with(kSel, {{"account_id", "a"}})},
      {"kovra_magic_detail",
       {{"magic", 7}},
       "advanced.magic_detail",
       with(kSel, {{"initial_balance", 10000.0}, {"magic", 7}})},
      {"kovra_magic_detail",
       {{"magic", -3}, {"initialBalance", 500}},
       "advanced.magic_detail",
       with(kSel, {{"initial_balance", 500.0}, {"magic", -3}})},
      {"kovra_magic_symbol_matrix",
       {{"projectId", "p"}},
       "advanced.magic_symbol_matrix",
       with(kSel, {{"project_id", "p"}})},
      {"kovra_magic_session_matrix",
       {{"filter", json::object()}},
       "advanced.magic_session_matrix",
       with(kSel, {{"filter", json::object()}})},
      {"kovra_magic_compare",
       {{"magics", {1, 2}}},
       "advanced.magic_compare",
       with(kSel, {{"initial_balance", 10000.0}, {"magics", {1, 2}}})},
      {"kovra_magic_compare",
       {{"magics", json::array()}, {"initialBalance", nullptr}},
       "advanced.magic_compare",
       with(kSel, {{"initial_balance", 10000.0}, {"magics", json::array()}})},
      {"kovra_magic_correlation", json::object(), "advanced.magic_correlation",
       with(kSel, {{"magics", nullptr}})},
      {"kovra_magic_correlation",
       {{"magics", {5, -9}}},
       "advanced.magic_correlation",
       with(kSel, {{"magics", {5, -9}}})},
      {"kovra_magic_aliases_list",
       {{"accountId", "a"}},
       "magic_aliases.list",
       {{"account_id", "a"}}},
      {"kovra_magic_aliases_upsert",
       {{"accountId", "a"}, {"magic", 11}},
       "magic_aliases.upsert",
       {{"account_id", "a"}, {"alias", ""}, {"color", "#94a3b8"}, {"magic", 11}, {"notes", ""}}},
      {"kovra_magic_aliases_upsert",
       {{"accountId", "a"}, {"magic", 11}, {"notes", nullptr}, {"alias", ""}, {"color", "#fff"}},
       "magic_aliases.upsert",
       {{"account_id", "a"}, {"alias", ""}, {"color", "#fff"}, {"magic", 11}, {"notes", ""}}},
      {"kovra_magic_aliases_upsert",
       {{"accountId", ""}, {"magic", -1}, {"alias", "趋势 EA"}, {"notes", "n"}},
       "magic_aliases.upsert",
       {{"account_id", ""},
        {"alias", "趋势 EA"},
        {"color", "#94a3b8"},
        {"magic", -1},
        {"notes", "n"}}},
      {"kovra_magic_aliases_delete",
       {{"accountId", "a"}, {"magic", 0}},
       "magic_aliases.delete",
       {{"account_id", "a"}, {"magic", 0}}},
  };
  expect_sent(cases);
}

TEST_F(AdvancedForwarding, UnreadableArgumentsNeverReachTheEngine) {
  // Read once before the loop, so that a single comparison at the end covers all the rows.
  const auto before = manager->next_id.load();
  // Nothing is converted to fit: "12" and 12.5 are not magic numbers, and "10000" is not a
  // balance. Lists are checked item by item, so one null holiday or a 2.5 among the magics refuses
  // the whole call. A null is also refused where the argument is required, as for the alias list's
  // accountId or the comparison's magics, although a null initialBalance is accepted elsewhere.
  const std::vector<std::pair<const char*, json>> bad = {
      {"kovra_advanced_risk_metrics", {{"initialBalance", "10000"}}},
      {"kovra_mfe_mae", {{"accountId", 3}}},
      {"kovra_advanced_sessions_plus", {{"holidays", {"2024-12-25", nullptr}}}},
      {"kovra_advanced_sessions_plus", {{"holidays", "2024-12-25"}}},
      {"kovra_advanced_sessions_plus", {{"metric", 1}}},
      {"kovra_magic_detail", json::object()},
      {"kovra_magic_detail", {{"magic", 12.5}}},
      {"kovra_magic_detail", {{"magic", "12"}}},
      {"kovra_magic_compare", json::object()},
      {"kovra_magic_compare", {{"magics", nullptr}}},
      {"kovra_magic_compare", {{"magics", {1, 2.5}}}},
      {"kovra_magic_correlation", {{"magics", 4}}},
      {"kovra_magic_aliases_list", json::object()},
      {"kovra_magic_aliases_list", {{"accountId", nullptr}}},
      {"kovra_magic_aliases_upsert", {{"accountId", "a"}}},
      {"kovra_magic_aliases_upsert", {{"accountId", "a"}, {"magic", 1}, {"color", 5}}},
      {"kovra_magic_aliases_delete", {{"magic", 1}}},
  };
  // The check in the loop does not stop the test, so one run shows each row that is wrongly
  // accepted; the printed command and arguments tell which row it was.
  for (const auto& [command, args] : bad) {
    EXPECT_EQ(run(command, args).kind, CommandOutcome::Kind::ArgumentFailure)
        << command << args.dump();
  }
  // The failure kind alone would not show when the call was refused; the unchanged counter shows
  // that no request was numbered for the engine first.
  EXPECT_EQ(manager->next_id.load(), before);
}

}  // namespace
}  // namespace kovra
