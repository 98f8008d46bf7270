// A thin RAII layer over the SQLite C API. Statements take bound parameters only; a failed
// bind is remembered and reported by the next step, so call sites stay linear.
#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "common/result.hpp"
#include "kovra/sqlite_handles.hpp"

namespace kovra::engine::store {

class Statement {
 public:
  Statement() = default;
  Statement(sqlite3* db, sqlite::StatementHandle stmt) : db_(db), stmt_(std::move(stmt)) {}

  // Parameters are numbered from 1, as in the SQL text (?1, ?2, ...).
  Statement& bind(int index, std::nullptr_t);
  Statement& bind(int index, std::int64_t value);
  Statement& bind(int index, int value) { return bind(index, static_cast<std::int64_t>(value)); }
  Statement& bind(int index, bool value) { return bind(index, static_cast<std::int64_t>(value)); }
  Statement& bind(int index, double value);
  Statement& bind(int index, std::string_view value);
  Statement& bind(int index, const std::string& value) {
    return bind(index, std::string_view(value));
  }
  Statement& bind(int index, const char* value) { return bind(index, std::string_view(value)); }
  // A pointer only an extension that knows `type` can read back (sqlite3_bind_pointer).
  Statement& bind_pointer(int index, void* pointer, const char* type);
  template <typename T>
  Statement& bind(int index, const std::optional<T>& value) {
    return value ? bind(index, *value) : bind(index, nullptr);
  }

  // true when a row is ready, false when the statement is done.
  Result<bool> step();
  // Runs a statement that returns no rows.
  Status run();
  void reset();

  bool is_null(int col) const { return sqlite3_column_type(stmt_.get(), col) == SQLITE_NULL; }
  std::int64_t int64(int col) const { return sqlite3_column_int64(stmt_.get(), col); }
  double real(int col) const { return sqlite3_column_double(stmt_.get(), col); }
  std::string text(int col) const { return sqlite::column_text(stmt_.get(), col); }
  // The column's text without a copy; valid until the statement steps again.
  std::string_view text_view(int col) const {
    const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(stmt_.get(), col));
    return p ? std::string_view(p, static_cast<std::size_t>(sqlite3_column_bytes(stmt_.get(), col)))
             : std::string_view();
  }
  std::optional<double> optional_real(int col) const {
    return is_null(col) ? std::nullopt : std::optional<double>(real(col));
  }
  std::optional<std::int64_t> optional_int64(int col) const {
    return is_null(col) ? std::nullopt : std::optional<std::int64_t>(int64(col));
  }
  std::optional<std::string> optional_text(int col) const {
    return is_null(col) ? std::nullopt : std::optional<std::string>(text(col));
  }

 private:
  void note_bind(int rc);

  sqlite3* db_ = nullptr;
  sqlite::StatementHandle stmt_;
  int bind_error_ = SQLITE_OK;
};

// Steps through every row of `stmt`, calling `on_row()` while the statement stands on it.
template <typename OnRow>
Status for_each_row(Statement& stmt, OnRow&& on_row) {
  for (;;) {
    KOVRA_TRY(auto row, stmt.step());
    if (!row) return ok_status();
    on_row();
  }
}

class Database {
 public:
  static Result<Database> open(const std::filesystem::path& path, bool read_only = false);

  Status exec(std::string_view sql);
  Result<Statement> prepare(std::string_view sql);
  std::int64_t last_insert_rowid() const { return sqlite3_last_insert_rowid(db_.get()); }
  int changes() const { return sqlite3_changes(db_.get()); }
  std::string error_text() const { return sqlite3_errmsg(db_.get()); }
  sqlite3* handle() const { return db_.get(); }

 private:
  sqlite::Connection db_;
};

// Counts committed write transactions of this process. Every write of the engine goes through
// a Transaction, so an unchanged count means unchanged data.
std::uint64_t commit_generation();

// For a read made of several statements on several connections: it saw one state of the data
// when no commit was under way at its start and none has begun or ended since.
struct WriteEpoch {
  std::uint64_t commits = 0;
  bool quiet = false;
};
WriteEpoch write_epoch();
bool unchanged_since(const WriteEpoch& epoch);

// BEGIN IMMEDIATE on construction; rolls back unless commit() succeeded.
class Transaction {
 public:
  static Result<Transaction> begin(Database& db);
  Transaction(Transaction&& other) noexcept : db_(other.db_), open_(other.open_) {
    other.open_ = false;
  }
  Transaction(const Transaction&) = delete;
  Transaction& operator=(const Transaction&) = delete;
  ~Transaction();
  Status commit();

 private:
  explicit Transaction(Database& db) : db_(&db), open_(true) {}
  Database* db_;
  bool open_;
};

}  // namespace kovra::engine::store
