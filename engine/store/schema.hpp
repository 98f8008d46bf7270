// The workspace database's schema, as a list of forward migrations. The version is kept in
// PRAGMA user_version; a database is brought up to date when the engine opens it.
#pragma once

#include <span>
#include <string_view>

#include "store/sqlite.hpp"

namespace kovra::engine::store {

struct Migration {
  int version;
  std::string_view sql;
};

std::span<const Migration> migrations();
int schema_version();

// Applies every migration above the database's version, each in its own transaction.
Status migrate(Database& db);
// The same, stopping at `target`: the schema a database of that version holds.
Status migrate(Database& db, int target);

}  // namespace kovra::engine::store
