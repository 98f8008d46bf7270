// Tests of the workspace database: opened once, migrated, then lent out one connection per running
// request.
#include "store/store.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <thread>

#include "engine_fixture.hpp"
#include "store/schema.hpp"

namespace kovra::engine {
namespace {

using testing::EngineFixture;
using testing::json;

// Exercises the workspace database from two sides: directly, through connections lent by store_,
// and through the engine's methods for accounts, imports, trades and projects. The fixture
// supplies an opened store in dir_, and its helpers build trades, store reports and count table
// rows. Most tests make a change or provoke a refusal, then read the tables or a list again, since
// an error code alone does not show that nothing was written. Imports are recognised by the hash
// passed to store, so a test that wants a new batch must use a new one.
constexpr std::int64_t kDay = 86400;
constexpr std::int64_t k2024 = 1704067200;  // 2024-01-01T00:00:00Z

TEST_F(EngineFixture, SchemaIsMigratedOnceAndAccountsHaveTheReadColumns) {
  // The number is written out on purpose of comparison: a schema change that raises the version
  // fails here until this line and the column list below are brought up to date.
  EXPECT_EQ(store::schema_version(), 12);
  // Reopening an up-to-date workspace changes nothing.
  auto again = store::Store::open(dir_);
  ASSERT_TRUE(again.has_value());
  auto conn = store_->connect();
  auto version = conn->db().prepare("PRAGMA user_version");
  ASSERT_TRUE(version->step().value());
  // The version is read from the database after the second open, so it also shows that reopening
  // left it where the code expects it.
  EXPECT_EQ(version->int64(0), store::schema_version());
  // The trade list's first page by profit is read off an index, not a sort of the account.
  auto profit_index = conn->db().prepare(
      "SELECT sql FROM sqlite_master WHERE type = 'index' AND name = 'trades_by_account_profit'");
  ASSERT_TRUE(profit_index->step().value());
  // SQLite keeps the text of the statement that made the index, so this compares spelling and
  // spacing as well as the columns and their order.
  EXPECT_EQ(profit_index->text(0),
            "CREATE INDEX trades_by_account_profit ON trades(account_id, profit_net)");

  const std::vector<std::pair<std::string, std::string>> expected = {
      {"id", "TEXT"},
      {"name", "TEXT"},
      {"broker", "TEXT"},
      {"account_no", "TEXT"},
      {"currency", "TEXT"},
      {"leverage", "INTEGER"},
      {"source_type", "TEXT"},
      {"timezone", "TEXT"},
      {"tags", "TEXT"},
      {"base_currency", "TEXT"},
      {"archived", "INTEGER"},
      {"created_at", "TEXT"},
      {"last_imported_at", "TEXT"},
      {"note", "TEXT"},
      {"analysis_basis_json", "TEXT"},
      {"imported_analysis_basis_json", "TEXT"},
      {"record_kind", "TEXT"}};
  // Each row describes one column; field 1 is its name and field 2 its declared type.
  auto info = conn->db().prepare("PRAGMA table_info(\"accounts\")");
  std::vector<std::pair<std::string, std::string>> got;
  while (info->step().value()) got.emplace_back(info->text(1), info->text(2));
  EXPECT_EQ(got, expected);
}

// A large write made under a DeferredCheckpoint stays in the write-ahead log at its commit (the
// database file does not grow), and the store's own thread then copies it into the file.
TEST_F(EngineFixture, DeferredCheckpointLeavesTheLogToTheStoresThread) {
  const auto file = dir_ / store::Store::kFileName;
  // Measured before the write, so that later growth can be told from what the workspace already
  // held.
  const auto before = std::filesystem::file_size(file);
  {
    auto conn = store_->connect();
    // Declared after the connection and before the transaction. Locals are destroyed in reverse,
    // so the transaction ends first, then the deferral, and the connection they both use goes
    // last.
    store::DeferredCheckpoint deferred(conn->db());
    auto tx = store::Transaction::begin(conn->db());
    // The recursion yields the numbers 1 to 48, and each inserts a blob of 524,288 bytes: 48
    // half-MiB rows make the 24 MiB.
    ASSERT_TRUE(tx.has_value());
    // 24 MiB: more than the 1000 pages after which a commit would copy the log itself.
    ASSERT_TRUE(conn->db()
                    .exec("CREATE TABLE filler (b BLOB); WITH RECURSIVE n(i) AS (SELECT 1 UNION "
                          "ALL SELECT i + 1 FROM n WHERE i < 48) INSERT INTO filler SELECT "
                          "randomblob(524288) FROM n")
                    .has_value());
    ASSERT_TRUE(tx->commit().has_value());
  }
  // Growth of up to 1 MiB is tolerated. Copying the 24 MiB at commit would go far past it.
  EXPECT_LT(std::filesystem::file_size(file), before + (1u << 20));
  store_->checkpoint_soon();
  // The copy runs on another thread, so the size is polled: at most 600 waits of 50 ms, about 30
  // seconds, and the loop ends as soon as the file has grown. The check after it decides, so
  // running out of time is a failure.
  for (int i = 0; i < 600 && std::filesystem::file_size(file) < before + (24u << 20); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_GE(std::filesystem::file_size(file), before + (24u << 20));
}

TEST_F(EngineFixture, NewerSchemaIsRefused) {
  {
    // The inner scope gives the connection back before the store that lent it is destroyed below.
    auto conn = store_->connect();
    ASSERT_TRUE(conn->db().exec("PRAGMA user_version = 99").has_value());
  }
  // The fixture's store is dropped first, so the open that follows meets the changed version as a
  // fresh start would.
  store_.reset();
  auto reopened = store::Store::open(dir_);
  ASSERT_FALSE(reopened.has_value());
  EXPECT_EQ(reopened.error().code, "STORAGE.SCHEMA_TOO_NEW");
}

TEST_F(EngineFixture, StoredAccountValuesHaveTheStorageClassesTheListReads) {
  auto created =
      ok("accounts.create", {{"name", "  Main  "}, {"broker", "IC"}, {"currency", "EUR"}});
  EXPECT_EQ(created["name"], "Main");
  // Gives the analysis basis a value, so that its column holds text when its storage class is read
  // below.
  ok("accounts.update",
     {{"id", created["id"]}, {"patch", {{"analysis_basis", {{"initialBalance", 5000}}}}}});
  auto conn = store_->connect();
  // typeof reports how SQLite stored the value, which can differ from the column's declared type.
  auto stmt = conn->db().prepare(
      "SELECT typeof(leverage), typeof(archived), typeof(created_at), typeof(tags), "
      "typeof(analysis_basis_json), typeof(base_currency) FROM accounts");
  ASSERT_TRUE(stmt->step().value());
  // No leverage was given at creation, yet an integer is stored and not null.
  EXPECT_EQ(stmt->text(0), "integer");
  EXPECT_EQ(stmt->text(1), "integer");
  EXPECT_EQ(stmt->text(2), "text");
  EXPECT_EQ(stmt->text(3), "text");
  EXPECT_EQ(stmt->text(4), "text");
  // Setting currency to EUR does not fill base_currency, which stays null.
  EXPECT_EQ(stmt->text(5), "null");
}

TEST_F(EngineFixture, AccountPatchesAndErrors) {
  auto a = ok("accounts.create", {{"name", "A"}});
  const std::string id = a["id"];
  auto renamed = ok("accounts.update", {{"id", id}, {"patch", {{"name", "B"}}}});
  EXPECT_EQ(renamed["name"], "B");
  // A patch of one field answers with the whole account: 17 fields, as many as the table has
  // columns.
  EXPECT_EQ(renamed.size(), 17u);
  auto basis = ok("accounts.update", {{"id", id}, {"patch", {{"analysis_basis", {{"x", 1}}}}}});
  // The extra parentheses are needed because the preprocessor would take the comma inside the
  // braces as separating macro arguments.
  EXPECT_EQ(basis["analysis_basis"], (json{{"x", 1}}));
  // A null in the patch clears the basis, and a cleared basis reads back as an empty object, not
  // as null.
  auto cleared = ok("accounts.update", {{"id", id}, {"patch", {{"analysis_basis", nullptr}}}});
  EXPECT_EQ(cleared["analysis_basis"], json::object());

  struct Case {
    json params;
    std::string code;
  };
  // The third case pairs an acceptable name with a broker of the wrong type. The whole patch must
  // be refused, which the check of the name after the loop confirms: it is still B. An unknown id
  // is NOT_FOUND, while a missing one is a parameter error.
  const std::vector<Case> bad = {
      {{{"id", id}, {"patch", {{"id", "x"}}}}, "RPC.INVALID_PARAMS"},
      {{{"id", id}, {"patch", {{"name", "  "}}}}, "RPC.INVALID_PARAMS"},
      {{{"id", id}, {"patch", {{"name", "x; DROP TABLE accounts"}, {"broker", 3}}}},
       "RPC.INVALID_PARAMS"},
      {{{"id", "missing"}, {"patch", {{"name", "x"}}}}, "NOT_FOUND"},
      {{{"patch", {{"name", "x"}}}}, "RPC.INVALID_PARAMS"},
  };
  for (const auto& c : bad) {
    auto r = call("accounts.update", c.params);
    ASSERT_FALSE(r.has_value()) << c.params.dump();
    EXPECT_EQ(r.error().code, c.code) << c.params.dump();
  }
  // A refused patch changed nothing.
  EXPECT_EQ(ok("accounts.list")[0]["name"], "B");

  // Archiving hides the account from the plain list but keeps it: asking for archived accounts
  // still finds it.
  ok("accounts.archive", {{"id", id}});
  EXPECT_TRUE(ok("accounts.list").empty());
  EXPECT_EQ(ok("accounts.list", {{"archived", true}}).size(), 1u);
}

TEST_F(EngineFixture, FailedImportLeavesNothingBehind) {
  importers::ImportedReport r;
  r.source_type = "mt4_html";
  // A valid trade goes ahead of the refused one, so there is earlier work in the same import that
  // has to be undone.
  r.trades.push_back(trade("1", "EURUSD", "buy", k2024, k2024 + 60, 10));
  r.trades.push_back(trade("2", "EURUSD", "long", k2024, k2024 + 60, 10));  // refused by the table
  r.cash_flows.push_back({k2024, "", 1000.0, "deposit", ""});
  auto result = store(r, "hash-a");
  ASSERT_FALSE(result.has_value());
  // The account and the batch row count too: a failed import must not leave an empty account
  // behind.
  for (const char* t : {"accounts", "imports", "trades", "cash_flows", "report_summaries"}) {
    EXPECT_EQ(count(t), 0) << t;
  }
}

TEST_F(EngineFixture, BatchIsStoredInCloseOrderWithTiesInReportOrder) {
  struct Case {
    const char* name;
    std::vector<std::pair<const char*, std::int64_t>> trades;  // ticket, close offset
    std::vector<std::string> stored;
  };
  // In the first case e closes at 0, b and d at 10, a and c at 50. A sort that did not keep equal
  // elements in order could swap b with d or a with c. The second case is in order from the start
  // and must come out unchanged.
  const std::vector<Case> cases = {
      {"unsorted",
       {{"a", 50}, {"b", 10}, {"c", 50}, {"d", 10}, {"e", 0}},
       {"e", "b", "d", "a", "c"}},
      {"already sorted", {{"p", 0}, {"q", 5}, {"r", 5}}, {"p", "q", "r"}},
  };
  for (const Case& c : cases) {
    importers::ImportedReport r;
    r.source_type = "mt4_html";
    // The 60 seconds added to the offset keep a close after its open even when the offset is 0.
    for (const auto& [ticket, close] : c.trades)
      r.trades.push_back(trade(ticket, "EURUSD", "buy", k2024, k2024 + 60 + close, 1));
    auto stored = store(r, std::string("hash-") + c.name);
    ASSERT_TRUE(stored.has_value()) << c.name;
    auto conn = store_->connect();
    // Ordering by row id shows the order in which the trades were inserted.
    auto stmt = conn->db().prepare("SELECT ticket FROM trades WHERE import_id = ?1 ORDER BY id");
    stmt->bind(1, (*stored)["import_id"].get<std::string>());
    std::vector<std::string> tickets;
    while (stmt->step().value()) tickets.push_back(stmt->text(0));
    EXPECT_EQ(tickets, c.stored) << c.name;
  }
}

TEST_F(EngineFixture, DuplicateFileAndUndoRemoveExactlyTheBatch) {
  importers::ImportedReport r;
  r.source_type = "mt4_html";
  r.summary.initial_deposit = 5000;
  r.trades.push_back(trade("1", "EURUSD", "buy", k2024, k2024 + 60, 10));
  // Both copies are stored. The repeat is reported as an internal duplicate, not dropped, which
  // the row counts further down rely on.
  r.trades.push_back(trade("1", "EURUSD", "buy", k2024, k2024 + 60, 10));  // same trade twice
  auto first = store(r, "hash-a");
  ASSERT_TRUE(first.has_value()) << first.error().message;
  const std::string account = (*first)["account_id"];
  // The report's initial deposit becomes the starting balance of the new account's analysis basis.
  EXPECT_EQ((*first)["analysis_basis"]["initialBalance"], 5000.0);
  EXPECT_EQ(
      (*first)["result_summary"]["duplicate_trade_report"]["internal"]["duplicate_trade_count"], 1);

  auto again = store(r, "hash-a");
  ASSERT_FALSE(again.has_value());
  EXPECT_EQ(again.error().code, "IMPORT.DUPLICATE_FILE");
  // The refusal names the account that already holds the file.
  EXPECT_EQ(again.error().data["account_id"], account);

  importers::ImportedReport second;
  second.source_type = "mt4_html";
  second.trades.push_back(trade("1", "EURUSD", "buy", k2024, k2024 + 60, 10));
  // Ticket 1 repeats a trade of the first batch, while ticket 7 is new, so one of the two
  // overlaps.
  second.trades.push_back(trade("7", "GBPUSD", "sell", k2024, k2024 + kDay, -4));
  auto next = store(second, "hash-b", account);
  ASSERT_TRUE(next.has_value());
  const auto& cross = (*next)["result_summary"]["duplicate_trade_report"]["cross_import"];
  // The count is of incoming trades that match, not of pairs: the first batch holds ticket 1
  // twice, yet the answer is 1.
  EXPECT_EQ(cross["duplicate_trade_count"], 1);
  EXPECT_EQ(cross["matching_import_ids"], json::array({(*first)["import_id"]}));
  // Two trades from each batch: the overlapping one is stored again and not merged.
  EXPECT_EQ(count("trades"), 4);
  auto listed = ok("imports.list", {{"account_id", account}});
  ASSERT_EQ(listed.size(), 2u);
  // The reports are written into the batch row after its trades: the stored ones are the answer's.
  for (const auto* answer : {&*first, &*next}) {
    const auto row = std::find_if(listed.begin(), listed.end(),
                                  [&](const json& b) { return b["id"] == (*answer)["import_id"]; });
    ASSERT_NE(row, listed.end());
    EXPECT_EQ((*row)["result_summary"], (*answer)["result_summary"]);
    EXPECT_EQ((*row)["quality"], (*answer)["quality"]);
  }

  ok("imports.undo", {{"import_id", (*first)["import_id"]}});
  // The second batch keeps its own copy of ticket 1, so undoing the first takes exactly its two
  // rows. The account stays, as the second batch still belongs to it.
  EXPECT_EQ(count("trades"), 2);
  EXPECT_EQ(count("accounts"), 1);
  auto left = ok("imports.list", {{"account_id", account}});
  ASSERT_EQ(left.size(), 1u);
  EXPECT_EQ(left[0]["id"], (*next)["import_id"]);
  EXPECT_EQ(call("imports.undo", {{"import_id", "nope"}}).error().code, "NOT_FOUND");
}

TEST_F(EngineFixture, StatementOfAnotherTradingAccountIsRefused) {
  int batch = 0;
  auto statement = [&](const std::string& number) {
    importers::ImportedReport r;
    r.source_type = "mt4_html";
    r.summary.account_number = number;
    // Advancing the counter gives each statement its own ticket and day, so no two of them hold
    // the same trade.
    ++batch;
    r.trades.push_back(trade(std::to_string(batch), "EURUSD", "buy", k2024 + batch * kDay,
                             k2024 + batch * kDay + 60, 10));
    return r;
  };
  auto into = [&](const std::string& number, const std::string& account) {
    // The statement is built in a line of its own because it advances batch, which the hash then
    // uses. Within one call the order in which arguments are evaluated is not fixed, and the hash
    // could get the old number.
    const importers::ImportedReport r = statement(number);
    return store(r, "hash-" + std::to_string(batch), account);
  };
  // The counter is already 1 after this statement, so the hashes made by into start at hash-2 and
  // do not meet hash-0.
  auto first = store(statement("1320698"), "hash-0");
  ASSERT_TRUE(first.has_value()) << first.error().message;
  const std::string numbered = (*first)["account_id"];
  const std::string manual = ok("accounts.create", {{"name", "Manual"}})["id"];

  struct Case {
    const char* number;
    const std::string* account;
    bool accepted;
  };
  // The first and last cases carry the same number and differ in the target: it clashes with an
  // account that has a number, but not with one created by hand.
  const Case cases[] = {
      {"57174315", &numbered, false},  // another account's statement
      {" 1320698 ", &numbered, true},  // the same number, blanks aside
      {"", &numbered, true},           // a report without a number (tester)
      {"57174315", &manual, true},     // an account made by hand has no number to compare
  };
  for (const Case& c : cases) {
    const auto before = count("trades");
    auto r = into(c.number, *c.account);
    if (c.accepted) {
      EXPECT_TRUE(r.has_value()) << c.number << ": " << r.error().message;
      EXPECT_EQ(count("trades"), before + 1) << c.number;
      continue;
    }
    ASSERT_FALSE(r.has_value()) << c.number;
    EXPECT_EQ(r.error().code, "IMPORT.ACCOUNT_MISMATCH");
    EXPECT_EQ(r.error().data["report_account_no"], c.number);
    EXPECT_EQ(count("trades"), before) << "nothing of the refused statement is stored";
  }
  // The first import and the three accepted cases. The refused statement leaves no batch row
  // either.
  EXPECT_EQ(count("imports"), 4);
}

// A hard delete removes the account with its trades, and an analysis of it is then refused, not
// read as an empty account; so is one of a project that is not there.
TEST_F(EngineFixture, HardDeleteRemovesTheAccountWithItsTrades) {
  importers::ImportedReport r;
  r.source_type = "mt4_html";
  r.trades.push_back(trade("1", "EURUSD", "buy", k2024, k2024 + 60, 10));
  auto stored = store(r, "hash-a");
  ASSERT_TRUE(stored.has_value());
  const std::string gone = (*stored)["account_id"];
  // The hard flag asks for removal, where archiving would keep the rows.
  ok("accounts.delete", {{"id", gone}, {"hard", true}});
  for (const char* t : {"accounts", "imports", "trades", "report_summaries"})
    EXPECT_EQ(count(t), 0) << t;
  for (const char* method : {"metrics.basic", "packs.core", "trades.list", "metrics.drawdown"}) {
    // Each of the four methods is asked once for the deleted account and once for an unknown
    // project, and all eight calls must answer NOT_FOUND.
    for (const json& params : {json{{"account_id", gone}}, json{{"project_id", "no-such"}}}) {
      auto answer = call(method, params);
      ASSERT_FALSE(answer.has_value()) << method << " " << params.dump();
      EXPECT_EQ(answer.error().code, "NOT_FOUND") << method;
    }
  }
}

}  // namespace
}  // namespace kovra::engine

namespace kovra::engine::testing {

// Texts and lists from outside are trimmed of Unicode blanks and bounded; dates must exist.
TEST_F(EngineFixture, OutsideTextsListsAndDatesAreBounded) {
  const json sample = ok("imports.create_sample_data");
  const std::string account = sample["account_id"];
  const json trade = ok("trades.list", {{"account_id", account}, {"page_size", 1}})["rows"][0];
  // Ideographic spaces lie outside ASCII, so a trim that knows just ASCII blanks would leave a
  // name that looks empty but is not.
  const std::string ideographic_blanks = "\u3000\u3000";
  const std::string huge(8u << 20, 't');
  // Each tag is short, so it is the length of the list that gets this refused.
  const std::vector<json> tags(101, "tag");
  json three_thousand = json::array();
  for (int i = 0; i < 3000; ++i) three_thousand.push_back(account);

  struct Case {
    const char* method;
    json params;
  };
  // Names of 513 characters are just too long, in contrast to the oversized texts of 8 MiB. The
  // dates are well formed but not in the calendar: 30 February, 29 February in 2023, which is no
  // leap year, and 31 April. The last case has two ids and is refused for naming the same account
  // twice.
  const std::vector<Case> refused = {
      {"accounts.create", {{"name", ideographic_blanks}}},
      {"accounts.create", {{"name", std::string(513, 'n')}}},
      {"accounts.create", {{"name", "A"}, {"broker", std::string(600, 'b')}}},
      {"accounts.update", {{"id", account}, {"patch", {{"name", ideographic_blanks}}}}},
      {"accounts.update", {{"id", account}, {"patch", {{"tags", {huge}}}}}},
      {"accounts.update", {{"id", account}, {"patch", {{"tags", tags}}}}},
      {"accounts.update", {{"id", account}, {"patch", {{"note", huge}}}}},
      {"trades.update_tag", {{"trade_id", trade["id"]}, {"tag", huge}}},
      {"trades.update_tag", {{"trade_id", trade["id"]}, {"note_md", huge}}},
      {"projects.create", {{"name", ideographic_blanks}}},
      {"projects.create", {{"name", std::string(513, 'p')}}},
      {"trades.list", {{"account_id", account}, {"filter", {{"date_from", "2024-02-30"}}}}},
      {"trades.list", {{"account_id", account}, {"filter", {{"date_to", "2023-02-29"}}}}},
      {"projects.create", {{"name", "P"}, {"date_from", "2024-04-31"}}},
      {"packs.portfolio", {{"account_ids", three_thousand}}},
      {"packs.portfolio", {{"account_ids", {account, account}}}},
  };
  for (const auto& c : refused) {
    // The parameters can run to 8 MiB, so the trace takes their first 120 characters.
    SCOPED_TRACE(std::string(c.method) + " " + c.params.dump().substr(0, 120));
    auto r = call(c.method, c.params);
    ASSERT_FALSE(r.has_value());
    EXPECT_EQ(r.error().code, "RPC.INVALID_PARAMS");
  }
  // Nothing refused was stored.
  const json stored = ok("accounts.list")[0];
  EXPECT_EQ(stored["name"], "示例账户");
  EXPECT_EQ(stored["tags"], json::array());
  // Neither the refused tag nor the refused note may have touched the trade; its tag is still
  // null.
  EXPECT_EQ(ok("trades.get", {{"trade_id", trade["id"]}})["tag"], nullptr);

  // The same texts within bounds, and a leap day, pass.
  EXPECT_EQ(ok("accounts.create", {{"name", "\u3000Main\u3000"}})["name"], "Main");
  // One tag of 256 characters is accepted, as is a trade tag of that length in the next call, so
  // the refusals above come from size and not from the fields themselves.
  ok("accounts.update", {{"id", account}, {"patch", {{"tags", {std::string(256, 't')}}}}});
  ok("trades.update_tag", {{"trade_id", trade["id"]}, {"tag", std::string(256, 't')}});
  ok("trades.list", {{"account_id", account}, {"filter", {{"date_from", "2024-02-29"}}}});
  ok("packs.portfolio", {{"account_ids", {account}}});
}

}  // namespace kovra::engine::testing
