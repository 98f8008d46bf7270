// Workspace backups: whole-database archives made with SQLite's online backup, kept in the
// workspace's backups folder, checked before a restore, with a rollback copy of the data a restore.
#include "store/backups.hpp"

#include <sys/stat.h>

#include <chrono>
#include <mutex>
#include <thread>

#include "common/folder_files.hpp"
#include "common/ids.hpp"
#include "common/text.hpp"
#include "common/time_text.hpp"
#include "store/schema.hpp"

namespace kovra::engine::store {

namespace fs = std::filesystem;
using Json = nlohmann::json;

namespace {

constexpr std::size_t kMaxNameBytes = 120;
constexpr auto kBusyWait = std::chrono::seconds(30);

// One backup operation at a time: two archives written at once, or a restore while an archive
// is written, would only compete for the same locks.
std::mutex g_backup_mutex;

Failure refused(std::string message) { return invalid_params(std::move(message)); }

Result<std::string> checked_name(const std::string& raw) {
  const std::string name = trimmed(raw);
  if (name.empty()) return refused("backup name is empty");
  if (name.size() > kMaxNameBytes) {
    return refused("backup name must be at most " + std::to_string(kMaxNameBytes) + " bytes");
  }
  if (name.front() == '.') return refused("backup name must not start with a dot");
  for (unsigned char c : name) {
    if (c < 0x20 || c == 0x7f || c == '/' || c == '\\') {
      return refused("backup name must not hold path separators or control characters");
    }
  }
  return name;
}

// Copies every page of `from` into `to` in one step, waiting while another connection writes.
Status copy_database(sqlite3* to, sqlite3* from) {
  sqlite3_backup* b = sqlite3_backup_init(to, "main", from, "main");
  if (b == nullptr) return storage_failure(std::string("backup failed: ") + sqlite3_errmsg(to));
  const auto until = std::chrono::steady_clock::now() + kBusyWait;
  int rc = SQLITE_OK;
  for (;;) {
    rc = sqlite3_backup_step(b, -1);
    if ((rc == SQLITE_BUSY || rc == SQLITE_LOCKED) && std::chrono::steady_clock::now() < until) {
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
      continue;
    }
    break;
  }
  sqlite3_backup_finish(b);
  if (rc != SQLITE_DONE) {
    return storage_failure(std::string("backup failed: ") + sqlite3_errstr(rc));
  }
  return ok_status();
}

// Writes the database into a hidden temporary file of `dir`, checked and synced, and moves it
// into place under `stem` (or `stem`_2, … when that is taken; never over another archive): the
// archive appears whole or not at all. Returns its path.
Result<fs::path> write_archive(Store& store, const fs::path& dir, const std::string& stem) {
  const fs::path tmp = dir / (".tmp-" + new_id() + kBackupExtension);
  const auto cleanup = [&] {
    std::error_code ec;
    fs::remove(tmp, ec);
  };
  {
    KOVRA_TRY(auto source, store.connect());
    auto dest = Database::open(tmp);
    if (!dest) {
      cleanup();
      return dest.take_error();
    }
    Status s = copy_database(dest->handle(), source->handle());
    // The archive stands alone: no write-ahead log beside it.
    if (s) s = dest->exec("PRAGMA journal_mode = DELETE");
    if (!s) {
      cleanup();
      return s.take_error();
    }
  }
  if (std::string defect = archive_defect(tmp); !defect.empty()) {
    cleanup();
    return storage_failure("the new archive failed its check: " + defect);
  }
  if (auto s = sync_path(tmp); !s) {
    cleanup();
    return s.take_error();
  }
  return place_new_file(tmp, dir, stem, kBackupExtension);
}

// Leftovers of archives whose writing was cut off.
void remove_stale_temporaries(const fs::path& dir) {
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(dir, ec)) {
    const std::string n = e.path().filename().string();
    if (n.rfind(".tmp-", 0) == 0) fs::remove(e.path(), ec);
  }
}

std::string file_time_text(const fs::path& file) {
  struct stat st {};
  if (::stat(file.c_str(), &st) != 0) return now_utc_text();
  return format_utc(static_cast<std::int64_t>(st.st_mtime));
}

Json entry_of(const fs::path& file) {
  std::error_code ec;
  const auto size = fs::file_size(file, ec);
  return Json{{"name", file.stem().string()},
              {"size", ec ? 0 : size},
              {"created_at", file_time_text(file)},
              {"path", file.string()}};
}

// The archive named by `text`: a backup file directly inside the backups folder (a rollback
// copy too when `rollback_too`).
Result<fs::path> archive_path(const fs::path& dir, const std::string& text, bool rollback_too) {
  KOVRA_TRY(auto file, file_in_folder(dir, text, true));
  const std::string name = file.filename().string();
  const bool is_rollback = name.rfind(kRollbackPrefix, 0) == 0;
  if (file.extension() != kBackupExtension || (name.front() == '.' && !is_rollback) ||
      (is_rollback && !rollback_too)) {
    return refused("not a backup file: " + name);
  }
  return file;
}

Result<fs::path> backups_dir(const fs::path& workspace) {
  return workspace_folder(workspace, kBackupsFolder);
}

// A file of our own that goes when it leaves scope, with its journal.
struct TemporaryFile {
  fs::path path;
  explicit TemporaryFile(fs::path p) : path(std::move(p)) {}
  TemporaryFile(const TemporaryFile&) = delete;
  TemporaryFile& operator=(const TemporaryFile&) = delete;
  ~TemporaryFile() {
    std::error_code ec;
    fs::remove(path, ec);
    fs::remove(path.string() + "-journal", ec);
  }
};

Result<std::int64_t> page_size_of(Database& db) {
  KOVRA_TRY(auto stmt, db.prepare("PRAGMA page_size"));
  KOVRA_TRY(auto row, stmt.step());
  if (!row) return storage_failure("cannot read the page size");
  return stmt.int64(0);
}

Failure cannot_restore(const std::string& cause) {
  return refused("the backup cannot be restored: " + cause);
}

// Copies the archive into `scratch`, checks its schema for its version, brings it up to this
// engine's schema, checks it again with its content, and gives it the live database's page
// size, so that copying it into the live database is one plain write.
Status prepare_scratch(const fs::path& archive, const fs::path& scratch, std::int64_t page_size) {
  {
    auto source = Database::open(archive, true);
    if (!source) return cannot_restore(source.error().message);
    KOVRA_TRY(auto dest, Database::open(scratch));
    // A fresh file in rollback-journal mode takes the archive's page size, whatever it is.
    if (auto s = copy_database(dest.handle(), source->handle()); !s) {
      return cannot_restore(s.error().message);
    }
  }
  KOVRA_TRY(auto db, Database::open(scratch));
  auto version = archive_version(db);
  if (!version) return cannot_restore(version.error().message);
  // Integrity first: a damaged file can answer the schema questions wrongly.
  if (auto defect = integrity_defect(db); !defect.empty()) return cannot_restore(defect);
  if (auto defect = schema_defect(db, *version); !defect.empty()) return cannot_restore(defect);
  if (auto s = migrate(db); !s) {
    return cannot_restore("bringing it up to this version failed: " + s.error().message);
  }
  if (auto defect = schema_defect(db, schema_version()); !defect.empty()) {
    return cannot_restore(defect);
  }
  if (auto defect = content_defect(db); !defect.empty()) return cannot_restore(defect);
  KOVRA_TRY(auto own, page_size_of(db));
  if (own != page_size) {
    KOVRA_TRY_VOID(db.exec("PRAGMA page_size = " + std::to_string(page_size) + "; VACUUM;"));
    KOVRA_TRY(own, page_size_of(db));
    if (own != page_size) return storage_failure("cannot give the copy the workspace's page size");
  }
  return ok_status();
}

}  // namespace

Result<Json> create_backup(Store& store, const fs::path& workspace,
                           const std::optional<std::string>& name) {
  std::lock_guard lock(g_backup_mutex);
  KOVRA_TRY(auto dir, backups_dir(workspace));
  remove_stale_temporaries(dir);
  if (name && !trimmed(*name).empty()) {
    KOVRA_TRY(const std::string base, checked_name(*name));
    if (fs::exists(dir / (base + kBackupExtension))) {
      return refused("a backup named " + base + " already exists");
    }
    KOVRA_TRY(const fs::path target, write_archive(store, dir, base));
    return entry_of(target);
  }
  KOVRA_TRY(const fs::path target, write_archive(store, dir, "backup_" + file_stamp()));
  return entry_of(target);
}

Result<Json> list_backups(const fs::path& workspace) {
  KOVRA_TRY(auto dir, backups_dir(workspace));
  std::vector<std::pair<std::string, Json>> found;
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(dir, ec)) {
    const std::string n = e.path().filename().string();
    std::error_code sec;
    if (n.front() == '.' || e.path().extension() != kBackupExtension ||
        !fs::is_regular_file(e.symlink_status(sec))) {
      continue;
    }
    Json entry = entry_of(e.path());
    found.emplace_back(entry["created_at"].get<std::string>() + n, std::move(entry));
  }
  if (ec) return storage_failure("cannot read the backups folder: " + ec.message());
  std::sort(found.begin(), found.end(),
            [](const auto& a, const auto& b) { return a.first > b.first; });
  Json out = Json::array();
  for (auto& [_, entry] : found) out.push_back(std::move(entry));
  return out;
}

Status delete_backup(const fs::path& workspace, const std::string& path) {
  std::lock_guard lock(g_backup_mutex);
  KOVRA_TRY(auto dir, backups_dir(workspace));
  KOVRA_TRY(auto file, archive_path(dir, path, true));
  std::error_code ec;
  if (!fs::remove(file, ec) || ec)
    return storage_failure("cannot delete the backup: " + ec.message());
  (void)sync_path(dir);
  return ok_status();
}

Result<Json> restore_backup(Store& store, const fs::path& workspace, const std::string& path) {
  std::lock_guard lock(g_backup_mutex);
  KOVRA_TRY(auto dir, backups_dir(workspace));
  KOVRA_TRY(auto file, archive_path(dir, path, true));
  remove_stale_temporaries(dir);
  KOVRA_TRY(auto live, store.connect());
  KOVRA_TRY(auto page_size, page_size_of(live.db()));

  const TemporaryFile scratch(dir / (".tmp-" + new_id() + kBackupExtension));
  KOVRA_TRY_VOID(prepare_scratch(file, scratch.path, page_size));

  KOVRA_TRY(const fs::path rollback, write_archive(store, dir,
                                                   std::string(kRollbackPrefix) + file_stamp() +
                                                       "_" + new_id().substr(0, 8)));
  KOVRA_TRY(auto checked, Database::open(scratch.path, true));
  // One write transaction: the live data is replaced whole or stays as it was.
  if (auto copied = copy_database(live->handle(), checked.handle()); !copied) {
    std::error_code ec;
    fs::remove(rollback, ec);
    return storage_failure("the backup was not restored, the workspace is unchanged: " +
                           copied.error().message);
  }
  // The empty transaction marks the data as changed for every cached read.
  Status marked = ok_status();
  if (auto tx = Transaction::begin(live.db()); tx) {
    marked = tx->commit();
  } else {
    marked = tx.take_error();
  }
  if (!marked) {
    return storage_failure("the backup was restored (the replaced data is kept as " +
                           rollback.filename().string() +
                           "), but analyses may show the old data until the engine restarts: " +
                           marked.error().message);
  }
  return Json{{"note", "已从备份 " + file.stem().string() + " 还原；原数据已保存为 " +
                           rollback.filename().string()},
              {"restored_from", file.string()},
              {"rollback_path", rollback.string()}};
}

}  // namespace kovra::engine::store
