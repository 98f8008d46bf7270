// Owning handles over the SQLite C API and the calls made the same way by the engine's store and
// by the back end, which reads the engine's database on its own connection. Errors stay SQLite
// result codes here; each caller words them in its own error type.
#pragma once

#include <sqlite3.h>

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace kovra::sqlite {

struct ConnectionCloser {
  void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
struct StatementFinalizer {
  void operator()(sqlite3_stmt* s) const { sqlite3_finalize(s); }
};
using Connection = std::unique_ptr<sqlite3, ConnectionCloser>;
using StatementHandle = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;

// The connection is kept on failure too, as it holds the error message.
struct Opened {
  Connection db;
  int rc = SQLITE_OK;
};

// Opens without SQLite's own locking (each connection serves one thread at a time); a writable
// connection creates the file. A path holding a NUL byte is refused, as SQLite would open a
// shorter one.
Opened open_connection(const std::filesystem::path& path, bool read_only);

// The prepared statement, or null with the error left on the connection.
StatementHandle prepare_statement(sqlite3* db, std::string_view sql);

// The column's bytes as text; empty for NULL.
std::string column_text(sqlite3_stmt* stmt, int col);

}  // namespace kovra::sqlite
