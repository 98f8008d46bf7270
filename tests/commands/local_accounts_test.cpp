// The account list read straight from meta.sqlite, on tables of many shapes.
#include "commands/local_accounts.hpp"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include "command_fixture.hpp"
#include "store/store.hpp"

namespace kovra {
namespace {

using nlohmann::json;

// Each test shapes meta.sqlite with raw SQL, or lets the engine's store create it, and then reads
// it back through the command's own reader. No engine process is started, so the results depend on
// the file alone.
class LocalAccounts : public testing::CommandFixture {
 protected:
  std::filesystem::path db() { return workspace() / "meta.sqlite"; }
  // Opens its own connection and closes it before returning, so no handle of the test is open
  // while the reader runs. sqlite3_open creates a missing file, which is how the first call in a
  // test brings the database into being.
  void exec(const std::string& sql) {
    sqlite3* h = nullptr;
    ASSERT_EQ(sqlite3_open(db().c_str(), &h), SQLITE_OK);
    char* err = nullptr;
    // A failed statement is reported with EXPECT and not ASSERT, because ASSERT would return here
    // and skip freeing the message and closing the handle.
    EXPECT_EQ(sqlite3_exec(h, sql.c_str(), nullptr, nullptr, &err), SQLITE_OK) << (err ? err : "");
    sqlite3_free(err);
    sqlite3_close(h);
  }
  // The table exactly as the engine creates it.
  bool engine_store_schema() { return engine::store::Store::open(workspace()).has_value(); }
  // A failed read is reported and then answered with a null json. Null equals no array, so the
  // caller's comparison fails too, instead of an empty result being dereferenced.
  json list(bool archived = false, bool library = false) {
    auto r = commands::read_local_accounts(db(), archived, library);
    EXPECT_TRUE(r) << (r ? "" : r.error().text);
    return r ? *r : json();
  }
};

// The steps build on each other: first no table at all, then a database with only a foreign table,
// then an accounts table without an id column. The last holds a row, yet the answer stays empty
// and is not an error.
TEST_F(LocalAccounts, EmptyWithoutDatabaseTableOrId) {
  EXPECT_EQ(list(), json::array());
  exec("CREATE TABLE other (x)");
  EXPECT_EQ(list(), json::array());
  exec("CREATE TABLE accounts (name TEXT)");
  exec("INSERT INTO accounts VALUES ('a')");
  EXPECT_EQ(list(), json::array());
}

TEST_F(LocalAccounts, MissingColumnsTakeTheirDefaults) {
  exec("CREATE TABLE accounts (id TEXT, tags TEXT, analysis_basis_json TEXT)");
  exec("ALTER TABLE accounts ADD COLUMN archived INTEGER");
  // Each value tests one way a JSON column can be unusable. For tags, 'a,b' is not JSON and
  // '[1,2]' holds no text. For the basis, '[1]' and 'null' parse but are not objects. Only row 'c'
  // has usable values in both.
  exec(
      "INSERT INTO accounts VALUES ('b', 'a,b', '[1]', NULL), ('A', '[1,2]', 'null', NULL), "
      "('c', '[\"x\"]', '{\"k\":1}', NULL)");
  const json rows = list();
  ASSERT_EQ(rows.size(), 3u);
  // Without created_at and name the rows come by the default name, so in table order.
  const json& r = rows[0];
  // The table has four columns, but a row always carries all 17 keys. The checks that follow read
  // only keys that no row sets, so they would hold for any of the three.
  EXPECT_EQ(r.size(), 17u);
  EXPECT_EQ(r["name"], "未命名账户");
  EXPECT_EQ(r["currency"], "USD");
  EXPECT_EQ(r["leverage"], 100);
  EXPECT_EQ(r["timezone"], "UTC");
  EXPECT_EQ(r["archived"], false);
  EXPECT_EQ(r["record_kind"], "unknown");
  EXPECT_TRUE(r["source_type"].is_null());
  for (const auto& row : rows) {
    if (row["id"] == "c") {
      EXPECT_EQ(row["tags"], json({"x"}));
      EXPECT_EQ(row["analysis_basis"], (json{{"k", 1}}));
    } else {
      EXPECT_EQ(row["tags"], json::array());
      EXPECT_EQ(row["analysis_basis"], json::object());
    }
  }
  EXPECT_EQ(list(true), json::array());  // NULL counts as active
}

// The archived flag chooses one side and does not widen the list: true gives only 'gone'. The
// library flag does widen it, adding the ea_library row to the others. Rows come newest first by
// created_at, so 'lib' leads once it is let in, and a NULL source_type does not hide 'new'.
TEST_F(LocalAccounts, FiltersAndOrderOnTheEnginesTable) {
  ASSERT_TRUE(engine_store_schema());
  exec(
      "INSERT INTO accounts (id, name, archived, created_at, source_type) VALUES "
      "('old', 'Old', 0, '2024-01-01T00:00:00Z', 'mt4_html'), "
      "('new', 'New', 0, '2025-01-01T00:00:00Z', NULL), "
      "('gone', 'Gone', 1, '2025-02-01T00:00:00Z', 'mt5_html'), "
      "('lib', 'Lib', 0, '2025-03-01T00:00:00Z', 'ea_library')");
  auto ids = [](const json& rows) {
    std::vector<std::string> out;
    for (const auto& r : rows) out.push_back(r["id"]);
    return out;
  };
  EXPECT_EQ(ids(list()), (std::vector<std::string>{"new", "old"}));
  EXPECT_EQ(ids(list(false, true)), (std::vector<std::string>{"lib", "new", "old"}));
  EXPECT_EQ(ids(list(true)), (std::vector<std::string>{"gone"}));
  // SQLite keeps 1.5 as a real even in an integer column, so the reader meets a leverage that is
  // not whole. The whole list then fails, although 'new' is still readable.
  exec("UPDATE accounts SET leverage = 1.5 WHERE id = 'old'");
  auto failed = commands::read_local_accounts(db(), false, false);
  ASSERT_FALSE(failed);
  EXPECT_EQ(failed.error().kind, ErrorCode::StorageUnknown);
  // rfind with position 0 can match only at the start, so this checks the prefix and leaves the
  // detail after it open.
  EXPECT_EQ(failed.error().text.rfind("解析本地账户失败: ", 0), 0u);
}

// Uses the row reader directly, because a plain json sorts its keys and would hide the order. The
// final comparison converts to json for that same reason, so only values count there.
TEST_F(LocalAccounts, RowKeysComeInTheirFixedOrder) {
  ASSERT_TRUE(engine_store_schema());
  exec("INSERT INTO accounts (id, name, created_at) VALUES ('a', 'A', '2025-01-01T00:00:00Z')");
  auto rows = commands::read_local_account_rows(db(), false, false);
  ASSERT_TRUE(rows) << rows.error().text;
  ASSERT_EQ(rows->size(), 1u);
  std::vector<std::string> keys;
  for (const auto& item : (*rows)[0].items()) keys.push_back(item.key());
  const std::vector<std::string> order = {"id",
                                          "name",
                                          "broker",
                                          "account_no",
                                          "currency",
                                          "leverage",
                                          "source_type",
                                          "timezone",
                                          "tags",
                                          "base_currency",
                                          "archived",
                                          "created_at",
                                          "last_imported_at",
                                          "note",
                                          "analysis_basis",
                                          "imported_analysis_basis",
                                          "record_kind"};
  EXPECT_EQ(keys, order);
  EXPECT_EQ((*rows)[0].dump().rfind(R"({"id":"a","name":"A","broker":)", 0), 0u);
  EXPECT_EQ(json(*rows), list());  // the same values as the command answers
}

}  // namespace
}  // namespace kovra
