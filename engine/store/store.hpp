// The workspace database: opened once, migrated, then lent out one connection per running
// request. WAL lets the back end read accounts while the engine writes.
#pragma once

#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <thread>
#include <vector>

#include "store/sqlite.hpp"
#include "store/trade_cache.hpp"

namespace kovra::engine::store {

class Store;

// A borrowed connection that goes back to the pool when it leaves scope.
class Connection {
 public:
  Connection(Store& store, Database db) : store_(&store), db_(std::move(db)) {}
  Connection(Connection&& other) noexcept = default;
  Connection& operator=(Connection&&) = delete;
  Connection(const Connection&) = delete;
  ~Connection();
  Database& db() { return db_; }
  Database* operator->() { return &db_; }

 private:
  Store* store_;
  Database db_;
};

// While it lives, commits on its connection leave the write-ahead log as it is instead of copying
// it into the database file there and then: after a large batch that copy (and its sync) takes
// about as long again as writing the batch did. Store::checkpoint_soon copies it afterwards.
class DeferredCheckpoint {
 public:
  explicit DeferredCheckpoint(Database& db);
  ~DeferredCheckpoint();
  DeferredCheckpoint(const DeferredCheckpoint&) = delete;
  DeferredCheckpoint& operator=(const DeferredCheckpoint&) = delete;

 private:
  Database& db_;
};

class Store {
 public:
  static constexpr const char* kFileName = "meta.sqlite";

  // Opens (creating when absent) and migrates the database in `workspace`.
  static Result<std::unique_ptr<Store>> open(const std::filesystem::path& workspace);
  ~Store();

  Result<Connection> connect();
  // Gives back what the idle connections, and `in_use` when given, hold from reading: their page
  // caches and the resident pages of their file mappings. A selection's trades are read once
  // into its frame and answered from there afterwards, so after that read those pages would
  // only weigh on the engine's memory; the next read maps the file again.
  void release_read_memory(Database* in_use = nullptr);
  const std::filesystem::path& path() const { return path_; }
  TradeCache& trade_cache() { return trade_cache_; }

  // Copies the write-ahead log into the database file on the store's own thread, without
  // holding up readers or writers (a passive checkpoint); for writes made under a
  // DeferredCheckpoint.
  void checkpoint_soon();

 private:
  friend class Connection;
  explicit Store(std::filesystem::path path) : path_(std::move(path)) {}
  Result<Database> open_connection() const;
  void give_back(Database db);
  void run_checkpoints();

  std::filesystem::path path_;
  std::mutex mutex_;
  std::vector<Database> idle_;
  TradeCache trade_cache_;

  std::mutex checkpoint_mutex_;
  std::condition_variable checkpoint_wake_;
  bool checkpoint_wanted_ = false;
  bool stopping_ = false;
  std::thread checkpointer_;
};

}  // namespace kovra::engine::store
