// RAII handles over the SQLite C API shared by the back end and the engine.
#include "kovra/sqlite_handles.hpp"

namespace kovra::sqlite {

// Opens connections, compiles statements and copies out column text, giving each raw SQLite
// pointer an owner or releasing it before returning.
Opened open_connection(const std::filesystem::path& path, bool read_only) {
  const std::string text = path.string();
  if (text.find('\0') != std::string::npos) return {nullptr, SQLITE_CANTOPEN};
  const int flags = read_only ? SQLITE_OPEN_READONLY : (SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
  sqlite3* raw = nullptr;
  const int rc = sqlite3_open_v2(text.c_str(), &raw, flags | SQLITE_OPEN_NOMUTEX, nullptr);
  return {Connection(raw), rc};
}

StatementHandle prepare_statement(sqlite3* db, std::string_view sql) {
  sqlite3_stmt* stmt = nullptr;
  // The length is passed, so the view needs no terminating NUL. Statements after the first are
  // ignored, as no tail pointer is taken.
  if (sqlite3_prepare_v2(db, sql.data(), static_cast<int>(sql.size()), &stmt, nullptr) !=
      SQLITE_OK) {
    sqlite3_finalize(stmt);
    return nullptr;
  }
  return StatementHandle(stmt);
}

std::string column_text(sqlite3_stmt* stmt, int col) {
  const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(stmt, col));
  if (p == nullptr) return {};
  // The byte count is read after the text call, which may convert the value; using it keeps
  // embedded NULs.
  return std::string(p, static_cast<std::size_t>(sqlite3_column_bytes(stmt, col)));
}

}  // namespace kovra::sqlite
