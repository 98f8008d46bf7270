// Workspace backups: archives that restore the whole workspace, refused archives and paths that
// leave the workspace untouched, and the rollback copy a restore keeps.
#include <gtest/gtest.h>

#include <fstream>

#include "engine_fixture.hpp"
#include "store/backups.hpp"

namespace kovra::engine::testing {
namespace {

namespace fs = std::filesystem;
constexpr std::int64_t kStart = 1704067200;  // 2024-01-01T00:00:00Z

class Backups : public EngineFixture {
 protected:
  // One account with `n` trades.
  std::string seed(int n, const std::string& hash) {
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
  fs::path backups() const { return fs::canonical(dir_ / "backups"); }
  std::string write_file(const std::string& name, const std::string& bytes) {
    const fs::path p = backups() / name;
    std::ofstream(p, std::ios::binary) << bytes;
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
  const json made = ok("backup.create", {{"name", "  第一份 "}});
  EXPECT_EQ(made["name"], "第一份");
  EXPECT_GT(made["size"].get<std::int64_t>(), 0);
  EXPECT_EQ(fs::path(made["path"].get<std::string>()).parent_path(), backups());
  EXPECT_EQ(made["created_at"].get<std::string>().size(), 20u);
  EXPECT_EQ(store::archive_defect(made["path"].get<std::string>()), "");

  // Changes after the archive: all of them go with the restore.
  seed(7, "b");
  ok("notes.create", {{"title", "later"}});
  EXPECT_EQ(count("trades"), 12);

  const json auto_named = ok("backup.create", {{"name", nullptr}});
  EXPECT_EQ(auto_named["name"].get<std::string>().rfind("backup_", 0), 0u);
  const json list = ok("backup.list");
  ASSERT_EQ(list.size(), 2u);
  for (const auto& e : list) {
    for (const char* k : {"name", "size", "created_at", "path"}) EXPECT_TRUE(e.contains(k)) << k;
  }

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
  ok("backup.restore", {{"path", rollback}});
  EXPECT_EQ(count("trades"), 12);
  EXPECT_EQ(count("notes"), 2);

  ok("backup.delete", {{"path", auto_named["path"]}});
  EXPECT_FALSE(fs::exists(auto_named["path"].get<std::string>()));
  EXPECT_EQ(call("backup.delete", {{"path", auto_named["path"]}}).error().code, "NOT_FOUND");
}

TEST_F(Backups, TruncatedOrForeignArchivesAreRefusedAndNothingChanges) {
  seed(40, "a");
  const json made = ok("backup.create", {{"name", "good"}});
  const std::string good = read_bytes(made["path"].get<std::string>());
  ASSERT_GT(good.size(), 8192u);
  seed(3, "b");

  // A plain SQLite database of another program.
  const fs::path other = backups() / "other.sqlite";
  {
    auto db = store::Database::open(other);
    ASSERT_TRUE(db.has_value());
    ASSERT_TRUE(db->exec("CREATE TABLE t (x); INSERT INTO t VALUES (1);").has_value());
  }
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

TEST_F(Backups, PathsAndNamesOutsideTheBackupsFolderAreRefused) {
  seed(2, "a");
  const json made = ok("backup.create", {{"name", "kept"}});
  const fs::path kept = made["path"].get<std::string>();
  const fs::path outside = dir_ / "outside.sqlite";
  fs::copy_file(kept, outside);
  fs::create_symlink(outside, backups() / "link.sqlite");
  fs::create_directories(backups() / "sub");
  fs::copy_file(kept, backups() / "sub" / "deep.sqlite");
  fs::copy_file(kept, backups() / "notes.txt");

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
    for (const char* method : {"backup.restore", "backup.delete"}) {
      auto r = call(method, {{"path", path}});
      EXPECT_FALSE(r.has_value()) << method;
    }
  }
  EXPECT_TRUE(fs::exists(outside));
  EXPECT_TRUE(fs::exists(kept));
  EXPECT_TRUE(fs::is_symlink(backups() / "link.sqlite"));

  for (const char* name : {"../escape", "a/b", ".hidden", "tab\there", "kept"}) {
    SCOPED_TRACE(name);
    EXPECT_FALSE(call("backup.create", {{"name", name}}).has_value());
  }
  EXPECT_FALSE(fs::exists(dir_ / "escape.sqlite"));
  EXPECT_EQ(ok("backup.list").size(), 1u);  // link, sub folder and other files are not backups
}

}  // namespace
}  // namespace kovra::engine::testing
