// The daily methods through the engine's table: refused settings, the account's own offset, the
// close reasons stored in comments, the calendar's timed events and holidays, and every method
// over real statements with figures that must agree with each other.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "analysis/analysis_rows.hpp"
#include "engine_fixture.hpp"

namespace kovra::engine::testing {
namespace {

// Sends the daily analyses through the method table and checks what they answer. One fixture
// stores three hand-made trades, so the tests can expect exact counts. The other imports real
// statement files and compares the figures of different methods with each other, because exact
// results are not written down there. The list of daily methods is read from the analysis rows
// once, before the tests run, and both halves loop over it.
constexpr std::int64_t kFeb5 = 1707091200;  // 2024-02-05T00:00:00Z, a Monday
constexpr std::int64_t kH = 3600, kM = 60, kD = 86400;
// The macro has to come from the build; the statement paths at the end of the file are relative to
// this folder.
const std::filesystem::path kFixtures = KOVRA_REAL_FIXTURES;

// Every daily analysis, as the analysis files declare their rows.
std::vector<std::string> daily_methods() {
  // Choosing by the prefix means a new "daily." row is tested by the loops below without an edit
  // here.
  std::vector<std::string> out;
  for (const auto& row : analysis::analysis_method_rows())
    if (row.name.starts_with("daily.")) out.push_back(row.name);
  return out;
}
// Filled during static initialization, before main. The tests assert that it is not empty, because
// a loop over no methods would pass without checking anything.
const std::vector<std::string> kMethods = daily_methods();

class DailyMethods : public EngineFixture {
 protected:
  // Stores the trades as one report and returns the id of the account that holds them. A failed
  // store is recorded as a test failure and gives an empty id, so the caller still runs on.
  std::string account_of(std::vector<importers::ImportedTrade> trades, const std::string& hash) {
    importers::ImportedReport r;
    r.source_type = "mt4_html";
    r.trades = std::move(trades);
    auto s = store(r, hash);
    EXPECT_TRUE(s.has_value()) << (s ? "" : s.error().message);
    return s.has_value() ? (*s)["account_id"].get<std::string>() : std::string();
  }
  // Builds the parameters with explicit nulls for project and filter. Keys in extra are written
  // last, so they add to these or replace them.
  static json sel(const std::string& account, json extra = json::object()) {
    json p = {{"account_id", account}, {"project_id", nullptr}, {"filter", nullptr}};
    for (const auto& [k, v] : extra.items()) p[k] = v;
    return p;
  }
  // Three trades whose times the other tests count on: 10:00 to 10:30 losing 50, 10:40 to 11:00
  // losing 30, and 23:30 to 01:00 the next day winning 20. Only the first and third carry a close
  // reason in their comment. Moving a time changes the overnight, event and holiday counts
  // expected below.
  std::string week() {
    auto t1 = trade("1", "EURUSD", "buy", kFeb5 + 10 * kH, kFeb5 + 10 * kH + 30 * kM, -50);
    t1.comment = "[sl]";
    auto t2 = trade("2", "EURUSD", "sell", kFeb5 + 10 * kH + 40 * kM, kFeb5 + 11 * kH, -30);
    auto t3 = trade("3", "GBPUSD", "buy", kFeb5 + 23 * kH + 30 * kM, kFeb5 + kD + kH, 20);
    t3.comment = "tp 1.27500";
    return account_of({t1, t2, t3}, "week");
  }
};

TEST_F(DailyMethods, SettingsOutOfBoundsAreRefused) {
  const std::string a = week();
  // Each entry changes one or two settings and leaves the rest out, so the refusal can be traced
  // to them. The string "60" covers a wrong type, the others a value that is not allowed.
  const std::vector<std::pair<const char*, json>> cases = {
      {"daily.summary", {{"period", ""}}},
      {"daily.summary", {{"period", "last_year"}}},
      {"daily.summary", {{"period", "custom"}, {"n_days", 0}}},
      {"daily.summary", {{"n_days", 3651}}},
      {"daily.top_worst_trades", {{"n", -5}}},
      {"daily.top_worst_trades", {{"n", 101}}},
      {"daily.monthly_target_eta", {{"target_amount", -1.0}}},
      {"daily.monthly_target_eta", {{"period", "this_week"}}},
      {"daily.holding_time_split", {{"scatter_limit", 20001}}},
      {"daily.lot_pnl_scatter", {{"scatter_limit", -1}}},
      {"daily.whipsaw_detect", {{"gap_threshold_minutes", -1.0}}},
      {"daily.whipsaw_detect", {{"gap_threshold_minutes", "60"}}},
      {"daily.streak_timeline", {{"recent_limit", 0}}},
      {"daily.replay_timeline", {{"trade_limit", 5001}}},
      {"daily.replay_timeline", {{"speed", 0}}},
      {"daily.replay_timeline", {{"initial_balance", 0.0}}},
      {"daily.margin_timeline", {{"leverage", 0.0}}},
      {"daily.margin_timeline", {{"contract_size", 0.0}}},
      {"daily.margin_timeline", {{"sample_limit", 1}}},
      {"daily.economic_event_impact", {{"window_minutes", 0}}},
      {"daily.economic_event_impact", {{"window_minutes", 1441}}},
  };
  for (const auto& [method, extra] : cases) {
    auto r = call(method, sel(a, extra));
    // Must be an ASSERT: the next line reads error(), which only a failed result has.
    ASSERT_FALSE(r.has_value()) << method << " " << extra.dump();
    EXPECT_EQ(r.error().code, "RPC.INVALID_PARAMS") << method << " " << extra.dump();
  }
  // The defaults and the nulls the commands send are accepted.
  ASSERT_FALSE(kMethods.empty());
  // A null has to count as "not given" in every daily method, including n_days and period
  // together.
  for (const std::string& m : kMethods) ok(m, sel(a, {{"n_days", nullptr}, {"period", nullptr}}));
}

TEST_F(DailyMethods, CloseReasonsComeFromTheStoredComments) {
  const std::string a = week();
  std::map<std::string, std::int64_t> count;
  const json r = ok("daily.exit_reason_breakdown", sel(a));
  // A category missing from the answer reads as 0 from the map, so the checks below fail with a
  // clear number instead of throwing.
  for (const auto& c : r["categories"]) count[c["key"]] = c["count"];
  EXPECT_EQ(count["SL"], 1);
  EXPECT_EQ(count["TP"], 1);
  EXPECT_EQ(count["Manual"], 1);  // close price 1.1, no level near it
  // Two of the three trades name their reason, "[sl]" and "tp 1.27500"; trade 2 has no comment and
  // lands in Manual.
  EXPECT_EQ(r["n_from_close_reason"], 2);
  EXPECT_EQ(ok("daily.exit_reason_breakdown", sel(a)).dump(), r.dump());  // warm: same answer
}

TEST_F(DailyMethods, DaysFollowTheAccountsOffset) {
  const std::string a = week();  // trade 3 opens 23:30 and closes 01:00 UTC
  EXPECT_EQ(ok("daily.overnight_weekend", sel(a))["overnight"]["count"], 1);
  // Two hours west, trade 3 runs from 21:30 to 23:00 on the same Monday, so the overnight count
  // drops from 1 to 0 although the stored times stay as they are.
  ok("accounts.update", {{"id", a}, {"patch", {{"timezone", "UTC-2"}}}});
  const json west = ok("daily.overnight_weekend", sel(a));
  EXPECT_EQ(west["overnight"]["count"], 0);
  // The offset was given as "UTC-2" and comes back in the full form.
  EXPECT_EQ(west["timezone"], "UTC-02:00");
  // Trade 1 opened at 10:00 UTC, which is 08:00 at this offset.
  EXPECT_EQ(ok("daily.replay_timeline", sel(a))["trades"][0]["open_time"],
            "2024-02-05T08:00:00-02:00");
}

TEST_F(DailyMethods, CalendarEventsFrameWindowsAndHolidays) {
  const std::string a = week();
  const json none = ok("daily.economic_event_impact", sel(a));
  EXPECT_FALSE(none["available"].get<bool>());
  // A date without a time gives no moment to put a window around, so the analysis stays
  // unavailable after this event.
  ok("calendar.add_event", {{"date", "2024-02-06"}, {"event", "CPI"}, {"impact", "high"}});
  EXPECT_FALSE(ok("daily.economic_event_impact", sel(a))["available"].get<bool>());
  ok("calendar.add_event",
     {{"date", "2024-02-05 10:30"}, {"event", "ECB rate decision"}, {"impact", "high"}});
  ok("calendar.add_event", {{"date", "2024-02-05"}, {"event", "Bank holiday"}, {"impact", "low"}});
  // Thirty minutes either side of 10:30 is 10:00 to 11:00. Trade 1 opens exactly on the edge and
  // counts; trade 3 opens at 23:30 and becomes the baseline.
  const json events = ok("daily.economic_event_impact", sel(a, {{"window_minutes", 30}}));
  ASSERT_TRUE(events["available"].get<bool>()) << events.dump();
  EXPECT_EQ(events["n_events"], 2);  // the holiday is no economic event
  // CPI is one of the two events, but without a time it collects no trades.
  EXPECT_EQ(events["n_events_with_trades"], 1);
  EXPECT_EQ(events["windows"][0]["event_name"], "ECB rate decision");
  EXPECT_EQ(events["by_importance"]["high"]["trades"], 2);  // 10:00 and 10:40
  EXPECT_EQ(events["no_event_baseline"]["trades"], 1);
  const json holidays = ok("daily.holiday_performance", sel(a));
  // All three trades belong to the holiday on the 5th, even trade 3, which closes on the 6th.
  EXPECT_EQ(holidays["summary"]["trades"], 3);
  EXPECT_EQ(holidays["holidays_detail"][0]["name"], "Bank holiday");
  EXPECT_EQ(holidays["holidays_detail"][0]["source"], "calendar");
  // An hour of 25 must fail the call rather than be stored as a plain date.
  auto bad = call("calendar.add_event", {{"date", "2024-02-05 25:00"}, {"event", "x"}});
  EXPECT_FALSE(bad.has_value());
}

// The parameter is a statement path below kFixtures, and each one gets its own workspace.
class DailyOnRealStatements : public EngineFixture,
                              public ::testing::WithParamInterface<const char*> {};

TEST_P(DailyOnRealStatements, EveryMethodAnswersWithFiguresThatAgree) {
  auto imported = call("imports.run", {{"file_path", (kFixtures / GetParam()).string()}});
  ASSERT_TRUE(imported.has_value()) << imported.error().message;
  const json p = {
      {"account_id", (*imported)["account_id"]}, {"project_id", nullptr}, {"filter", nullptr}};
  // The import's own count is the reference for the sums below. It must be above zero, or they
  // would agree trivially.
  const std::int64_t n = (*imported)["trade_count"];
  ASSERT_GT(n, 0);
  ASSERT_FALSE(kMethods.empty());
  for (const std::string& m : kMethods) {
    const json r = ok(m, p);
    EXPECT_TRUE(r.contains("available")) << m;
  }
  const json split = ok("daily.overnight_weekend", p);
  // Each trade belongs to exactly one of the three groups, so a trade counted twice or left out
  // shows up as a sum different from n.
  EXPECT_EQ(split["intraday"]["count"].get<std::int64_t>() +
                split["overnight"]["count"].get<std::int64_t>() +
                split["weekend"]["count"].get<std::int64_t>(),
            n);
  std::int64_t exits = 0;
  const json exit_reasons = ok("daily.exit_reason_breakdown", p);
  for (const auto& c : exit_reasons["categories"]) exits += c["count"].get<std::int64_t>();
  EXPECT_EQ(exits, n);
  const json replay = ok("daily.replay_timeline", p);
  const json& last = replay["trades"].back();
  double net = 0.0;
  // The page must hold every trade of the statement, otherwise net misses rows and the balance
  // check below fails.
  const json listed = ok("trades.list", {{"account_id", p["account_id"]}, {"page_size", 5000}});
  for (const auto& t : listed["rows"]) net += t["profit_net"].get<double>();
  // No initial_balance is sent, so the replay starts from its default of 10000. The tolerance
  // grows with the result: a net of 2000 allows about 0.002.
  EXPECT_NEAR(last["balance_after"].get<double>(), 10000.0 + net, 1e-6 * (1 + std::fabs(net)));
  EXPECT_EQ(ok("daily.streak_timeline", p)["total_trades"], n);
  const json top = ok("daily.top_worst_trades", p);
  // At most n, not equal to it, which leaves room for trades that are neither winners nor losers.
  EXPECT_LE(top["n_winners_total"].get<std::int64_t>() + top["n_losers_total"].get<std::int64_t>(),
            n);
  EXPECT_LE(top["top_winners"].size(), 10u);
  const json margin = ok("daily.margin_timeline", p);
  // Margin may be unavailable for a statement; where it is available, the default sample limit
  // caps the timeline at 500 points.
  if (margin["available"].get<bool>()) EXPECT_LE(margin["timeline"].size(), 500u);
}

// Four import formats run through the same checks; a new statement needs only its path here.
INSTANTIATE_TEST_SUITE_P(
    Statements, DailyOnRealStatements,
    ::testing::Values("mt4_html/startrader-gbk-magic-comment-rows.htm",
                      "mt5_strategy_tester_html/metaquotes-demo-1001-trades-hedge.html",
                      "mt5_xlsx/hfm-demo-stopout-deposit.xlsx",
                      "csv/mql5-signal-891349-history-semicolon.csv"));

}  // namespace
}  // namespace kovra::engine::testing
