// Whether a database file is a workspace this engine can take in whole.
#include "store/archive_check.hpp"

#include <map>
#include <vector>

#include "store/schema.hpp"

namespace kovra::engine::store {

namespace {

// Compares a database with what this engine's own migrations build and reports the first
// difference as text, an empty string meaning there is none. archive_defect runs the checks in
// order: version, integrity, schema, content. The schema check reads two Schema maps through
// schema_of, one from the file and one from an in-memory database migrated to the same version,
// and compares them in both directions. Declarations, references and index keys are flattened to
// text, so comparing them is plain string equality.
struct Column {
  std::string name;
  std::string declared;  // type, NOT NULL, default and key position, as one comparable text
  std::string type;
};

struct Object {
  std::string type;   // table or index (views and triggers only ever as strangers)
  std::string table;  // the indexed table
  std::vector<Column> columns;
  std::string shape;  // references of a table, key columns of an index
};

using Schema = std::map<std::string, Object>;

Result<std::vector<Column>> columns_of(Database& db, const std::string& table) {
  KOVRA_TRY(auto stmt, db.prepare("SELECT name, type, \"notnull\", IFNULL(dflt_value, ''), pk "
                                  "FROM pragma_table_info(?1)"));
  stmt.bind(1, table);
  std::vector<Column> out;
  KOVRA_TRY_VOID(for_each_row(stmt, [&] {
    out.push_back({stmt.text(0),
                   stmt.text(1) + (stmt.int64(2) ? " NOT NULL" : "") + " DEFAULT " + stmt.text(3) +
                       " KEY " + std::to_string(stmt.int64(4)),
                   stmt.text(1)});
  }));
  return out;
}

Result<std::string> references_of(Database& db, const std::string& table) {
  // Ordering by id, then seq keeps the columns of a composite key together and in order. A column
  // a that references t(b) with ON DELETE CASCADE adds "a->t.b CASCADE;".
  KOVRA_TRY(auto stmt, db.prepare("SELECT \"table\", \"from\", IFNULL(\"to\", ''), on_delete "
                                  "FROM pragma_foreign_key_list(?1) ORDER BY id, seq"));
  stmt.bind(1, table);
  std::string out;
  KOVRA_TRY_VOID(for_each_row(stmt, [&] {
    out += stmt.text(1) + "->" + stmt.text(0) + "." + stmt.text(2) + " " + stmt.text(3) + ";";
  }));
  return out;
}

Result<std::string> index_keys(Database& db, const std::string& index) {
  KOVRA_TRY(auto stmt, db.prepare("SELECT IFNULL(name, '(expression)') FROM pragma_index_xinfo(?1) "
                                  "WHERE key = 1 ORDER BY seqno"));
  stmt.bind(1, index);
  std::string out;
  KOVRA_TRY_VOID(for_each_row(stmt, [&] { out += stmt.text(0) + ","; }));
  return out;
}

// The named objects of the database; SQLite's own (automatic indexes, statistics) are left out.
Result<Schema> schema_of(Database& db) {
  // The underscore is a wildcard in LIKE; unescaped, a table called sqlitedata would be left out
  // as well.
  KOVRA_TRY(auto stmt, db.prepare("SELECT type, name, tbl_name FROM sqlite_master "
                                  "WHERE name NOT LIKE 'sqlite\\_%' ESCAPE '\\'"));
  Schema out;
  KOVRA_TRY_VOID(for_each_row(stmt, [&] {
    out[stmt.text(1)] = Object{stmt.text(0), stmt.text(2), {}, {}};
  }));
  // The details are filled in after the listing is complete. Other types, views and triggers, keep
  // empty columns and shape: their name and type are enough to refuse them.
  for (auto& [name, object] : out) {
    if (object.type == "table") {
      KOVRA_TRY(object.columns, columns_of(db, name));
      KOVRA_TRY(object.shape, references_of(db, name));
    } else if (object.type == "index") {
      KOVRA_TRY(object.shape, index_keys(db, name));
    }
  }
  return out;
}

// The schema a workspace of `version` holds, built by this engine's own migrations.
Result<Schema> reference_schema(int version) {
  KOVRA_TRY(auto db, Database::open(":memory:"));
  KOVRA_TRY_VOID(migrate(db, version));
  return schema_of(db);
}

// The pointer goes into `columns`, so it holds only while that vector lives unchanged. Names must
// match exactly, case included.
const Column* find_column(const std::vector<Column>& columns, const std::string& name) {
  for (const auto& c : columns) {
    if (c.name == name) return &c;
  }
  return nullptr;
}

// Missing or differently declared columns are reported before extra ones, and references last. The
// position of a column is not compared.
std::string table_defect(const std::string& name, const Object& want, const Object& have,
                         const std::string& of_version) {
  for (const auto& c : want.columns) {
    const Column* found = find_column(have.columns, c.name);
    if (found == nullptr) return "table " + name + " has no column " + c.name;
    if (found->declared != c.declared) {
      return "column " + name + "." + c.name + " is not declared as " + of_version + " declares it";
    }
  }
  for (const auto& c : have.columns) {
    if (find_column(want.columns, c.name) == nullptr) {
      return "table " + name + " has a column " + c.name + " that " + of_version + " does not have";
    }
  }
  // Both loops have passed, so the two sides hold the same set of names; a different count can
  // only come from a repeated one.
  if (have.columns.size() != want.columns.size()) return "table " + name + " repeats a column";
  if (have.shape != want.shape) {
    return "the references of table " + name + " are not those of " + of_version;
  }
  return {};
}

// The storage classes a column of this declared type may hold besides NULL.
std::string allowed_classes(const std::string& type) {
  if (type == "TEXT") return "'text'";
  if (type == "INTEGER") return "'integer'";
  if (type == "REAL") return "'real', 'integer'";
  // Empty for every other declared type, which content_defect takes as nothing to check.
  return {};
}

// An error's message comes back in the same string as a result would, and no row gives an empty
// string. A caller that waits for one exact answer, as integrity_defect does for "ok", thus treats
// a failed query as a defect.
std::string first_text(Database& db, const std::string& sql) {
  auto stmt = db.prepare(sql);
  if (!stmt) return stmt.error().message;
  auto row = stmt->step();
  if (!row) return row.error().message;
  return *row ? stmt->text(0) : std::string();
}

}  // namespace

std::string integrity_defect(Database& db) {
  const std::string integrity = first_text(db, "PRAGMA integrity_check");
  if (integrity == "ok") return {};
  return integrity.empty() ? "integrity check gave no answer" : "integrity check: " + integrity;
}

Result<int> archive_version(Database& db) {
  KOVRA_TRY(auto stmt, db.prepare("PRAGMA user_version"));
  KOVRA_TRY(auto row, stmt.step());
  const std::int64_t v = row ? stmt.int64(0) : 0;
  // SQLite reports user_version 0 for a database where it was never set, so 0 marks a file no
  // migration has stamped.
  if (v < 1) return invalid_params("not a workspace database (no schema version)");
  if (v > schema_version()) {
    return invalid_params("written by a newer engine (schema " + std::to_string(v) + ")");
  }
  // Here v lies between 1 and schema_version(), so narrowing to int loses nothing.
  return static_cast<int>(v);
}

std::string schema_defect(Database& db, int version) {
  auto want = reference_schema(version);
  if (!want) return "cannot build the reference schema: " + want.error().message;
  auto have = schema_of(db);
  if (!have) return have.error().message;
  const std::string of_version = "a workspace of schema " + std::to_string(version);
  for (const auto& [name, object] : *want) {
    auto it = have->find(name);
    // The type counts too: a view that bears the name of an expected table is reported as the
    // table missing.
    if (it == have->end() || it->second.type != object.type) {
      return object.type + " " + name + " is missing";
    }
    if (object.type == "table") {
      if (auto defect = table_defect(name, object, it->second, of_version); !defect.empty()) {
        return defect;
      }
    } else if (it->second.table != object.table || it->second.shape != object.shape) {
      return "index " + name + " is not that of " + of_version;
    }
  }
  // The first pass found everything expected; this one finds what is left over, and is where a
  // view or trigger the migrations do not create is refused.
  for (const auto& [name, object] : *have) {
    if (want->find(name) == want->end()) {
      return "it holds a " + object.type + " " + name + " that " + of_version + " does not have";
    }
  }
  return {};
}

// Column and table names go into the SQL text as they stand, so schema_defect must have passed
// first: then they are the names the migrations gave.
std::string content_defect(Database& db) {
  {
    auto stmt = db.prepare("PRAGMA foreign_key_check");
    if (!stmt) return stmt.error().message;
    auto row = stmt->step();
    if (!row) return row.error().message;
    if (*row) {
      return "a row of " + stmt->text(0) + " (rowid " + stmt->text(1) +
             ") refers to a missing row of " + stmt->text(2);
    }
  }
  auto schema = schema_of(db);
  if (!schema) return schema.error().message;
  for (const auto& [name, object] : *schema) {
    if (object.type != "table") continue;
    // One scan per table: the first column holding a value of a kind it does not keep.
    std::string cases;
    for (const auto& c : object.columns) {
      const std::string allowed = allowed_classes(c.type);
      if (allowed.empty()) continue;
      // An INTEGER column n holding text makes its WHEN branch yield "n (text)", which ends up in
      // the message as "column t.n (text) holds a value of another kind" for table t.
      cases += " WHEN typeof(\"" + c.name + "\") NOT IN ('null', " + allowed + ") THEN '" + c.name +
               " (' || typeof(\"" + c.name + "\") || ')'";
    }
    // A CASE without any WHEN is a syntax error, so a table with no checkable column is skipped.
    if (cases.empty()) continue;
    // CASE has no ELSE: a row with no bad value gives NULL and is filtered out, and LIMIT 1 ends
    // the scan at the first bad row.
    const std::string found =
        first_text(db, "SELECT bad FROM (SELECT CASE" + cases + " END AS bad FROM \"" + name +
                           "\") WHERE bad IS NOT NULL LIMIT 1");
    if (!found.empty()) return "column " + name + "." + found + " holds a value of another kind";
  }
  return {};
}

std::string archive_defect(const std::filesystem::path& file) {
  auto db = Database::open(file, true);
  if (!db) return db.error().message;
  // The version is read first because schema_defect needs it to build its reference.
  auto version = archive_version(*db);
  if (!version) return version.error().message;
  // Integrity first: a damaged file can answer the schema questions wrongly.
  if (auto defect = integrity_defect(*db); !defect.empty()) return defect;
  if (auto defect = schema_defect(*db, *version); !defect.empty()) return defect;
  return content_defect(*db);
}

}  // namespace kovra::engine::store
