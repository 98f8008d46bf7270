// What the engine receives from the insight record and insight analysis commands.
#include <gtest/gtest.h>

#include "forwarding_cases.hpp"

namespace kovra {
namespace {

using nlohmann::json;

using testing::with;

// Every call a test makes is one row of a table. A row for expect_sent gives the command, its
// arguments under their camelCase names, the engine method, and the parameters expected there
// under snake_case keys. A row for expect_refused stops after the arguments, because no engine
// call may follow. The record commands and the analysis commands have separate tests, since only
// the latter build their expected parameters on the null selection.
class InsightsForwarding : public testing::ForwardingFixture {
 protected:
  // The parameters of an analysis call that selects nothing. A row passes this to with() along
  // with the members of its own, so a row for account "a" writes only account_id and leaves the
  // rest of the selection to this value. It is const, so no row can change what a later one starts
  // from.
  const json sel_null = testing::kNullSelection;
};

// Absent and null optional arguments take the same default, while an empty or zero value counts as
// given. A missing color becomes "#64748b" but "" stays "", and a missing k becomes 3 but 0 stays
// 0. Text is not trimmed: " Trend " keeps its spaces.
TEST_F(InsightsForwarding, RecordCommandsFillTheirDefaults) {
  // The braces make an array of two objects: an inner list of key and value pairs becomes an
  // object, and the outer list, whose elements are not such pairs, stays an array.
  const json two_rules = {{{"id", "monthly_loss_limit"}, {"params", {{"pct", 8}}}},
                          {{"id", "pause_below_ma"}, {"params", {{"window", 20}}}}};
  // An optional argument with no default is still sent, as null, so the expected parameters name
  // every key and not only those the call gave. The order of keys within a row does not matter,
  // because json keeps object keys sorted. The accountId given to kovra_oos_list_marks is dropped,
  // as that command takes no parameters.
  expect_sent({
      {"kovra_public_profile_save_share",
       {{"title", "t"}, {"signature", "s"}},
       "public_profile.save_share",
       {{"account_id", nullptr},
        {"expires_at", nullptr},
        {"html_path", ""},
        {"project_id", nullptr},
        {"qr_payload", ""},
        {"show_trade_details", false},
        {"signature", "s"},
        {"title", "t"}}},
      {"kovra_public_profile_save_share",
       {{"title", ""},
        {"signature", "s"},
        {"qrPayload", "q"},
        {"showTradeDetails", true},
        {"accountId", "a"},
        {"htmlPath", nullptr},
        {"expiresAt", "2030-01-01"}},
       "public_profile.save_share",
       {{"account_id", "a"},
        {"expires_at", "2030-01-01"},
        {"html_path", ""},
        {"project_id", nullptr},
        {"qr_payload", "q"},
        {"show_trade_details", true},
        {"signature", "s"},
        {"title", ""}}},
      // The list commands send no parameters: the engine receives an empty object.
      {"kovra_public_profile_list_shares", json::object(), "public_profile.list_shares",
       json::object()},
      {"kovra_oos_list_marks", {{"accountId", "a"}}, "oos.list_marks", json::object()},
      {"kovra_sectors_list", json::object(), "sectors.list", json::object()},
      {"kovra_portfolio_master_list", json::object(), "portfolio_master.list", json::object()},
      {"kovra_equity_control_list_presets", json::object(), "equity_control.list_presets",
       json::object()},
      {"kovra_public_profile_delete_share",
       {{"id", "x"}},
       "public_profile.delete_share",
       {{"id", "x"}}},
      // A date that is no calendar date reaches the engine unchanged; a null note is empty.
      {"kovra_oos_upsert",
       {{"accountId", "a"}, {"oosStartDate", "2024-13-01"}, {"note", nullptr}},
       "oos.upsert",
       {{"account_id", "a"}, {"note", ""}, {"oos_start_date", "2024-13-01"}}},
      {"kovra_oos_delete", {{"accountId", "a"}}, "oos.delete", {{"account_id", "a"}}},
      {"kovra_sectors_upsert",
       {{"accountId", "a"}, {"sector", "Trend"}},
       "sectors.upsert",
       {{"account_id", "a"}, {"color", "#64748b"}, {"description", ""}, {"sector", "Trend"}}},
      {"kovra_sectors_upsert",
       {{"accountId", "a"}, {"sector", " Trend "}, {"color", ""}, {"description", "d"}},
       "sectors.upsert",
       {{"account_id", "a"}, {"color", ""}, {"description", "d"}, {"sector", " Trend "}}},
      {"kovra_sectors_delete", {{"accountId", "a"}}, "sectors.delete", {{"account_id", "a"}}},
      {"kovra_portfolio_master_save",
       {{"name", "n"}},
       "portfolio_master.save",
       {{"constraints", nullptr},
        {"k", 3},
        {"name", "n"},
        {"project_id", nullptr},
        {"result", nullptr}}},
      {"kovra_portfolio_master_save",
       {{"name", "n"},
        {"projectId", "p"},
        {"k", 0},
        {"constraints", {{"weight_method", "equal"}}},
        {"result", {1, 2}}},
       "portfolio_master.save",
       {{"constraints", {{"weight_method", "equal"}}},
        {"k", 0},
        {"name", "n"},
        {"project_id", "p"},
        {"result", {1, 2}}}},
      {"kovra_portfolio_master_get", {{"id", "x"}}, "portfolio_master.get", {{"id", "x"}}},
      {"kovra_portfolio_master_delete", {{"id", "x"}}, "portfolio_master.delete", {{"id", "x"}}},
      {"kovra_equity_control_save_preset",
       {{"name", ""}, {"rules", json::array()}},
       "equity_control.save_preset",
       {{"name", ""}, {"rules", json::array()}}},
      {"kovra_equity_control_save_preset",
       {{"name", "p"}, {"rules", two_rules}},
       "equity_control.save_preset",
       {{"name", "p"}, {"rules", two_rules}}},
      {"kovra_equity_control_delete_preset",
       {{"id", "x"}},
       "equity_control.delete_preset",
       {{"id", "x"}}},
  });
  // Required arguments may be empty but not missing or null: title "" passes above, while a call
  // without title fails here. The k rows mark the edges of an unsigned 32-bit integer: -1 is below
  // it, 1.5 is not whole, and 4294967296 is one more than the largest value, 4294967295. In the
  // last rules row the braces around "id" build an object, so it is refused for not being a list.
  expect_refused({
      {"kovra_public_profile_save_share", {{"title", "t"}}},
      {"kovra_public_profile_save_share", {{"signature", "s"}}},
      {"kovra_public_profile_save_share",
       {{"title", "t"}, {"signature", "s"}, {"showTradeDetails", "true"}}},
      {"kovra_public_profile_delete_share", json::object()},
      {"kovra_oos_upsert", {{"accountId", "a"}}},
      {"kovra_oos_delete", json::object()},
      {"kovra_sectors_upsert", {{"accountId", "a"}}},
      {"kovra_sectors_delete", {{"accountId", nullptr}}},
      {"kovra_portfolio_master_save", json::object()},
      {"kovra_portfolio_master_save", {{"name", "n"}, {"k", -1}}},
      {"kovra_portfolio_master_save", {{"name", "n"}, {"k", 1.5}}},
      {"kovra_portfolio_master_save", {{"name", "n"}, {"k", 4294967296}}},
      {"kovra_portfolio_master_get", json::object()},
      {"kovra_equity_control_save_preset", {{"name", "p"}}},
      {"kovra_equity_control_save_preset", {{"name", "p"}, {"rules", nullptr}}},
      {"kovra_equity_control_save_preset", {{"name", "p"}, {"rules", {{"id", "x"}}}}},
      {"kovra_equity_control_delete_preset", json::object()},
  });
}

// Each command is called with little or nothing and then with values that replace the defaults. A
// zero counts as given here too: oosPct 0 goes out as 0.0 and does not fall back to 0.3. Whole
// numbers are expected in float form, so initialBalance 2500 becomes 2500.0.
TEST_F(InsightsForwarding, AnalysisCommandsFillTheirDefaults) {
  // Two rules whose params differ in shape, one with two members and one with a single member.
  // Both are expected back exactly as written, so the shell must not rename or fill in anything
  // inside a rule.
  const json two = {{{"id", "pause_after_n_losses"}, {"params", {{"n", 3}, {"resume_after", 5}}}},
                    {{"id", "volatility_filter"}, {"params", {{"window", 10}}}}};
  // Null rules are forwarded as null by the simulate command, while the save_preset command above
  // refuses them, so the two cannot share one rule for reading that argument. The breakdown
  // command adds nothing to the selection, hence its expected parameters have no initial_balance.
  expect_sent({
      {"kovra_oos_consistency", json::object(), "oos.consistency",
       with(sel_null,
            {{"oos_start_date", nullptr}, {"oos_pct", 0.3}, {"initial_balance", 10000.0}})},
      {"kovra_oos_consistency",
       {{"oosStartDate", "2024-05-01"}, {"oosPct", 0}, {"accountId", "a"}},
       "oos.consistency",
       with(sel_null, {{"account_id", "a"},
                       {"oos_start_date", "2024-05-01"},
                       {"oos_pct", 0.0},
                       {"initial_balance", 10000.0}})},
      {"kovra_sectors_breakdown",
       {{"projectId", "p"}},
       "sectors.breakdown",
       with(sel_null, {{"project_id", "p"}})},
      {"kovra_public_profile_generate", json::object(), "public_profile.generate",
       with(sel_null, {{"initial_balance", 10000.0}, {"show_trade_details", false}})},
      {"kovra_public_profile_generate",
       {{"showTradeDetails", true}, {"initialBalance", 2500}},
       "public_profile.generate",
       with(sel_null, {{"initial_balance", 2500.0}, {"show_trade_details", true}})},
      {"kovra_equity_control_simulate",
       {{"rules", nullptr}},
       "equity_control.simulate",
       with(sel_null, {{"initial_balance", 10000.0}, {"rules", nullptr}})},
      {"kovra_equity_control_simulate",
       {{"rules", two}, {"accountId", "a"}},
       "equity_control.simulate",
       with(sel_null, {{"account_id", "a"}, {"initial_balance", 10000.0}, {"rules", two}})},
  });
  // Nothing is converted between types: the text "0.3" is not read as a number, nor 1 as a
  // boolean. The last row shows that selection members are checked as well, since accountId must
  // be text.
  expect_refused({
      {"kovra_oos_consistency", {{"oosPct", "0.3"}}},
      {"kovra_oos_consistency", {{"initialBalance", "1"}}},
      {"kovra_public_profile_generate", {{"showTradeDetails", 1}}},
      {"kovra_equity_control_simulate", {{"rules", {{"id", "x"}}}}},
      {"kovra_sectors_breakdown", {{"accountId", 5}}},
  });
}

}  // namespace
}  // namespace kovra
