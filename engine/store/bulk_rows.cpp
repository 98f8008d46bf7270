// Many rows written by one INSERT.
#include "store/bulk_rows.hpp"

#include <new>
#include <string>

namespace kovra::engine::store {

namespace {

constexpr const char* kPointerType = "kovra_bulk_rows";
constexpr int kSourceColumn = kBulkColumns;  // the hidden argument column

std::string table_declaration() {
  std::string sql = "CREATE TABLE x(";
  for (int i = 0; i < kBulkColumns; ++i) sql += "v" + std::to_string(i) + ", ";
  return sql + "source HIDDEN)";
}

struct Cursor {
  sqlite3_vtab_cursor base{};
  const BulkRows* rows = nullptr;
  std::size_t at = 0;
};

int connect(sqlite3* db, void*, int, const char* const*, sqlite3_vtab** out, char**) {
  const int rc = sqlite3_declare_vtab(db, table_declaration().c_str());
  if (rc != SQLITE_OK) return rc;
  auto* vtab = static_cast<sqlite3_vtab*>(sqlite3_malloc(sizeof(sqlite3_vtab)));
  if (vtab == nullptr) return SQLITE_NOMEM;
  *vtab = sqlite3_vtab{};
  *out = vtab;
  return SQLITE_OK;
}

int disconnect(sqlite3_vtab* vtab) {
  sqlite3_free(vtab);
  return SQLITE_OK;
}

// The rows come only through the argument: a plan without it has nothing to read.
int best_index(sqlite3_vtab*, sqlite3_index_info* info) {
  for (int i = 0; i < info->nConstraint; ++i) {
    const auto& c = info->aConstraint[i];
    if (c.iColumn == kSourceColumn && c.op == SQLITE_INDEX_CONSTRAINT_EQ && c.usable) {
      info->aConstraintUsage[i].argvIndex = 1;
      info->aConstraintUsage[i].omit = 1;
      info->estimatedCost = 1.0;
      return SQLITE_OK;
    }
  }
  return SQLITE_CONSTRAINT;
}

int open(sqlite3_vtab*, sqlite3_vtab_cursor** out) {
  auto* cursor = new (std::nothrow) Cursor();
  if (cursor == nullptr) return SQLITE_NOMEM;
  *out = &cursor->base;
  return SQLITE_OK;
}

int close(sqlite3_vtab_cursor* cur) {
  delete reinterpret_cast<Cursor*>(cur);
  return SQLITE_OK;
}

int filter(sqlite3_vtab_cursor* cur, int, const char*, int argc, sqlite3_value** argv) {
  auto* cursor = reinterpret_cast<Cursor*>(cur);
  cursor->rows = argc > 0
                     ? static_cast<const BulkRows*>(sqlite3_value_pointer(argv[0], kPointerType))
                     : nullptr;
  cursor->at = 0;
  return SQLITE_OK;
}

int next(sqlite3_vtab_cursor* cur) {
  ++reinterpret_cast<Cursor*>(cur)->at;
  return SQLITE_OK;
}

int eof(sqlite3_vtab_cursor* cur) {
  const auto* cursor = reinterpret_cast<Cursor*>(cur);
  return cursor->rows == nullptr || cursor->at >= cursor->rows->size();
}

int column(sqlite3_vtab_cursor* cur, sqlite3_context* ctx, int col) {
  const auto* cursor = reinterpret_cast<Cursor*>(cur);
  if (col < kBulkColumns) cursor->rows->column(cursor->at, col, ctx);
  return SQLITE_OK;
}

int rowid(sqlite3_vtab_cursor* cur, sqlite3_int64* out) {
  *out = static_cast<sqlite3_int64>(reinterpret_cast<Cursor*>(cur)->at);
  return SQLITE_OK;
}

// Eponymous only (no xCreate): the function exists on every connection it is registered on and
// cannot be made into a stored table.
const sqlite3_module kModule = {
    /* iVersion */ 0,
    /* xCreate */ nullptr,
    /* xConnect */ connect,
    /* xBestIndex */ best_index,
    /* xDisconnect */ disconnect,
    /* xDestroy */ nullptr,
    /* xOpen */ open,
    /* xClose */ close,
    /* xFilter */ filter,
    /* xNext */ next,
    /* xEof */ eof,
    /* xColumn */ column,
    /* xRowid */ rowid,
    /* xUpdate */ nullptr,
    /* xBegin */ nullptr,
    /* xSync */ nullptr,
    /* xCommit */ nullptr,
    /* xRollback */ nullptr,
    /* xFindFunction */ nullptr,
    /* xRename */ nullptr,
    /* xSavepoint */ nullptr,
    /* xRelease */ nullptr,
    /* xRollbackTo */ nullptr,
    /* xShadowName */ nullptr,
};

}  // namespace

Status register_bulk_rows(sqlite3* db) {
  if (sqlite3_create_module_v2(db, "bulk_rows", &kModule, nullptr, nullptr) != SQLITE_OK)
    return storage_failure(std::string("registering bulk_rows failed: ") + sqlite3_errmsg(db));
  return ok_status();
}

Status insert_bulk_rows(Database& db, std::string_view sql, const BulkRows& rows) {
  KOVRA_TRY(Statement stmt, db.prepare(sql));
  stmt.bind_pointer(1, const_cast<BulkRows*>(&rows), kPointerType);
  return stmt.run();
}

}  // namespace kovra::engine::store
