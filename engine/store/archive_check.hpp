// Whether a database file is a workspace this engine can take in whole: intact, holding exactly
// the tables, columns and indexes that a workspace of its schema version holds, with values of
// the kinds those columns keep and no row pointing at a missing one.
#pragma once

#include <filesystem>
#include <string>

#include "store/sqlite.hpp"

namespace kovra::engine::store {

// The schema version the database declares, or a defect text when it is none this engine reads.
Result<int> archive_version(Database& db);

// The first difference between the database's schema and that of a workspace of `version`,
// empty when there is none.
std::string schema_defect(Database& db, int version);

// SQLite's `integrity_check`; empty when the file is intact.
std::string integrity_defect(Database& db);

// `foreign_key_check` and the kinds of the stored values against the declared column types;
// empty when both pass. Asked only of a database whose schema passed.
std::string content_defect(Database& db);

// Every check above on a file opened read-only, without migrating it.
std::string archive_defect(const std::filesystem::path& file);

}  // namespace kovra::engine::store
