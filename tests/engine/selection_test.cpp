// Tests of which trades an analysis sees: an account, or a project's accounts, narrowed by a
// filter.
#include "store/selection.hpp"

#include <gtest/gtest.h>

#include "engine_fixture.hpp"

namespace kovra::engine {
namespace {

using testing::json;

// Stores two small accounts and counts which of their trades come back for a given account,
// project, filter, sort and page. SetUp runs before each test and keeps the two account ids in
// members; the tests pass these to the engine's methods by name. Most checks compare a total with
// a number worked out from the five stored trades, so a change to those trades changes the
// expected counts across the tests. Later tests also cover refused input, list limits and accounts
// in different currencies.
constexpr std::int64_t kDay = 86400;
constexpr std::int64_t kJan1 = 1704067200;  // 2024-01-01T00:00:00Z

class SelectionTest : public testing::EngineFixture {
 protected:
  // The trades of account A differ in what the filters look at. Trades 1 to 4 fall on 1, 2, 3 and
  // 10 January with net results 10, -5, 30 and -20. Trades 1 and 3 are buys with magic 11 and a
  // stop loss; 2 and 4 are sells without one. Account B adds a single EURUSD buy on 1 January. The
  // base SetUp runs first, because store needs the engine it prepares.
  void SetUp() override {
    EngineFixture::SetUp();
    importers::ImportedReport a;
    a.source_type = "mt4_html";
    auto t1 = trade("1", "EURUSD", "buy", kJan1, kJan1 + 3600, 10);
    t1.magic = 11;
    t1.sl = 1.09;
    auto t2 = trade("2", "eurusd.", "sell", kJan1 + kDay, kJan1 + kDay + 60, -5);
    t2.magic = 12;
    auto t3 = trade("3", "XAUUSD", "buy", kJan1 + 2 * kDay, kJan1 + 2 * kDay + 60, 30);
    t3.magic = 11;
    t3.sl = 2000;
    auto t4 = trade("4", "GBPUSD", "sell", kJan1 + 9 * kDay, kJan1 + 9 * kDay + 60, -20);
    a.trades = {t1, t2, t3, t4};
    auto sa = store(a, "file-a");
    ASSERT_TRUE(sa.has_value());
    account_a_ = (*sa)["account_id"];
    importers::ImportedReport b;
    b.source_type = "mt5_html";
    b.trades = {trade("9", "EURUSD", "buy", kJan1, kJan1 + 7200, 1)};
    auto sb = store(b, "file-b");
    ASSERT_TRUE(sb.has_value());
    account_b_ = (*sb)["account_id"];
  }
  // Reads the count of the whole selection, which does not depend on how many rows fit on the
  // page.
  std::int64_t total(json params) { return ok("trades.list", params)["total"]; }
  std::string account_a_, account_b_;
};

TEST_F(SelectionTest, FiltersNarrowTheTrades) {
  struct Case {
    json filter;
    std::int64_t expected;
  };
  // Symbols match without regard to case but otherwise in full: "eurusd" finds trade 1, while
  // "eurusd." of trade 2 is another symbol. That is why EURUSD gives 1, and why EURUSD with magic
  // 12 gives 0, as different keys must all hold for the same trade. Values within one list are
  // alternatives, so eurusd and XAUUSD give trades 1 and 3. A null filter and an empty one leave
  // all 4.
  const std::vector<Case> cases = {
      {nullptr, 4},
      {json::object(), 4},
      {{{"symbols", {"EURUSD"}}}, 1},
      {{{"symbols", {"eurusd", "XAUUSD"}}}, 2},
      {{{"magics", {11}}}, 2},
      {{{"sides", {"sell"}}}, 2},
      {{{"only_with_sl", true}}, 2},
      {{{"date_from", "2024-01-02"}}, 3},
      {{{"date_to", "2024-01-02"}}, 2},  // the end date is inclusive
      {{{"date_from", "2024-01-02"}, {"date_to", "2024-01-03"}}, 2},
      {{{"symbols", {"EURUSD"}}, {"magics", {12}}}, 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(total({{"account_id", account_a_}, {"filter", c.filter}}), c.expected)
        << c.filter.dump();
  }
}

// The replay's two columns are the closing times and net profits of the list sorted by closing
// time ascending, cut at the limit, with the selection's whole count.
TEST_F(SelectionTest, ReplayColumnsFollowTheListByClosingTime) {
  struct Case {
    json selection;
    std::optional<std::int64_t> limit;
  };
  // An empty selection covers both accounts, so their trades have to be merged by closing time.
  // The NONE symbol matches nothing and must give two empty columns, not an error.
  const std::vector<Case> cases = {
      {{{"account_id", account_a_}}, std::nullopt},
      {{{"account_id", account_a_}}, 2},
      {{{"account_id", account_a_}, {"filter", {{"sides", {"sell"}}}}}, std::nullopt},
      {json::object(), std::nullopt},
      {json::object(), 1},
      {{{"account_id", account_a_}, {"filter", {{"symbols", {"NONE"}}}}}, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.selection.dump() + (c.limit ? " limit " + std::to_string(*c.limit) : ""));
    json list_params = c.selection;
    list_params["sort"] = {{"column", "close_time_utc"}, {"direction", "asc"}};
    // Large enough to get the whole list on one page, so the rows can be compared with the replay
    // one by one.
    list_params["page_size"] = 50000;
    const json list = ok("trades.list", list_params);
    json replay_params = c.selection;
    if (c.limit) replay_params["limit"] = *c.limit;
    const json replay = ok("trades.replay", replay_params);
    // A limit above the number of rows does not pad the columns. With limit 2 on account A's 4
    // trades n is 2, while total stays 4.
    const std::size_t n =
        c.limit ? std::min<std::size_t>(*c.limit, list["rows"].size()) : list["rows"].size();
    ASSERT_EQ(replay["close_time_utc"].size(), n);
    ASSERT_EQ(replay["profit_net"].size(), n);
    EXPECT_EQ(replay["total"], list["total"]);
    for (std::size_t i = 0; i < n; ++i) {
      EXPECT_EQ(replay["close_time_utc"][i], list["rows"][i]["close_time_utc"]) << i;
      EXPECT_EQ(replay["profit_net"][i], list["rows"][i]["profit_net"]) << i;
    }
  }
  // Limits just outside the range are refused, not moved to the nearest allowed value.
  for (const std::int64_t limit : {0, 50001})
    EXPECT_FALSE(call("trades.replay", {{"limit", limit}}).has_value()) << limit;
}

TEST_F(SelectionTest, OutliersAreExcludedWhenAsked) {
  auto page = ok("trades.list", {{"account_id", account_a_},
                                 {"sort", {{"column", "profit_net"}, {"direction", "desc"}}}});
  // Sorted by net profit from the top, the first row is trade 3 with 30, the one marked as an
  // outlier below.
  const auto best = page["rows"][0];
  EXPECT_EQ(best["profit_net"], 30.0);
  ok("trades.update_tag",
     {{"trade_id", best["id"]}, {"is_outlier", true}, {"tag", "news"}, {"note_md", nullptr}});
  // Marking a trade does not remove it: the filter leaves 3 of the 4, and trades.get still finds
  // the marked one.
  EXPECT_EQ(total({{"account_id", account_a_}, {"filter", {{"exclude_outliers", true}}}}), 3);
  auto stored = ok("trades.get", {{"trade_id", best["id"]}});
  EXPECT_EQ(stored["tag"], "news");
  EXPECT_EQ(stored["is_outlier"], true);
  // Null leaves a field alone.
  ok("trades.update_tag",
     {{"trade_id", best["id"]}, {"tag", nullptr}, {"note_md", "why"}, {"is_outlier", nullptr}});
  stored = ok("trades.get", {{"trade_id", best["id"]}});
  EXPECT_EQ(stored["tag"], "news");
  EXPECT_EQ(stored["note_md"], "why");
  EXPECT_EQ(stored["is_outlier"], true);
}

TEST_F(SelectionTest, WithoutAnAccountEveryActiveAccountCounts) {
  EXPECT_EQ(total(json::object()), 5);
  // Archiving takes account B's one trade out of the default selection, so 5 becomes 4.
  ok("accounts.archive", {{"id", account_b_}});
  EXPECT_EQ(total(json::object()), 4);
}

TEST_F(SelectionTest, ProjectsCombineAccountsWithTheirOwnFilter) {
  auto project = ok("projects.create", {{"name", " Euro "},
                                        {"account_ids", {account_a_, account_b_}},
                                        {"date_from", "2024-01-01"},
                                        {"date_to", nullptr},
                                        {"filter", {{"symbols", {"EURUSD"}}}},
                                        {"notes_md", ""}});
  // The spaces around the name sent above are trimmed before it is stored.
  EXPECT_EQ(project["name"], "Euro");
  EXPECT_EQ(project["base_currency"], "USD");
  const std::string id = project["id"];
  // The project's own symbol filter applies without being sent again: trade 1 of account A and the
  // one trade of account B.
  EXPECT_EQ(total({{"project_id", id}}), 2);
  // The page's filter overrides the project's keys it names.
  EXPECT_EQ(total({{"project_id", id}, {"filter", {{"symbols", {"XAUUSD", "EURUSD"}}}}}), 3);

  // The new filter replaces the old one as a whole. Had the EURUSD key stayed, the count would be
  // 2; with buys alone it is trades 1 and 3 of A and the one of B.
  project["filter"] = {{"sides", {"buy"}}};
  auto updated = ok("projects.update", {{"id", id}, {"patch", project}});
  EXPECT_EQ(updated["id"], id);
  EXPECT_EQ(total({{"project_id", id}}), 3);
  EXPECT_EQ(ok("projects.list").size(), 1u);
  ok("projects.delete", {{"id", id}});
  EXPECT_TRUE(ok("projects.list").empty());
  // Deleting a project leaves the trades of its accounts in place; only its id stops working as a
  // selection.
  EXPECT_EQ(count("trades"), 5);
  EXPECT_EQ(call("trades.list", {{"project_id", id}}).error().code, "NOT_FOUND");
}

TEST_F(SelectionTest, BadSelectionsAndSortsAreRefused) {
  // Each entry breaks a single rule: a wrong type, an unknown side, column or direction, a date in
  // another format, or a page value out of range. The comment column is refused too, so not every
  // field of a trade can be sorted by.
  const std::vector<json> bad = {
      {{"account_id", 5}},
      {{"filter", "EURUSD"}},
      {{"filter", {{"symbols", "EURUSD"}}}},
      {{"filter", {{"sides", {"long"}}}}},
      {{"filter", {{"magics", {"11"}}}}},
      {{"filter", {{"date_from", "01/02/2024"}}}},
      {{"sort", {{"column", "profit_net; DROP TABLE trades"}}}},
      {{"sort", {{"column", "comment"}}}},
      {{"sort", {{"direction", "up"}}}},
      {{"page", 0}},
      {{"page_size", 100000}},
  };
  for (const auto& p : bad) {
    auto r = call("trades.list", p);
    ASSERT_FALSE(r.has_value()) << p.dump();
    EXPECT_EQ(r.error().code, "RPC.INVALID_PARAMS") << p.dump();
  }
  // All trades are still there, so the SQL text given as a column name was not run.
  EXPECT_EQ(count("trades"), 5);
}

// Every list a filter takes is bounded; within the bound a long list, repeats included, still
// selects exactly the trades it names.
TEST_F(SelectionTest, FilterListsAreBounded) {
  const std::size_t cap = store::kMaxFilterItems;
  std::vector<std::string> names;
  // Leaves room for the two names added next: 9998 made-up symbols and 2 spellings of EURUSD make
  // exactly 10000, the largest list allowed. Writing i + 2 < cap avoids a subtraction on an
  // unsigned value.
  for (std::size_t i = 0; i + 2 < cap; ++i) names.push_back("SYM" + std::to_string(i));
  names.push_back("EURUSD");
  names.push_back("eurusd");
  // Both spellings name trade 1, which must be counted once.
  EXPECT_EQ(total({{"account_id", account_a_}, {"filter", {{"symbols", names}}}}), 1);
  // Round brackets give cap copies of 12; braces would make a list of two numbers.
  std::vector<std::int64_t> magics(cap, 12);
  EXPECT_EQ(total({{"account_id", account_a_}, {"filter", {{"magics", magics}}}}), 1);

  // One more item takes both lists from 10000 to 10001, just over the bound.
  names.push_back("XAUUSD");
  magics.push_back(11);
  const std::vector<std::pair<json, std::string>> over = {
      {{{"symbols", names}}, "filter.symbols must hold at most 10000 items"},
      {{{"symbols", std::vector<std::string>(200000, "EURUSD")}},
       "filter.symbols must hold at most 10000 items"},
      {{{"magics", magics}}, "filter.magics must hold at most 10000 items"},
      {{{"sides", std::vector<std::string>(cap + 1, "buy")}},
       "filter.sides must hold at most 10000 items"},
  };
  for (const auto& [filter, message] : over) {
    auto r = call("trades.list", {{"account_id", account_a_}, {"filter", filter}});
    ASSERT_FALSE(r.has_value()) << message;
    EXPECT_EQ(r.error().code, "RPC.INVALID_PARAMS");
    EXPECT_EQ(r.error().message, message);
  }
  // The same account 1001 times: repeats count towards the limit, so the list is refused although
  // it names one account.
  const std::vector<std::string> ids(store::kMaxProjectAccounts + 1, account_a_);
  auto project = call("projects.create", {{"name", "P"}, {"account_ids", ids}});
  ASSERT_FALSE(project.has_value());
  EXPECT_EQ(project.error().message, "account_ids must hold at most 1000 items");
}

TEST_F(SelectionTest, TicketsSortByTheirNumber) {
  importers::ImportedReport r;
  r.source_type = "mt4_html";
  // All four share their times, symbol and profit, so the ticket alone can decide the order.
  r.trades = {trade("9", "EURUSD", "buy", kJan1, kJan1 + 60, 1),
              trade("10", "EURUSD", "buy", kJan1, kJan1 + 60, 1),
              trade("100", "EURUSD", "buy", kJan1, kJan1 + 60, 1),
              trade("A7", "EURUSD", "buy", kJan1, kJan1 + 60, 1)};
  auto s = store(r, "tickets");
  ASSERT_TRUE(s.has_value());
  auto order = [&](const char* dir) {
    std::vector<std::string> t;
    const json page = ok("trades.list", {{"account_id", (*s)["account_id"]},
                                         {"sort", {{"column", "ticket"}, {"direction", dir}}}});
    for (const auto& row : page["rows"]) t.push_back(row["ticket"]);
    return t;
  };
  // Sorted as text, 10 and 100 would come before 9. A7 is not a number and comes before the
  // numbers, and last when the order is reversed.
  EXPECT_EQ(order("asc"), (std::vector<std::string>{"A7", "9", "10", "100"}));
  EXPECT_EQ(order("desc"), (std::vector<std::string>{"100", "10", "9", "A7"}));
}

TEST_F(SelectionTest, PagesFollowTheSortOrder) {
  auto p1 = ok("trades.list", {{"account_id", account_a_},
                               {"page", 1},
                               {"page_size", 3},
                               {"sort", {{"column", "close_time_utc"}, {"direction", "asc"}}}});
  // Asks with the same sort as page 1, since pages fit together only when they cut the same order.
  auto p2 = ok("trades.list", {{"account_id", account_a_},
                               {"page", 2},
                               {"page_size", 3},
                               {"sort", {{"column", "close_time_utc"}, {"direction", "asc"}}}});
  // 4 trades at 3 to a page leave 1 for the second, the latest to close, while total still says 4.
  ASSERT_EQ(p1["rows"].size(), 3u);
  ASSERT_EQ(p2["rows"].size(), 1u);
  EXPECT_EQ(p1["rows"][0]["ticket"], "1");
  EXPECT_EQ(p1["rows"][0]["open_time_utc"], "2024-01-01T00:00:00Z");
  EXPECT_EQ(p1["rows"][0]["close_time_utc"], "2024-01-01T01:00:00Z");
  EXPECT_EQ(p2["rows"][0]["ticket"], "4");
  EXPECT_EQ(p2["total"], 4);
}

}  // namespace
}  // namespace kovra::engine

namespace kovra::engine {
namespace {

// Amounts of different currencies are never added: an analysis over accounts of two currencies
// is refused with the currencies named; listing their trades still works.
TEST_F(SelectionTest, AnalysesRefuseAccountsOfDifferentCurrencies) {
  // The code is sent in lower case and comes back as JPY in the error below.
  ok("accounts.update", {{"id", account_b_}, {"patch", {{"currency", "jpy"}}}});
  auto project =
      ok("projects.create",
         {{"name", "Mixed"}, {"account_ids", {account_a_, account_b_}}, {"base_currency", "USD"}});
  const std::string id = project["id"];
  struct Case {
    const char* what;
    json params;
  };
  // Giving the project a base currency does not lift the refusal, and an empty selection is
  // checked in the same way.
  const std::vector<Case> refused = {{"the project", {{"project_id", id}}},
                                     {"the whole workspace", json::object()}};
  for (const auto& c : refused) {
    auto r = call("metrics.basic", c.params);
    ASSERT_FALSE(r.has_value()) << c.what;
    EXPECT_EQ(r.error().code, "ANALYSIS.MIXED_CURRENCIES") << c.what;
    EXPECT_EQ(r.error().data["currencies"], json({"JPY", "USD"})) << c.what;
    EXPECT_NE(r.error().message.find("JPY、USD"), std::string::npos) << r.error().message;
  }
  // Listing adds no amounts together, so all 5 trades are still returned.
  EXPECT_EQ(total({{"project_id", id}}), 5);
  // Account B alone has a single currency, so its analysis answers even though that currency is
  // not USD.
  EXPECT_TRUE(call("metrics.basic", {{"account_id", account_b_}}).has_value());
  // One currency again: the project's analyses answer.
  ok("accounts.update", {{"id", account_b_}, {"patch", {{"currency", "USD"}}}});
  EXPECT_TRUE(call("metrics.basic", {{"project_id", id}}).has_value());
}

}  // namespace
}  // namespace kovra::engine
