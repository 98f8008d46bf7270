// The engine's rule-based review over hand-made accounts whose patterns are built in, and over a
// real export.
#include <gtest/gtest.h>

#include <set>

#include "engine_fixture.hpp"

namespace kovra::engine {
namespace {

using testing::json;

// Calls the ai methods by name and checks the JSON they return. One test stores 24 trades with
// known flaws, another asks about an account without trades, and the last imports a real export.
// The account id returned by the store, create or import step is passed to the later calls, so
// that step has to come first.
class Review : public testing::EngineFixture {};

// Reduces a list to the ids in it, so the checks hold whatever the order of the entries.
std::set<std::string> ids_of(const json& list) {
  std::set<std::string> out;
  for (const auto& e : list) out.insert(e["id"].get<std::string>());
  return out;
}

TEST_F(Review, NamesTheLosingSymbolAndTheLongHeldLosers) {
  importers::ImportedReport r;
  r.source_type = "mt4_html";
  const std::int64_t start = 1705276800;
  for (int i = 0; i < 24; ++i) {
    // Odd i gives the gold trades, so each symbol gets 12 of the 24.
    const bool gold = i % 2 == 1;
    const auto open = start + i * 86400 + 8 * 3600;
    // EURUSD wins in 30 minutes; XAUUSD loses over 5 hours, without stops.
    r.trades.push_back(trade(std::to_string(i + 1), gold ? "XAUUSD" : "EURUSD", "buy", open,
                             open + (gold ? 18000 : 1800), gold ? -60.0 : 40.0));
  }
  const std::string id = (*store(r, "review"))["account_id"];
  const json p = ok("ai.patterns", {{"account_id", id}});
  ASSERT_EQ(p["available"], true);
  const auto patterns = ids_of(p["patterns"]);
  EXPECT_TRUE(patterns.count("worst_symbol")) << p.dump();
  EXPECT_TRUE(patterns.count("best_symbol"));
  EXPECT_TRUE(patterns.count("holding_losers"));
  for (const auto& e : p["patterns"])
    if (e["id"] == "worst_symbol") EXPECT_EQ(e["evidence"]["symbol"], "XAUUSD");

  const json a = ok("ai.advice", {{"account_id", id}});
  const auto advice = ids_of(a["advice"]);
  for (const char* want : {"negative_edge", "use_stops", "review_symbol", "cut_losers"})
    EXPECT_TRUE(advice.count(want)) << want << " " << a.dump();

  const json s = ok("ai.summary", {{"account_id", id}, {"initial_balance", 10000.0}});
  EXPECT_EQ(s["figures"]["trade_count"], 24);
  // 12 wins of 40 and 12 losses of 60 leave 480 - 720 = -240, which is -2.4 % of the 10000 passed
  // in.
  EXPECT_DOUBLE_EQ(s["figures"]["return_pct"].get<double>(), -2.4);
  EXPECT_FALSE(s["weaknesses"].empty());

  const json full = ok("ai.full_review", {{"account_id", id}});
  EXPECT_EQ(full["available"], true);
  // Compares the whole reply, so the full review has to carry the same advice as the separate
  // call.
  EXPECT_EQ(full["advice"], a);
}

TEST_F(Review, AnEmptySelectionIsUnavailable) {
  // Nothing is imported into this account, so the methods have no trades to review.
  const std::string empty = ok("accounts.create", {{"name", "Empty"}})["id"];
  for (const char* method : {"ai.summary", "ai.patterns", "ai.advice", "ai.full_review"}) {
    const json r = ok(method, {{"account_id", empty}});
    EXPECT_EQ(r["available"], false) << method;
    EXPECT_EQ(r["unavailable_reason"], "trade_data_required") << method;
  }
}

TEST_F(Review, RealExportGivesAReview) {
  const std::string file = KOVRA_REAL_FIXTURES "/mt4_html/rawtrading-gbk-small-pending.html";
  const std::string id = ok("imports.run", {{"file_path", file}})["account_id"];
  const json full = ok("ai.full_review", {{"account_id", id}});
  ASSERT_EQ(full["available"], true);
  EXPECT_TRUE(full["summary"]["headline"].is_string());
  EXPECT_FALSE(full["advice"]["advice"].empty());  // at least the advice to keep the rules
  // Checked against metrics.basic, so the test does not depend on how many trades the export
  // holds.
  EXPECT_EQ(full["summary"]["figures"]["trade_count"],
            ok("metrics.basic", {{"account_id", id}})["trade_count"]);
}

}  // namespace
}  // namespace kovra::engine
