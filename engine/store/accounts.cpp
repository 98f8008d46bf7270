// The accounts table: rows in the shape the account list reads.
#include "store/accounts.hpp"

#include <array>
#include <string_view>

#include "common/ids.hpp"
#include "common/text.hpp"
#include "common/time_text.hpp"
#include "kovra/json_depth.hpp"

namespace kovra::engine::store {

namespace {

// Creates, reads, patches and deletes account rows, and turns each row into one JSON object. Both
// readers use this column list with read_row, which picks columns by position, so the two must
// change together. A patch becomes an UPDATE built from kPatchFields, is checked and bound value
// by value, and ends by reading the row back through get_account. No function here opens a
// transaction, so a caller that needs several of these steps to succeed or fail together must open
// one around them.
constexpr std::string_view kSelect =
    "SELECT id, name, broker, account_no, currency, leverage, source_type, timezone, tags, "
    "base_currency, archived, created_at, last_imported_at, note, analysis_basis_json, "
    "imported_analysis_basis_json, record_kind FROM accounts";

// NULL, unreadable text and JSON of another type all become {}, so one bad row cannot fail a whole
// account list.
Json parse_object(const std::optional<std::string>& text) {
  if (!text) return Json::object();
  Json v = compute::parse_bounded_json_or_discarded(*text);
  return v.is_object() ? v : Json::object();
}

// The list is kept whole or dropped whole: stored text of ["a", 3] gives [], not ["a"].
Json parse_tags(const std::optional<std::string>& text) {
  if (!text) return Json::array();
  Json v = compute::parse_bounded_json_or_discarded(*text);
  if (!v.is_array()) return Json::array();
  for (const auto& e : v) {
    if (!e.is_string()) return Json::array();
  }
  return v;
}

Json text_or_null(const std::optional<std::string>& t) { return t ? Json(*t) : Json(nullptr); }

// The indexes follow the order of kSelect, from id at 0 to record_kind at 16. A column inserted in
// the middle shifts each later index, so new ones are easiest to add at the end. NULL turns into a
// default for most columns, but source_type, base_currency and last_imported_at stay null for the
// caller to see.
Json read_row(const Statement& s) {
  return Json{
      {"id", s.text(0)},
      {"name", s.text(1)},
      {"broker", s.optional_text(2).value_or("")},
      {"account_no", s.optional_text(3).value_or("")},
      {"currency", s.optional_text(4).value_or("USD")},
      {"leverage", s.optional_int64(5).value_or(100)},
      {"source_type", text_or_null(s.optional_text(6))},
      {"timezone", s.optional_text(7).value_or("UTC")},
      {"tags", parse_tags(s.optional_text(8))},
      {"base_currency", text_or_null(s.optional_text(9))},
      {"archived", s.optional_int64(10).value_or(0) != 0},
      {"created_at", s.optional_text(11).value_or("")},
      {"last_imported_at", text_or_null(s.optional_text(12))},
      {"note", s.optional_text(13).value_or("")},
      {"analysis_basis", parse_object(s.optional_text(14))},
      {"imported_analysis_basis", parse_object(s.optional_text(15))},
      {"record_kind", s.optional_text(16).value_or("unknown")},
  };
}

// Patchable keys and their columns; the column names never come from the caller.
struct PatchField {
  // The name used in the patch, which can differ from the column: analysis_basis is stored in
  // analysis_basis_json.
  std::string_view key;
  std::string_view column;
  // Chooses the check and the binding in bind_patch_value. Text may be empty but not null,
  // NonEmptyText may be neither, and OptionalText accepts null.
  enum Kind { Text, NonEmptyText, OptionalText, Integer, Boolean, TagList, Object } kind;
};
// A key left out of this table, such as id or record_kind, is refused by update_account. The array
// size must match the list: an extra entry fails to compile, but a size too large leaves a blank
// entry whose key is "".
constexpr std::array<PatchField, 11> kPatchFields = {{
    {"name", "name", PatchField::NonEmptyText},
    {"broker", "broker", PatchField::Text},
    {"account_no", "account_no", PatchField::Text},
    {"currency", "currency", PatchField::NonEmptyText},
    {"leverage", "leverage", PatchField::Integer},
    {"timezone", "timezone", PatchField::NonEmptyText},
    {"tags", "tags", PatchField::TagList},
    {"base_currency", "base_currency", PatchField::OptionalText},
    {"archived", "archived", PatchField::Boolean},
    {"note", "note", PatchField::Text},
    {"analysis_basis", "analysis_basis_json", PatchField::Object},
}};

Status too_long(const std::string& key, std::size_t limit) {
  return invalid_params(key + " must be at most " + std::to_string(limit) + " bytes");
}

// Checks one patch value against its field's kind and binds it at the given index. The statement
// has not run yet at this point, so a failure on any field leaves the whole row unchanged.
Status bind_patch_value(Statement& stmt, int index, const PatchField& f, const Json& v) {
  const std::string key(f.key);
  // A note may be long; every other text is a name.
  const std::size_t limit = f.key == "note" ? kMaxNoteBytes : kMaxNameBytes;
  switch (f.kind) {
    case PatchField::Text:
    case PatchField::NonEmptyText: {
      if (!v.is_string()) return invalid_params(key + " must be a string");
      // Trimming comes before both checks, so a name of blanks counts as empty and outer blanks do
      // not use up the length limit.
      std::string t = trimmed(v.get<std::string>());
      if (f.kind == PatchField::NonEmptyText && t.empty()) {
        return invalid_params(key + " must not be empty");
      }
      if (t.size() > limit) return too_long(key, limit);
      stmt.bind(index, t);
      return ok_status();
    }
    case PatchField::OptionalText: {
      if (v.is_null()) {
        // Stores SQL NULL, which read_row gives back as null; an empty string is stored as ""
        // instead.
        stmt.bind(index, nullptr);
        return ok_status();
      }
      if (!v.is_string()) return invalid_params(key + " must be a string or null");
      std::string t = trimmed(v.get<std::string>());
      if (t.size() > limit) return too_long(key, limit);
      stmt.bind(index, t);
      return ok_status();
    }
    case PatchField::Integer:
      // The type test must come first, since get would throw on a string. A float such as 100.0 is
      // refused even though its value is whole.
      if (!v.is_number_integer() || v.get<std::int64_t>() <= 0) {
        return invalid_params(key + " must be a positive integer");
      }
      stmt.bind(index, v.get<std::int64_t>());
      return ok_status();
    case PatchField::Boolean:
      if (!v.is_boolean()) return invalid_params(key + " must be a boolean");
      stmt.bind(index, v.get<bool>() ? std::int64_t{1} : std::int64_t{0});
      return ok_status();
    case PatchField::TagList:
      if (!v.is_array()) return invalid_params(key + " must be a list of strings");
      if (v.size() > kMaxTagCount) {
        return invalid_params(key + " must hold at most " + std::to_string(kMaxTagCount) + " tags");
      }
      for (const auto& e : v) {
        if (!e.is_string()) return invalid_params(key + " must be a list of strings");
        if (e.get_ref<const std::string&>().size() > kMaxTagBytes)
          return too_long(key + " entries", kMaxTagBytes);
      }
      // Tags are stored as JSON text in one column, the form parse_tags reads back.
      stmt.bind(index, v.dump());
      return ok_status();
    case PatchField::Object:
      if (v.is_null()) {
        // Null clears the stored object, and read_row then shows it as {}.
        stmt.bind(index, nullptr);
        return ok_status();
      }
      if (!v.is_object()) return invalid_params(key + " must be an object or null");
      stmt.bind(index, v.dump());
      return ok_status();
  }
  return ok_status();
}

// Turns an UPDATE or DELETE that matched no row into a not-found failure. Call it straight after
// the statement, before another write on the same connection replaces the count.
Status expect_one_change(Database& db, const std::string& id) {
  if (db.changes() == 0) return not_found("account not found: " + id);
  return ok_status();
}

}  // namespace

// Six of the seventeen columns get fixed starting values in the SQL, among them an empty tag list
// and archived 0, which leaves eleven to bind. The id is generated here and returned, as the
// caller has no other way to learn it.
Result<std::string> insert_account(Database& db, const NewAccount& a) {
  KOVRA_TRY(
      auto stmt,
      db.prepare(
          "INSERT INTO accounts (id, name, broker, account_no, currency, leverage, source_type, "
          "timezone, tags, base_currency, archived, created_at, last_imported_at, note, "
          "analysis_basis_json, imported_analysis_basis_json, record_kind) "
          "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, '[]', NULL, 0, ?9, NULL, '', NULL, ?10, ?11)"));
  std::string id = new_id();
  stmt.bind(1, id)
      .bind(2, a.name)
      .bind(3, a.broker)
      .bind(4, a.account_no)
      .bind(5, a.currency)
      .bind(6, a.leverage)
      .bind(7, a.source_type)
      .bind(8, a.timezone)
      .bind(9, now_utc_text())
      .bind(10, a.imported_analysis_basis.dump())
      .bind(11, a.record_kind);
  KOVRA_TRY_VOID(stmt.run());
  return id;
}

Result<Json> get_account(Database& db, const std::string& id) {
  KOVRA_TRY(auto stmt, db.prepare(std::string(kSelect) + " WHERE id = ?1"));
  stmt.bind(1, id);
  KOVRA_TRY(auto row, stmt.step());
  if (!row) return not_found("account not found: " + id);
  return read_row(stmt);
}

Result<Json> list_accounts(Database& db, bool archived, bool include_library) {
  std::string sql(kSelect);
  sql += " WHERE archived = ?1";
  // In SQL, NULL <> 'ea_library' is not true, so without COALESCE accounts with no source type
  // would vanish from the list.
  if (!include_library) sql += " AND COALESCE(source_type, '') <> 'ea_library'";
  sql += " ORDER BY created_at DESC";
  KOVRA_TRY(auto stmt, db.prepare(sql));
  stmt.bind(1, archived);
  Json out = Json::array();
  KOVRA_TRY_VOID(for_each_row(stmt, [&] { out.push_back(read_row(stmt)); }));
  return out;
}

// Builds the SET clause while walking the patch, numbering placeholders as it goes. For
// {"archived": true, "note": "x"} the SQL reads archived = ?1, note = ?2 WHERE id = ?3. Only
// column names from kPatchFields enter the text; the values are bound.
Result<Json> update_account(Database& db, const std::string& id, const Json& patch) {
  if (patch.is_null()) return get_account(db, id);
  if (!patch.is_object()) return invalid_params("patch must be an object");
  std::string sql = "UPDATE accounts SET ";
  std::vector<std::pair<const PatchField*, const Json*>> fields;
  for (const auto& [key, value] : patch.items()) {
    const PatchField* field = nullptr;
    for (const auto& f : kPatchFields) {
      if (f.key == key) field = &f;
    }
    if (field == nullptr) return invalid_params("unknown account field: " + key);
    if (!fields.empty()) sql += ", ";
    sql += std::string(field->column) + " = ?" + std::to_string(fields.size() + 1);
    // Keeps pointers into the table and the patch rather than copies; both outlive this vector.
    fields.emplace_back(field, &value);
  }
  // An empty patch would leave a SET clause with nothing in it, which is not valid SQL, so it is
  // answered as a plain read.
  if (fields.empty()) return get_account(db, id);
  sql += " WHERE id = ?" + std::to_string(fields.size() + 1);
  KOVRA_TRY(auto stmt, db.prepare(sql));
  // Binding repeats the order in which the placeholders were written, so field i goes to ?i+1 and
  // the id takes the number after the last field.
  for (std::size_t i = 0; i < fields.size(); ++i) {
    KOVRA_TRY_VOID(
        bind_patch_value(stmt, static_cast<int>(i + 1), *fields[i].first, *fields[i].second));
  }
  stmt.bind(static_cast<int>(fields.size() + 1), id);
  KOVRA_TRY_VOID(stmt.run());
  KOVRA_TRY_VOID(expect_one_change(db, id));
  return get_account(db, id);
}

Status set_archived(Database& db, const std::string& id, bool archived) {
  KOVRA_TRY(auto stmt, db.prepare("UPDATE accounts SET archived = ?1 WHERE id = ?2"));
  stmt.bind(1, archived).bind(2, id);
  if (auto s = stmt.run(); !s) return s;
  return expect_one_change(db, id);
}

Status delete_account(Database& db, const std::string& id) {
  // Trades, cash flows and import batches go with the account (foreign-key cascade).
  KOVRA_TRY(auto stmt, db.prepare("DELETE FROM accounts WHERE id = ?1"));
  stmt.bind(1, id);
  if (auto s = stmt.run(); !s) return s;
  return expect_one_change(db, id);
}

// Writes the import time and its basis in one statement, so a reader never sees one without the
// other. It does not look at the change count: an unknown id writes nothing and still returns
// success.
Status touch_last_import(Database& db, const std::string& id, const std::string& when,
                         const Json& imported_basis) {
  KOVRA_TRY(
      auto stmt,
      db.prepare("UPDATE accounts SET last_imported_at = ?1, imported_analysis_basis_json = ?2 "
                 "WHERE id = ?3"));
  stmt.bind(1, when).bind(2, imported_basis.dump()).bind(3, id);
  return stmt.run();
}

}  // namespace kovra::engine::store
