// Many rows written by one INSERT ... SELECT statement that reads them from memory. A statement
// per row opens its cursors afresh each time, so every index insert descends from the root; one
// statement keeps them open, and rows that go at the end of an index (a batch in close order, all
// of one import) are appended where the cursor already stands.
#pragma once

#include <sqlite3.h>

#include <cstddef>
#include <string_view>

#include "store/sqlite.hpp"

namespace kovra::engine::store {

// The rows in memory, read by column. A column's value is set with sqlite3_result_*; text may be
// handed over with SQLITE_STATIC, since the source outlives the statement.
class BulkRows {
 public:
  virtual ~BulkRows() = default;
  virtual std::size_t size() const = 0;
  virtual void column(std::size_t row, int col, sqlite3_context* ctx) const = 0;
};

// How many columns `bulk_rows` offers: v0 .. v31.
inline constexpr int kBulkColumns = 32;

// Makes the table-valued function `bulk_rows(?)` known to a connection: its columns v0 .. v31 are
// those of the BulkRows bound to its argument with bind_bulk_rows.
Status register_bulk_rows(sqlite3* db);

// Runs `sql`, an INSERT whose SELECT reads `FROM bulk_rows(?1)`, over `rows`.
Status insert_bulk_rows(Database& db, std::string_view sql, const BulkRows& rows);

}  // namespace kovra::engine::store
