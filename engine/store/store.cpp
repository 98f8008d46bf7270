// The workspace database: opened once, migrated, then lent out one connection per running request.
#include "store/store.hpp"

#include "store/bulk_rows.hpp"
#include "store/schema.hpp"

namespace kovra::engine::store {

namespace {

// Up to this much of the file is read through a memory mapping rather than the page cache.
constexpr const char* kMmapPragma = "PRAGMA mmap_size = 268435456;";

void release(Database& db) {
  sqlite3_db_release_memory(db.handle());
  // A changed limit unmaps the file; the mapping is made again, untouched, on the next read.
  (void)db.exec("PRAGMA mmap_size = 0;");
  (void)db.exec(kMmapPragma);
}

}  // namespace

Connection::~Connection() {
  if (store_ != nullptr && db_.handle() != nullptr) store_->give_back(std::move(db_));
}

Result<Database> Store::open_connection() const {
  auto db = Database::open(path_);
  if (!db) return db;
  KOVRA_TRY_VOID(db->exec(
      // The page size takes only on a new file, before WAL mode writes its header: with 16 KiB
      // pages a large import writes a quarter as many log frames as with 4 KiB ones.
      "PRAGMA page_size = 16384; PRAGMA journal_mode = WAL; PRAGMA foreign_keys = ON; "
      "PRAGMA synchronous = NORMAL; PRAGMA cache_size = -65536;"));
  KOVRA_TRY_VOID(db->exec(kMmapPragma));
  KOVRA_TRY_VOID(register_bulk_rows(db->handle()));
  return db;
}

DeferredCheckpoint::DeferredCheckpoint(Database& db) : db_(db) {
  sqlite3_wal_autocheckpoint(db_.handle(), 0);
}

DeferredCheckpoint::~DeferredCheckpoint() {
  // SQLite's default: a commit that leaves the log over 1000 pages long copies it.
  sqlite3_wal_autocheckpoint(db_.handle(), 1000);
}

Store::~Store() {
  {
    std::lock_guard lock(checkpoint_mutex_);
    stopping_ = true;
  }
  checkpoint_wake_.notify_one();
  // A checkpoint still wanted is done by SQLite itself when the last connection closes.
  if (checkpointer_.joinable()) checkpointer_.join();
}

void Store::checkpoint_soon() {
  {
    std::lock_guard lock(checkpoint_mutex_);
    if (stopping_) return;
    checkpoint_wanted_ = true;
    if (!checkpointer_.joinable()) checkpointer_ = std::thread([this] { run_checkpoints(); });
  }
  checkpoint_wake_.notify_one();
}

void Store::run_checkpoints() {
  std::unique_lock lock(checkpoint_mutex_);
  for (;;) {
    checkpoint_wake_.wait(lock, [this] { return checkpoint_wanted_ || stopping_; });
    if (stopping_) return;
    checkpoint_wanted_ = false;
    lock.unlock();
    if (auto conn = connect()) {
      // Passive: frames a reader still needs stay in the log for the next checkpoint.
      sqlite3_wal_checkpoint_v2(conn->db().handle(), nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr,
                                nullptr);
    }
    lock.lock();
  }
}

Result<std::unique_ptr<Store>> Store::open(const std::filesystem::path& workspace) {
  std::unique_ptr<Store> store(new Store(workspace / kFileName));
  KOVRA_TRY(auto db, store->open_connection());
  KOVRA_TRY_VOID(migrate(db));
  store->give_back(std::move(db));
  return store;
}

Result<Connection> Store::connect() {
  {
    std::lock_guard lock(mutex_);
    if (!idle_.empty()) {
      Database db = std::move(idle_.back());
      idle_.pop_back();
      return Connection(*this, std::move(db));
    }
  }
  KOVRA_TRY(auto db, open_connection());
  return Connection(*this, std::move(db));
}

void Store::release_read_memory(Database* in_use) {
  if (in_use != nullptr && in_use->handle() != nullptr) release(*in_use);
  std::lock_guard lock(mutex_);
  for (Database& db : idle_) release(db);
}

void Store::give_back(Database db) {
  std::lock_guard lock(mutex_);
  idle_.push_back(std::move(db));
}

}  // namespace kovra::engine::store
