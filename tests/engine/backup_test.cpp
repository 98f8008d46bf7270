// Workspace backups: archives that restore the whole workspace, refused archives and paths that
// leave the workspace untouched, and the rollback copy a restore keeps.
#include <gtest/gtest.h>

#include <fstream>
#include <set>

#include "common/folder_files.hpp"
#include "engine_fixture.hpp"
#include "store/backups.hpp"
#include "store/schema.hpp"

namespace kovra::engine::testing {
namespace {

namespace fs = std::filesystem;
constexpr std::int64_t kStart = 1704067200;  // 2024-01-01T00:00:00Z

// Works on one workspace folder, dir_. The store in store_ and the pointer in ctx_.store must
// refer to the same open store, which restart() has to keep true.
class Backups : public EngineFixture {
 protected:
  // One account with `n` trades.
  std::string seed(int n, const std::string& hash) {
    // Trades open an hour apart and last ten minutes; every third one, from the first, loses 3 and
    // the others win 5. The hash also shows up as the account name, which is how later tests
    // recognise the account. A failed import is reported and yields an empty id.
    importers::ImportedReport r;
    r.source_type = "mt4_html";
    for (int i = 0; i < n; ++i) {
      r.trades.push_back(trade(std::to_string(i + 1), "EURUSD", i % 2 ? "sell" : "buy",
                               kStart + i * 3600, kStart + i * 3600 + 600, i % 3 ? 5.0 : -3.0));
    }
    auto stored = store(r, hash);
    EXPECT_TRUE(stored.has_value());
    return stored.has_value() ? (*stored)["account_id"].get<std::string>() : std::string();
  }
  // canonical() throws when the folder does not exist, so a test must create a backup or the
  // folder first. It also resolves links in the temporary path, so that the result compares equal
  // to the paths the engine returns.
  fs::path backups() const { return fs::canonical(dir_ / "backups"); }
  std::string write_file(const std::string& name, const std::string& bytes) {
    const fs::path p = backups() / name;
    // The temporary stream is flushed and closed at the end of this statement, so the file is
    // complete before its path is handed out.
    std::ofstream(p, std::ios::binary) << bytes;
    return p.string();
  }
  // What a trader sees of the live workspace, asked the way the pages ask it.
  struct Seen {
    std::vector<std::string> accounts;
    std::int64_t trades = 0;
    std::int64_t version = 0;
  };
  // Reads accounts and trades through the engine's methods and the schema version from the
  // database itself. The names are sorted so that two snapshots compare equal whatever order the
  // list came in.
  Seen seen() {
    Seen out;
    for (const auto& a : ok("accounts.list")) out.accounts.push_back(a["name"]);
    std::sort(out.accounts.begin(), out.accounts.end());
    out.trades = ok("trades.list", json::object())["total"].get<std::int64_t>();
    auto conn = store_->connect();
    auto stmt = conn->db().prepare("PRAGMA user_version");
    EXPECT_TRUE(stmt->step().value());
    out.version = stmt->int64(0);
    return out;
  }
  // The engine stops and starts again on the same workspace.
  void restart() {
    // The old store is let go before the same folder is opened again, and the context pointer is
    // cleared with it so that it never points at a store that is gone. If opening fails, the
    // assertion leaves the context without a store.
    store_.reset();
    ctx_.store = nullptr;
    auto s = store::Store::open(dir_);
    ASSERT_TRUE(s.has_value()) << s.error().message;
    store_ = std::move(s).value();
    ctx_.store = store_.get();
  }
  std::vector<std::string> rollback_copies() {
    std::vector<std::string> out;
    for (const auto& e : fs::directory_iterator(backups())) {
      const std::string n = e.path().filename().string();
      // Searching backwards from position 0 can match only at the start, which makes this a prefix
      // test.
      if (n.rfind(".pre_restore_", 0) == 0) out.push_back(n);
    }
    return out;
  }
  // A database in the backups folder built by `sql` over a schema of `version` (none at 0).
  std::string built(const std::string& name, int version, const std::string& sql) {
    // The connection closes when this function returns, so a restore meets a finished file. With
    // version 0 the migration is skipped and `sql` has to create the tables and set user_version
    // itself.
    const fs::path p = backups() / name;
    auto db = store::Database::open(p);
    EXPECT_TRUE(db.has_value());
    if (version > 0) {
      EXPECT_TRUE(store::migrate(*db, version).has_value());
    }
    auto s = db->exec(sql);
    EXPECT_TRUE(s.has_value()) << s.error().message;
    return p.string();
  }
  std::string read_bytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
};

TEST_F(Backups, ArchiveRestoresTheWholeWorkspaceAndKeepsARollbackCopy) {
  seed(5, "a");
  ok("notes.create", {{"title", "周复盘"}, {"tags", {"a"}}});
  ok("projects.create", {{"name", "P"}});
  // Surrounding blanks are trimmed from the name, and characters beyond ASCII are kept.
  const json made = ok("backup.create", {{"name", "  第一份 "}});
  EXPECT_EQ(made["name"], "第一份");
  EXPECT_GT(made["size"].get<std::int64_t>(), 0);
  EXPECT_EQ(fs::path(made["path"].get<std::string>()).parent_path(), backups());
  // The form 2024-01-01T00:00:00Z has 20 characters.
  EXPECT_EQ(made["created_at"].get<std::string>().size(), 20u);
  // An empty string is the answer for an archive with no defect.
  EXPECT_EQ(store::archive_defect(made["path"].get<std::string>()), "");

  // Changes after the archive: all of them go with the restore.
  seed(7, "b");
  ok("notes.create", {{"title", "later"}});
  // 5 trades from the first import and 7 from the second; the archive holds only the first 5.
  EXPECT_EQ(count("trades"), 12);

  // A null name lets the engine choose one, which must start with backup_.
  const json auto_named = ok("backup.create", {{"name", nullptr}});
  EXPECT_EQ(auto_named["name"].get<std::string>().rfind("backup_", 0), 0u);
  const json list = ok("backup.list");
  ASSERT_EQ(list.size(), 2u);
  for (const auto& e : list) {
    for (const char* k : {"name", "size", "created_at", "path"}) EXPECT_TRUE(e.contains(k)) << k;
  }

  // The counts below are those at the time of the archive: the second account, its 7 trades and
  // the later note are gone.
  const json restored = ok("backup.restore", {{"path", made["path"]}});
  EXPECT_TRUE(restored["note"].is_string());
  EXPECT_EQ(count("trades"), 5);
  EXPECT_EQ(count("accounts"), 1);
  EXPECT_EQ(count("notes"), 1);
  EXPECT_EQ(count("projects"), 1);
  // The trade cache does not serve the replaced data.
  EXPECT_EQ(ok("trades.list", json::object())["total"], 5);

  // The replaced data is kept and can itself be restored.
  const std::string rollback = restored["rollback_path"];
  EXPECT_EQ(fs::path(rollback).filename().string().rfind(".pre_restore_", 0), 0u);
  EXPECT_EQ(ok("backup.list").size(), 2u);  // rollback copies are not listed
  // Brings back the state just before the first restore, with 5 + 7 trades and both notes.
  ok("backup.restore", {{"path", rollback}});
  EXPECT_EQ(count("trades"), 12);
  EXPECT_EQ(count("notes"), 2);

  ok("backup.delete", {{"path", auto_named["path"]}});
  EXPECT_FALSE(fs::exists(auto_named["path"].get<std::string>()));
  // Deleting the same path twice is an error, not a silent success.
  EXPECT_EQ(call("backup.delete", {{"path", auto_named["path"]}}).error().code, "NOT_FOUND");
}

TEST_F(Backups, NamesOfOneSecondNeverReplaceAnotherArchive) {
  seed(2, "a");
  fs::create_directories(dir_ / "backups");
  // Occupies the automatic name of the current second, so a backup made within that second has to
  // pick another. Should the clock move on in between, the checks below still hold.
  const std::string earlier = write_file("backup_" + file_stamp() + ".sqlite", "earlier");
  std::set<std::string> made;
  // The set drops equal paths, so a size of 3 shows that three quick backups got three different
  // files.
  for (int i = 0; i < 3; ++i) made.insert(ok("backup.create", {{"name", nullptr}})["path"]);
  EXPECT_EQ(made.size(), 3u);
  EXPECT_EQ(made.count(earlier), 0u);
  EXPECT_EQ(read_bytes(earlier), "earlier");
  for (const auto& p : made) EXPECT_EQ(store::archive_defect(p), "") << p;
  ok("backup.create", {{"name", "mine"}});
  // A name given by the user is refused when taken; only automatic names are varied to find a free
  // one.
  EXPECT_EQ(call("backup.create", {{"name", "mine"}}).error().code, "RPC.INVALID_PARAMS");
}

TEST_F(Backups, TruncatedOrForeignArchivesAreRefusedAndNothingChanges) {
  seed(40, "a");
  const json made = ok("backup.create", {{"name", "good"}});
  const std::string good = read_bytes(made["path"].get<std::string>());
  // Half of more than 8192 bytes is still over 4096, so the truncated copy keeps SQLite's whole
  // 100-byte header and has to be refused for what follows it.
  ASSERT_GT(good.size(), 8192u);
  // Makes the live workspace differ from the good archive: 40 + 3 = 43 trades, so a restore that
  // slipped through would show in the count.
  seed(3, "b");

  // A plain SQLite database of another program.
  const fs::path other = backups() / "other.sqlite";
  {
    // The inner scope closes the database before the restore reads the file.
    auto db = store::Database::open(other);
    ASSERT_TRUE(db.has_value());
    ASSERT_TRUE(db->exec("CREATE TABLE t (x); INSERT INTO t VALUES (1);").has_value());
  }
  // The cases fail at different depths: missing pages, a header with nothing behind it, no SQLite
  // header at all, and a sound database with foreign tables. SQLite itself accepts a zero-byte
  // file as an empty database, so opening it is no proof of an archive.
  const std::vector<std::string> bad = {
      write_file("truncated.sqlite", good.substr(0, good.size() / 2)),
      write_file("header-only.sqlite", good.substr(0, 100)),
      write_file("text.sqlite", "not a database at all"),
      write_file("empty.sqlite", ""),
      other.string(),
  };
  for (const auto& path : bad) {
    SCOPED_TRACE(path);
    auto r = call("backup.restore", {{"path", path}});
    ASSERT_FALSE(r.has_value());
    EXPECT_EQ(r.error().code, "RPC.INVALID_PARAMS") << r.error().message;
    EXPECT_EQ(count("trades"), 43);
  }
  // No rollback copy was made for a refused archive.
  for (const auto& e : fs::directory_iterator(backups())) {
    EXPECT_NE(e.path().filename().string().rfind(".pre_restore_", 0), 0u) << e.path();
  }
  EXPECT_EQ(count("accounts"), 2);
}

// Every archive either replaces the workspace whole or leaves it as it was, and the engine
// opens the workspace again afterwards either way.
TEST_F(Backups, RestoreReplacesTheWorkspaceWholeOrNotAtAll) {
  const std::string real_file = KOVRA_REAL_FIXTURES "/mt4_html/rawtrading-gbk-small-pending.html";
  ASSERT_TRUE(fs::exists(real_file)) << "missing fixture " << real_file;
  const json imported = ok("imports.run", {{"file_path", real_file}});
  const std::int64_t real_trades = imported["trade_count"];
  ASSERT_GT(real_trades, 0);
  // Noted while the imported account is still live, since it is deleted below and the archive has
  // to bring it back.
  const std::vector<std::string> real_accounts = seen().accounts;
  const std::string real = ok("backup.create", {{"name", "real"}})["path"];
  ok("accounts.delete", {{"id", imported["account_id"]}, {"hard", true}});

  seed(4, "paged");
  const std::string paged = ok("backup.create", {{"name", "paged-16k"}})["path"];
  const std::string small_pages = (backups() / "paged-4k.sqlite").string();
  {
    auto db = store::Database::open(paged);
    ASSERT_TRUE(db.has_value());
    // SQLite applies a new page size only when it rebuilds the file; VACUUM INTO writes that
    // rebuild to a second file and leaves the archive as it was. The query below confirms that the
    // size took effect.
    ASSERT_TRUE(db->exec("PRAGMA page_size = 4096; VACUUM INTO '" + small_pages + "'").has_value());
    auto out = store::Database::open(small_pages, true);
    auto size = out->prepare("PRAGMA page_size");
    ASSERT_TRUE(size->step().value());
    ASSERT_EQ(size->int64(0), 4096);
  }
  // The imported account is already gone, so the first entry is the "paged" one. Afterwards "live"
  // is the only account, and no archive that should restore carries that name.
  ok("accounts.delete", {{"id", ok("accounts.list")[0]["id"]}, {"hard", true}});
  seed(3, "live");
  // The state each case starts from; the loop restores it at the end of every round.
  const std::string baseline = ok("backup.create", {{"name", "baseline"}})["path"];
  const Seen live = seen();
  ASSERT_EQ(live.accounts, std::vector<std::string>{"live"});

  // The table names are right but the columns are not, so a check of names alone would let these
  // through.
  const std::string look_alike_tables =
      "CREATE TABLE accounts (x); CREATE TABLE imports (x); CREATE TABLE trades (x); "
      "CREATE TABLE cash_flows (x); CREATE TABLE projects (x);";
  const std::string one_account =
      "INSERT INTO accounts (id, name, created_at) VALUES ('a1', 'old', '2024-01-01T00:00:00Z');";
  // Both trades belong to account a1, so without one_account in front they refer to an account
  // that does not exist.
  const std::string two_trades =
      "INSERT INTO trades (account_id, ticket, symbol, side, lots, open_time, close_time, "
      "profit, profit_net) VALUES ('a1', '1', 'EURUSD', 'buy', 0.1, 1704067200, 1704070800, 5, "
      "5), ('a1', '2', 'EURUSD', 'sell', 0.1, 1704074400, 1704078000, -2, -2);";
  struct Case {
    const char* what;
    std::string path;
    const char* refusal;  // part of the cause named, null when the archive restores
    std::vector<std::string> accounts;
    std::int64_t trades;
  };
  // All files are built here, before the first restore. The look-alikes come with schema 6 and
  // schema 1, so the column check has to hold for old archives too. The trigger would delete the
  // accounts at the next trade inserted. SQLite stores text in a number column when it cannot
  // convert it, so 'a lot' is a value a real file can hold. The last three cases must restore,
  // including one with another page size and one with an older schema.
  const std::vector<Case> cases = {
      {"look-alike of schema 6",
       built("alike6.sqlite", 0, look_alike_tables + "PRAGMA user_version = 6;"),
       "table accounts has no column id",
       {},
       0},
      {"look-alike of schema 1",
       built("alike1.sqlite", 0, look_alike_tables + "PRAGMA user_version = 1;"),
       "table accounts has no column id",
       {},
       0},
      {"trade of a missing account",
       built("dangling.sqlite", 6, two_trades),
       "refers to a missing row of accounts",
       {},
       0},
      {"a trigger of its own",
       built("trigger.sqlite", 6,
             one_account + "CREATE TRIGGER wipe AFTER INSERT ON trades BEGIN DELETE FROM "
                           "accounts; END;"),
       "holds a trigger wipe",
       {},
       0},
      {"text in a number column",
       built("kinds.sqlite", 6, one_account + "UPDATE accounts SET leverage = 'a lot';"),
       "column accounts.leverage (text) holds a value of another kind",
       {},
       0},
      {"another page size", small_pages, nullptr, {"paged"}, 4},
      {"workspace of schema 1",
       built("old.sqlite", 1, one_account + two_trades),
       nullptr,
       {"old"},
       2},
      {"real archive", real, nullptr, real_accounts, real_trades},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Counted anew for each case, because restores that succeed, the return to the baseline among
    // them, leave copies behind.
    const auto copies_before = rollback_copies().size();
    auto r = call("backup.restore", {{"path", c.path}});
    // After a refusal the snapshot taken before the loop must still hold. After a restore the
    // version is the current one, so the schema 1 archive has to come out migrated with its 2
    // trades intact.
    const Seen want = c.refusal ? live : Seen{c.accounts, c.trades, store::schema_version()};
    if (c.refusal) {
      ASSERT_FALSE(r.has_value());
      EXPECT_EQ(r.error().code, "RPC.INVALID_PARAMS");
      // Checks the cause named, so that a file refused for some other reason does not pass.
      EXPECT_NE(r.error().message.find(c.refusal), std::string::npos) << r.error().message;
      EXPECT_EQ(rollback_copies().size(), copies_before);
    } else {
      ASSERT_TRUE(r.has_value()) << r.error().message;
      EXPECT_EQ(rollback_copies().size(), copies_before + 1);
    }
    // The first round looks at the running engine, the second at one that has reopened the
    // workspace from disk, which would expose a state held only in memory.
    for (int round = 0; round < 2; ++round) {
      SCOPED_TRACE(round == 0 ? "after the restore" : "after an engine restart");
      const Seen now = seen();
      EXPECT_EQ(now.accounts, want.accounts);
      EXPECT_EQ(now.trades, want.trades);
      EXPECT_EQ(now.version, want.version);
      // Opens the workspace file on its own, beside the engine's store, and checks what is really
      // on disk.
      auto file = store::Database::open(store_->path(), true);
      ASSERT_TRUE(file.has_value());
      EXPECT_EQ(store::integrity_defect(*file), "");
      restart();
    }
    // The next case compares with `live`, so the workspace must be back at the baseline whether
    // this case restored or was refused.
    ok("backup.restore", {{"path", baseline}});
    EXPECT_EQ(seen().accounts, live.accounts);
  }
  // Nothing of the scratch copies stays behind.
  for (const auto& e : fs::directory_iterator(backups())) {
    EXPECT_NE(e.path().filename().string().rfind(".tmp-", 0), 0u) << e.path();
  }
}

TEST_F(Backups, PathsAndNamesOutsideTheBackupsFolderAreRefused) {
  seed(2, "a");
  const json made = ok("backup.create", {{"name", "kept"}});
  const fs::path kept = made["path"].get<std::string>();
  const fs::path outside = dir_ / "outside.sqlite";
  // A full copy of a good archive, so a refusal can only come from where the file lies. The same
  // holds for the link, the sub folder and the .txt copy.
  fs::copy_file(kept, outside);
  fs::create_symlink(outside, backups() / "link.sqlite");
  fs::create_directories(backups() / "sub");
  fs::copy_file(kept, backups() / "sub" / "deep.sqlite");
  fs::copy_file(kept, backups() / "notes.txt");

  // Even a path that leads to the good archive is refused unless it is given as the plain absolute
  // one: "./kept.sqlite" inside the folder and the relative forms fail too.
  const std::vector<std::string> paths = {
      outside.string(),
      (backups() / ".." / "outside.sqlite").string(),
      (backups() / "." / "kept.sqlite").string(),
      "kept.sqlite",
      "backups/kept.sqlite",
      (backups() / "link.sqlite").string(),
      (backups() / "sub" / "deep.sqlite").string(),
      (backups() / "sub").string(),
      (backups() / "notes.txt").string(),
      "/etc/passwd",
      "",
  };
  for (const auto& path : paths) {
    SCOPED_TRACE(path);
    // Deleting needs the same check as restoring, since it would remove the file.
    for (const char* method : {"backup.restore", "backup.delete"}) {
      auto r = call(method, {{"path", path}});
      EXPECT_FALSE(r.has_value()) << method;
    }
  }
  // Neither the link nor its target may be gone after the delete calls. is_symlink looks at the
  // link itself, while exists would follow it.
  EXPECT_TRUE(fs::exists(outside));
  EXPECT_TRUE(fs::exists(kept));
  EXPECT_TRUE(fs::is_symlink(backups() / "link.sqlite"));

  // Covers a step out of the folder, a separator, a leading dot as the rollback copies have, a
  // control character and a name already taken.
  for (const char* name : {"../escape", "a/b", ".hidden", "tab\there", "kept"}) {
    SCOPED_TRACE(name);
    EXPECT_FALSE(call("backup.create", {{"name", name}}).has_value());
  }
  // "../escape" taken literally would have put the archive here, one level above the backups
  // folder.
  EXPECT_FALSE(fs::exists(dir_ / "escape.sqlite"));
  EXPECT_EQ(ok("backup.list").size(), 1u);  // link, sub folder and other files are not backups
}

}  // namespace
}  // namespace kovra::engine::testing
