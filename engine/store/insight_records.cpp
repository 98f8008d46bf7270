// The user's small insight records: the later-segment start per account, a sector tag per account,
// saved portfolio searches and equity-control rule presets.
#include "store/insight_records.hpp"

#include <cmath>

#include "common/ids.hpp"
#include "common/text.hpp"
#include "common/time_text.hpp"
#include "kovra/json_depth.hpp"
#include "store/accounts.hpp"
#include "store/projects.hpp"
#include "store/record_params.hpp"

namespace kovra::engine::store {

using Json = nlohmann::json;

namespace {

constexpr std::size_t kMaxNoteBytes = 2000;
constexpr std::size_t kMaxSectorBytes = 128;
constexpr std::size_t kMaxColorBytes = 32;
constexpr std::size_t kMaxDescriptionBytes = 2000;
constexpr std::size_t kMaxRecordNameBytes = 200;
// Measured on the compact JSON text that is stored, so 65,536 bytes.
constexpr std::size_t kMaxConstraintsBytes = 64 * 1024;
// A search result with its curves and matrix for a project of many accounts stays well below.
constexpr std::size_t kMaxResultBytes = 4 * 1024 * 1024;
// These two limits count the rows of the whole table, not those of one account or project.
constexpr std::int64_t kMaxPortfolioSaves = 500;
constexpr std::int64_t kMaxPresets = 200;
constexpr std::size_t kMaxRules = 20;
constexpr std::size_t kMaxRuleParams = 16;
// Serves both the id of a rule and the names of its parameters.
constexpr std::size_t kMaxRuleKeyBytes = 64;
constexpr std::int64_t kMaxK = 1000;
constexpr std::string_view kDefaultSectorColor = "#64748b";

// A table name cannot be bound as a parameter, so it is joined into the SQL. It must stay a
// literal of this file and not come from request data.
Result<std::int64_t> count_rows(Database& db, std::string_view table) {
  KOVRA_TRY(auto stmt, db.prepare("SELECT COUNT(*) FROM " + std::string(table)));
  KOVRA_TRY_VOID(stmt.step());
  return stmt.int64(0);
}

Status below_limit(Database& db, std::string_view table, std::int64_t limit,
                   std::string_view what) {
  KOVRA_TRY(auto n, count_rows(db, table));
  // Called before the insert, so the test is >=: with 499 saved searches the 500th is still
  // accepted, and with 500 the next one is refused.
  if (n >= limit) {
    return invalid_params("at most " + std::to_string(limit) + " " + std::string(what) +
                          " can be kept; delete one first");
  }
  return ok_status();
}

// Removes a record by its key; {deleted: false} when there was none.
Result<Json> delete_keyed(Database& db, std::string_view table, std::string_view column,
                          const std::string& key) {
  // Table and column are joined into the SQL and must be literals of this file; the key, which
  // comes from the caller, is bound.
  KOVRA_TRY(auto stmt, db.prepare("DELETE FROM " + std::string(table) + " WHERE " +
                                  std::string(column) + " = ?1"));
  stmt.bind(1, key);
  KOVRA_TRY_VOID(stmt.run());
  // changes() reports on the latest statement, so it is read directly after the delete. The key is
  // returned under its column's name, for example {"deleted":true,"account_id":"..."} for a mark.
  return Json{{"deleted", db.changes() > 0}, {std::string(column), key}};
}

// Removes a record by its id, failing as not found when there is none.
Result<Json> delete_by_id(Database& db, std::string_view table, const std::string& id,
                          std::string_view what) {
  KOVRA_TRY(Json out, delete_keyed(db, table, "id", id));
  if (!out["deleted"].get<bool>()) return not_found(std::string(what) + " not found: " + id);
  return out;
}

// Only text that does not parse gives the fallback. The text "null", which bounded_json writes for
// an absent value, parses and comes back as null.
Json parsed_or(const std::string& text, Json fallback) {
  Json v = compute::parse_bounded_json_or_discarded(text);
  return v.is_discarded() ? fallback : v;
}

// --- later-segment marks ---

constexpr std::string_view kMarkSelect =
    "SELECT account_id, oos_start_date, note, updated_at FROM oos_marks";

// Reads by position, so it must follow the column order of kMarkSelect, which both the list and
// the upsert use.
Json mark_row(const Statement& s) {
  return Json{{"account_id", s.text(0)},
              {"oos_start_date", s.text(1)},
              {"note", s.text(2)},
              {"updated_at", s.text(3)}};
}

Result<std::string> calendar_date(const Json& p, const char* key) {
  auto it = p.find(key);
  // The type is tested first because get_ref throws on a value that is not a string. The length
  // must be exactly 10, so a date with a time such as "2024-03-01T00:00", 16 characters, is
  // refused. The text is returned as it came.
  if (it == p.end() || !it->is_string() || it->get_ref<const std::string&>().size() != 10 ||
      !parse_date_start(it->get_ref<const std::string&>())) {
    return invalid_params(std::string(key) + " must be a calendar date YYYY-MM-DD");
  }
  return it->get<std::string>();
}

// --- sector tags ---

constexpr std::string_view kTagSelect =
    "SELECT account_id, sector, color, description, updated_at FROM sector_tags";

// Must follow the column order of kTagSelect.
Json tag_row(const Statement& s) {
  return Json{{"account_id", s.text(0)},
              {"sector", s.text(1)},
              {"color", s.text(2)},
              {"description", s.text(3)},
              {"updated_at", s.text(4)}};
}

// --- saved portfolio searches ---

Json save_entry(const Statement& s) {
  // Needs the same first five columns from the list and from get_portfolio_save, which adds its
  // two after them. A NULL k stays null, so a search saved without k differs from one saved with
  // 0.
  auto project = s.optional_text(2);
  auto k = s.optional_int64(3);
  return Json{{"id", s.text(0)},
              {"name", s.text(1)},
              {"project_id", project ? Json(*project) : Json(nullptr)},
              {"k", k ? Json(*k) : Json(nullptr)},
              {"created_at", s.text(4)}};
}

Result<std::string> bounded_json(const Json& p, const char* key, std::size_t limit,
                                 bool object_only) {
  auto it = p.find(key);
  // An absent value is stored as the JSON text "null", not as an SQL NULL, so reading it back goes
  // through the same parse as any other value.
  if (it == p.end() || it->is_null()) return std::string("null");
  if (object_only && !it->is_object()) {
    return invalid_params(std::string(key) + " must be an object or null");
  }
  // The limit applies to the compact dump, whatever spacing the request had: {"a": 1} counts as 7
  // bytes. The same text is what gets stored.
  std::string text = it->dump();
  if (text.size() > limit) {
    return invalid_params(std::string(key) + " must be at most " + std::to_string(limit) +
                          " bytes as JSON");
  }
  return text;
}

// A project is optional: an absent, null or empty project_id all mean none. Any other string is
// looked up with get_project, whose failure is passed on and stops the save.
Result<std::optional<std::string>> existing_project(Database& db, const Json& p) {
  auto it = p.find("project_id");
  if (it == p.end() || it->is_null()) return std::optional<std::string>();
  if (!it->is_string()) return invalid_params("project_id must be a string or null");
  if (it->get_ref<const std::string&>().empty()) return std::optional<std::string>();
  KOVRA_TRY_VOID(get_project(db, it->get<std::string>()));
  return std::optional<std::string>(it->get<std::string>());
}

// --- equity-control presets ---

// The rules as stored: [{id, params}] with every parameter a finite number.
Result<Json> preset_rules(const Json& p) {
  // find() on JSON that is not an object returns end(), so parameters of the wrong shape get this
  // same message.
  auto it = p.find("rules");
  if (it == p.end() || !it->is_array()) return invalid_params("rules must be an array");
  if (it->size() > kMaxRules) {
    return invalid_params("rules must hold at most " + std::to_string(kMaxRules) + " rules");
  }
  Json out = Json::array();
  for (const Json& rule : *it) {
    if (!rule.is_object()) return invalid_params("each rule must be an object {id, params}");
    KOVRA_TRY(auto id, record_text(rule, "id", kMaxRuleKeyBytes, "", Trim::No, Blank::Refused));
    // Starts as an empty object, so a rule without params, or with null, is stored as {} and
    // readers find an object either way.
    Json params = Json::object();
    if (auto ps = rule.find("params"); ps != rule.end() && !ps->is_null()) {
      if (!ps->is_object() || ps->size() > kMaxRuleParams) {
        return invalid_params("params of rule " + id + " must be an object of at most " +
                              std::to_string(kMaxRuleParams) + " numbers");
      }
      for (const auto& [key, value] : ps->items()) {
        // is_number comes before get<double>, which would throw on a text or null. Infinity and
        // NaN are refused because JSON has no form for them and dump() would write null.
        if (key.empty() || key.size() > kMaxRuleKeyBytes || !value.is_number() ||
            !std::isfinite(value.get<double>())) {
          return invalid_params("params of rule " + id + " must map short keys to finite numbers");
        }
        // Copies the value itself and not the double used for the check, so an integer 3 is stored
        // as 3 and not as 3.0.
        params[key] = value;
      }
    }
    // Only id and params are carried over; other fields of the rule are dropped.
    out.push_back(Json{{"id", std::move(id)}, {"params", std::move(params)}});
  }
  return out;
}

// Two presets of one name could not be told apart in the page's list; names are compared without
// the blanks at their ends, as the user reads them.
Status name_is_free(Database& db, const std::string& name) {
  // The stored names keep their end blanks, so each is trimmed here instead of being compared in
  // SQL: "Stop" and " Stop " clash. Reading every name is affordable, as kMaxPresets bounds the
  // table.
  KOVRA_TRY(auto stmt, db.prepare("SELECT name FROM equity_presets"));
  bool taken = false;
  const std::string wanted = trimmed(name);
  KOVRA_TRY_VOID(for_each_row(stmt, [&] { taken = taken || trimmed(stmt.text(0)) == wanted; }));
  if (taken) return invalid_params("a preset named \"" + wanted + "\" already exists");
  return ok_status();
}

// Rules that no longer parse read as an empty array, so one damaged row does not make the whole
// list fail.
Json preset_row(const Statement& s) {
  return Json{{"id", s.text(0)},
              {"name", s.text(1)},
              {"rules", parsed_or(s.text(2), Json::array())},
              {"created_at", s.text(3)}};
}

}  // namespace

Result<Json> list_oos_marks(Database& db) {
  KOVRA_TRY(auto stmt, db.prepare(std::string(kMarkSelect) + " ORDER BY account_id"));
  Json marks = Json::array();
  KOVRA_TRY_VOID(for_each_row(stmt, [&] { marks.push_back(mark_row(stmt)); }));
  return Json{{"marks", std::move(marks)}};
}

// Both fields are checked before the database is touched, and get_account then stops a mark for an
// account it cannot return. Each account has one mark: a second call replaces date and note
// together and does not merge them with the earlier ones.
Result<Json> upsert_oos_mark(Database& db, const std::string& account_id, const Json& p) {
  KOVRA_TRY(auto date, calendar_date(p, "oos_start_date"));
  KOVRA_TRY(auto note, record_text(p, "note", kMaxNoteBytes, ""));
  KOVRA_TRY_VOID(get_account(db, account_id));
  KOVRA_TRY(auto stmt, db.prepare("INSERT INTO oos_marks (account_id, oos_start_date, note, "
                                  "updated_at) VALUES (?1, ?2, ?3, ?4) ON CONFLICT(account_id) "
                                  "DO UPDATE SET oos_start_date = excluded.oos_start_date, note "
                                  "= excluded.note, updated_at = excluded.updated_at"));
  stmt.bind(1, account_id).bind(2, date).bind(3, note).bind(4, now_utc_text());
  KOVRA_TRY_VOID(stmt.run());
  // The row is read back so that the answer has the shape of a list entry, built by the same
  // mark_row. The upsert has just written it, so the step needs no test for a missing row.
  KOVRA_TRY(auto get, db.prepare(std::string(kMarkSelect) + " WHERE account_id = ?1"));
  get.bind(1, account_id);
  KOVRA_TRY_VOID(get.step());
  return mark_row(get);
}

// Two cases are kept apart: a failure of get_account is returned as such, while an account that
// merely has no mark answers {deleted: false}.
Result<Json> delete_oos_mark(Database& db, const std::string& account_id) {
  KOVRA_TRY_VOID(get_account(db, account_id));
  return delete_keyed(db, "oos_marks", "account_id", account_id);
}

Result<Json> list_sector_tags(Database& db) {
  KOVRA_TRY(auto stmt, db.prepare(std::string(kTagSelect) + " ORDER BY account_id"));
  Json tags = Json::array();
  KOVRA_TRY_VOID(for_each_row(stmt, [&] { tags.push_back(tag_row(stmt)); }));
  return Json{{"sectors", std::move(tags)}};
}

// Works like upsert_oos_mark: one tag per account, replaced as a whole. A colour or description
// left out of a second call is therefore not kept from the first.
Result<Json> upsert_sector_tag(Database& db, const std::string& account_id, const Json& p) {
  // The sector is kept as typed: the page shows blanks at its ends as the user wrote them.
  KOVRA_TRY(auto sector, record_text(p, "sector", kMaxSectorBytes, "", Trim::No, Blank::Refused));
  KOVRA_TRY(auto color, record_text(p, "color", kMaxColorBytes, kDefaultSectorColor));
  KOVRA_TRY(auto description, record_text(p, "description", kMaxDescriptionBytes, ""));
  KOVRA_TRY_VOID(get_account(db, account_id));
  KOVRA_TRY(auto stmt, db.prepare("INSERT INTO sector_tags (account_id, sector, color, "
                                  "description, updated_at) VALUES (?1, ?2, ?3, ?4, ?5) ON "
                                  "CONFLICT(account_id) DO UPDATE SET sector = excluded.sector, "
                                  "color = excluded.color, description = excluded.description, "
                                  "updated_at = excluded.updated_at"));
  stmt.bind(1, account_id).bind(2, sector).bind(3, color).bind(4, description);
  stmt.bind(5, now_utc_text());
  KOVRA_TRY_VOID(stmt.run());
  KOVRA_TRY(auto get, db.prepare(std::string(kTagSelect) + " WHERE account_id = ?1"));
  get.bind(1, account_id);
  KOVRA_TRY_VOID(get.step());
  return tag_row(get);
}

// As with marks, an account without a tag is no failure but answers {deleted: false}.
Result<Json> delete_sector_tag(Database& db, const std::string& account_id) {
  KOVRA_TRY_VOID(get_account(db, account_id));
  return delete_keyed(db, "sector_tags", "account_id", account_id);
}

// Leaves out constraints and result on purpose: with up to 500 saves of up to 4 MiB each, a list
// that carried them could reach about 2,000 MiB. get_portfolio_save fetches them for one save.
Result<Json> list_portfolio_saves(Database& db) {
  KOVRA_TRY(auto stmt, db.prepare("SELECT id, name, project_id, k, created_at FROM "
                                  "portfolio_saves ORDER BY created_at DESC, rowid DESC"));
  Json saves = Json::array();
  KOVRA_TRY_VOID(for_each_row(stmt, [&] { saves.push_back(save_entry(stmt)); }));
  return Json{{"saves", std::move(saves)}};
}

// Every call adds a record under a new id, and unlike presets two saves may share a name. The
// checks on the parameters alone run before those that query the database.
Result<Json> save_portfolio(Database& db, const Json& p) {
  KOVRA_TRY(auto name, record_text(p, "name", kMaxRecordNameBytes, "", Trim::No, Blank::Refused));
  std::optional<std::int64_t> k;
  if (auto it = p.find("k"); it != p.end() && !it->is_null()) {
    // The type is tested before the value is read, and 3.0 is refused because it is not stored as
    // an integer. An unsigned number too large for int64 turns negative in the conversion, so the
    // test for less than 0 catches it.
    if (!it->is_number_integer() || it->get<std::int64_t>() < 0 ||
        it->get<std::int64_t>() > kMaxK) {
      return invalid_params("k must be an integer from 0 to " + std::to_string(kMaxK));
    }
    k = it->get<std::int64_t>();
  }
  // Constraints must be an object or null, while the result may be JSON of any type.
  KOVRA_TRY(auto constraints, bounded_json(p, "constraints", kMaxConstraintsBytes, true));
  KOVRA_TRY(auto result, bounded_json(p, "result", kMaxResultBytes, false));
  KOVRA_TRY(auto project, existing_project(db, p));
  KOVRA_TRY_VOID(below_limit(db, "portfolio_saves", kMaxPortfolioSaves, "saved searches"));
  const std::string id = new_id();
  KOVRA_TRY(auto stmt, db.prepare("INSERT INTO portfolio_saves (id, name, project_id, k, "
                                  "constraints_json, result_json, created_at) VALUES (?1, ?2, "
                                  "?3, ?4, ?5, ?6, ?7)"));
  stmt.bind(1, id).bind(2, name).bind(3, project).bind(4, k).bind(5, constraints);
  stmt.bind(6, result).bind(7, now_utc_text());
  KOVRA_TRY_VOID(stmt.run());
  // Read back through get_portfolio_save and stripped of the two large fields, so the answer
  // equals the entry list_portfolio_saves would show.
  KOVRA_TRY(Json saved, get_portfolio_save(db, id));
  saved.erase("constraints");
  saved.erase("result");
  return saved;
}

Result<Json> get_portfolio_save(Database& db, const std::string& id) {
  KOVRA_TRY(auto stmt, db.prepare("SELECT id, name, project_id, k, created_at, constraints_json, "
                                  "result_json FROM portfolio_saves WHERE id = ?1"));
  stmt.bind(1, id);
  KOVRA_TRY(bool found, stmt.step());
  if (!found) return not_found("saved portfolio search not found: " + id);
  Json out = save_entry(stmt);
  // Columns 5 and 6 come after the five that save_entry reads. Text that does not parse becomes
  // null, the same as a value that was never given.
  out["constraints"] = parsed_or(stmt.text(5), nullptr);
  out["result"] = parsed_or(stmt.text(6), nullptr);
  return out;
}

Result<Json> delete_portfolio_save(Database& db, const std::string& id) {
  return delete_by_id(db, "portfolio_saves", id, "saved portfolio search");
}

// Oldest first, the reverse of the saved searches, so a new preset is added at the end of the
// list.
Result<Json> list_equity_presets(Database& db) {
  KOVRA_TRY(auto stmt, db.prepare("SELECT id, name, rules_json, created_at FROM equity_presets "
                                  "ORDER BY created_at, rowid"));
  Json presets = Json::array();
  KOVRA_TRY_VOID(for_each_row(stmt, [&] { presets.push_back(preset_row(stmt)); }));
  return Json{{"presets", std::move(presets)}};
}

Result<Json> save_equity_preset(Database& db, const Json& p) {
  KOVRA_TRY(auto name, record_text(p, "name", kMaxRecordNameBytes, "", Trim::No, Blank::Refused));
  KOVRA_TRY(Json rules, preset_rules(p));
  // The name is tested before the limit, so with a full table a duplicate name is still reported
  // as such. Both tests must come before the insert, or they would count the new preset itself.
  KOVRA_TRY_VOID(name_is_free(db, name));
  KOVRA_TRY_VOID(below_limit(db, "equity_presets", kMaxPresets, "presets"));
  const std::string id = new_id();
  KOVRA_TRY(auto stmt, db.prepare("INSERT INTO equity_presets (id, name, rules_json, created_at) "
                                  "VALUES (?1, ?2, ?3, ?4)"));
  // Stores the array rebuilt by preset_rules, not the caller's JSON, and the name with its end
  // blanks as typed.
  stmt.bind(1, id).bind(2, name).bind(3, rules.dump()).bind(4, now_utc_text());
  KOVRA_TRY_VOID(stmt.run());
  KOVRA_TRY(auto get, db.prepare("SELECT id, name, rules_json, created_at FROM equity_presets "
                                 "WHERE id = ?1"));
  get.bind(1, id);
  KOVRA_TRY_VOID(get.step());
  return preset_row(get);
}

// Unlike the deletes for marks and tags, an unknown id fails as not found.
Result<Json> delete_equity_preset(Database& db, const std::string& id) {
  return delete_by_id(db, "equity_presets", id, "preset");
}

}  // namespace kovra::engine::store
