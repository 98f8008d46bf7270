// A thin RAII layer over the SQLite C API.
#include "store/sqlite.hpp"

#include <atomic>

namespace kovra::engine::store {

namespace {

// Both counters are shared by the whole process, not kept per connection, and are atomic because
// transactions on different connections may commit from different threads.
std::atomic<std::uint64_t> g_commits{0};
std::atomic<int> g_committing{0};

// Must run right after the failing call: sqlite3_errmsg describes the connection's latest call, so
// another one in between would replace the text.
Failure db_failure(sqlite3* db, std::string_view what) {
  std::string message(what);
  message += ": ";
  message += db != nullptr ? sqlite3_errmsg(db) : "database unavailable";
  return storage_failure(std::move(message));
}

}  // namespace

void Statement::note_bind(int rc) {
  // Keeps the first failure of a chain of binds; later results do not overwrite it.
  if (rc != SQLITE_OK && bind_error_ == SQLITE_OK) bind_error_ = rc;
}

Statement& Statement::bind(int index, std::nullptr_t) {
  note_bind(sqlite3_bind_null(stmt_.get(), index));
  return *this;
}
Statement& Statement::bind(int index, std::int64_t value) {
  note_bind(sqlite3_bind_int64(stmt_.get(), index, value));
  return *this;
}
Statement& Statement::bind(int index, double value) {
  note_bind(sqlite3_bind_double(stmt_.get(), index, value));
  return *this;
}
Statement& Statement::bind(int index, std::string_view value) {
  // SQLITE_TRANSIENT makes SQLite copy the text during the call, so a temporary such as
  // params.dump() in insert_task may die right afterwards.
  note_bind(sqlite3_bind_text64(stmt_.get(), index, value.data(), value.size(), SQLITE_TRANSIENT,
                                SQLITE_UTF8));
  return *this;
}

Statement& Statement::bind_pointer(int index, void* pointer, const char* type) {
  note_bind(sqlite3_bind_pointer(stmt_.get(), index, pointer, type, nullptr));
  return *this;
}

Result<bool> Statement::step() {
  // Stops before execution, since a parameter whose bind failed would otherwise run as NULL or as
  // its earlier value.
  if (bind_error_ != SQLITE_OK) {
    return storage_failure(std::string("binding a parameter failed: ") +
                           sqlite3_errstr(bind_error_));
  }
  const int rc = sqlite3_step(stmt_.get());
  if (rc == SQLITE_ROW) return true;
  if (rc == SQLITE_DONE) return false;
  return db_failure(db_, "query failed");
}

Status Statement::run() {
  KOVRA_TRY_VOID(step());
  return ok_status();
}

void Statement::reset() {
  // The return code is ignored because it repeats a failure step() has already reported. Resetting
  // alone keeps bound values, hence the separate clearing.
  sqlite3_reset(stmt_.get());
  sqlite3_clear_bindings(stmt_.get());
  bind_error_ = SQLITE_OK;
}

Result<Database> Database::open(const std::filesystem::path& path, bool read_only) {
  auto opened = sqlite::open_connection(path, read_only);
  Database db;
  // Stored before the check: a failed open can still yield a handle, which holds the error text
  // and has to be closed.
  db.db_ = std::move(opened.db);
  if (opened.rc != SQLITE_OK) return db_failure(db.db_.get(), "opening the database failed");
  sqlite3_busy_timeout(db.db_.get(), 5000);
  sqlite3_extended_result_codes(db.db_.get(), 1);
  return db;
}

Status Database::exec(std::string_view sql) {
  char* err = nullptr;
  // sqlite3_exec needs a terminated string, which a string_view does not promise.
  const std::string text(sql);
  if (sqlite3_exec(db_.get(), text.c_str(), nullptr, nullptr, &err) != SQLITE_OK) {
    std::string message = err != nullptr ? err : "unknown error";
    sqlite3_free(err);
    return storage_failure("statement failed: " + message);
  }
  return ok_status();
}

Result<Statement> Database::prepare(std::string_view sql) {
  auto stmt = sqlite::prepare_statement(db_.get(), sql);
  if (!stmt) return db_failure(db_.get(), "preparing a query failed");
  return Statement(db_.get(), std::move(stmt));
}

Result<Transaction> Transaction::begin(Database& db) {
  KOVRA_TRY_VOID(db.exec("BEGIN IMMEDIATE"));
  return Transaction(db);
}

Transaction::~Transaction() {
  // Also reached after a failed COMMIT, which leaves open_ true.
  if (open_) (void)db_->exec("ROLLBACK");
}

Status Transaction::commit() {
  // Counted as under way from before COMMIT until the count below has moved, so a reader that
  // spans several statements can tell whether a commit fell between them.
  g_committing.fetch_add(1);
  auto s = db_->exec("COMMIT");
  if (s) {
    open_ = false;
    g_commits.fetch_add(1);
  }
  g_committing.fetch_sub(1);
  return s;
}

std::uint64_t commit_generation() { return g_commits.load(); }

WriteEpoch write_epoch() {
  // Read before the count, so a commit starting in between either is already counted or moves the
  // count later.
  const bool quiet = g_committing.load() == 0;
  return {g_commits.load(), quiet};
}

bool unchanged_since(const WriteEpoch& epoch) {
  // The order matters: commit() raises g_commits before lowering g_committing, so once zero is
  // seen here, the finished commit shows in the count read next.
  return epoch.quiet && g_committing.load() == 0 && g_commits.load() == epoch.commits;
}

}  // namespace kovra::engine::store
