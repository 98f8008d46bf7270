#include "store/store.hpp"

#include "store/schema.hpp"

namespace kovra::engine::store {

Connection::~Connection() {
  if (store_ != nullptr && db_.handle() != nullptr) store_->give_back(std::move(db_));
}

Result<Database> Store::open_connection() const {
  auto db = Database::open(path_);
  if (!db) return db;
  if (auto s = db->exec(
          "PRAGMA journal_mode = WAL; PRAGMA foreign_keys = ON; "
          "PRAGMA synchronous = NORMAL; PRAGMA cache_size = -65536; PRAGMA mmap_size = 268435456;");
      !s) {
    return s.take_error();
  }
  return db;
}

Result<std::unique_ptr<Store>> Store::open(const std::filesystem::path& workspace) {
  std::unique_ptr<Store> store(new Store(workspace / kFileName));
  auto db = store->open_connection();
  if (!db) return db.take_error();
  if (auto s = migrate(*db); !s) return s.take_error();
  store->give_back(std::move(db).value());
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
  auto db = open_connection();
  if (!db) return db.take_error();
  return Connection(*this, std::move(db).value());
}

void Store::give_back(Database db) {
  std::lock_guard lock(mutex_);
  idle_.push_back(std::move(db));
}

}  // namespace kovra::engine::store
