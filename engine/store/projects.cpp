// Projects: saved selections of accounts, dates and a trade filter.
#include "store/projects.hpp"

#include "common/ids.hpp"
#include "common/text.hpp"
#include "common/time_text.hpp"
#include "kovra/json_depth.hpp"
#include "store/selection.hpp"

namespace kovra::engine::store {

using Json = nlohmann::json;

namespace {

constexpr std::string_view kSelect =
    "SELECT id, name, account_ids_json, date_from, date_to, base_currency, filter_json, "
    "notes_md, updated_at, created_at FROM projects";

Json read_row(const Statement& s) {
  auto text_or_null = [&](int c) {
    auto t = s.optional_text(c);
    return t ? Json(*t) : Json(nullptr);
  };
  Json ids = compute::parse_bounded_json_or_discarded(s.text(2));
  Json filter = compute::parse_bounded_json_or_discarded(s.text(6));
  return Json{{"id", s.text(0)},
              {"name", s.text(1)},
              {"account_ids", ids.is_array() ? ids : Json::array()},
              {"date_from", text_or_null(3)},
              {"date_to", text_or_null(4)},
              {"base_currency", s.optional_text(5).value_or("USD")},
              {"filter", filter.is_object() ? filter : Json::object()},
              {"notes_md", s.text(7)},
              {"updated_at", s.text(8)},
              {"created_at", s.text(9)}};
}

struct ProjectFields {
  std::string name;
  Json account_ids = Json::array();
  std::optional<std::string> date_from;
  std::optional<std::string> date_to;
  std::string base_currency = "USD";
  Json filter = Json::object();
  std::string notes_md;
};

Result<std::optional<std::string>> read_date(const Json& r, const char* key) {
  auto it = r.find(key);
  if (it == r.end() || it->is_null()) return std::optional<std::string>();
  if (!it->is_string()) return invalid_params(std::string(key) + " must be YYYY-MM-DD or null");
  std::string t = trimmed(it->get<std::string>());
  if (t.empty()) return std::optional<std::string>();
  if (t.size() != 10 || !parse_date_start(t)) {
    return invalid_params(std::string(key) + " must be YYYY-MM-DD or null");
  }
  return std::optional<std::string>(t);
}

Result<ProjectFields> read_fields(const Json& r) {
  if (!r.is_object()) return invalid_params("project must be an object");
  ProjectFields f;
  auto name = r.find("name");
  if (name == r.end() || !name->is_string() || trimmed(name->get<std::string>()).empty()) {
    return invalid_params("name must be a non-empty string");
  }
  f.name = trimmed(name->get<std::string>());
  if (f.name.size() > kMaxNameBytes) {
    return invalid_params("name must be at most " + std::to_string(kMaxNameBytes) + " bytes");
  }
  if (auto it = r.find("account_ids"); it != r.end() && !it->is_null()) {
    if (!it->is_array()) return invalid_params("account_ids must be a list of strings");
    if (it->size() > kMaxProjectAccounts) {
      return invalid_params("account_ids must hold at most " + std::to_string(kMaxProjectAccounts) +
                            " items");
    }
    for (const auto& e : *it) {
      if (!e.is_string()) return invalid_params("account_ids must be a list of strings");
    }
    f.account_ids = *it;
  }
  KOVRA_TRY(auto from, read_date(r, "date_from"));
  f.date_from = from;
  KOVRA_TRY(auto to, read_date(r, "date_to"));
  f.date_to = to;
  if (auto it = r.find("base_currency");
      it != r.end() && it->is_string() && !it->get<std::string>().empty()) {
    f.base_currency = it->get<std::string>();
  }
  if (auto it = r.find("filter"); it != r.end() && !it->is_null()) {
    // Checked with the same reader the analyses use, so a saved filter always applies.
    KOVRA_TRY_VOID(read_filter(*it));
    f.filter = *it;
  }
  if (auto it = r.find("notes_md"); it != r.end() && !it->is_null()) {
    if (!it->is_string()) return invalid_params("notes_md must be a string");
    f.notes_md = trimmed(it->get<std::string>());
    if (f.notes_md.size() > kMaxNoteBytes) {
      return invalid_params("notes_md must be at most " + std::to_string(kMaxNoteBytes) + " bytes");
    }
  }
  return f;
}

}  // namespace

Result<Json> list_projects(Database& db) {
  KOVRA_TRY(auto stmt, db.prepare(std::string(kSelect) + " ORDER BY updated_at DESC, rowid DESC"));
  Json out = Json::array();
  KOVRA_TRY_VOID(for_each_row(stmt, [&] { out.push_back(read_row(stmt)); }));
  return out;
}

Result<Json> get_project(Database& db, const std::string& id) {
  KOVRA_TRY(auto stmt, db.prepare(std::string(kSelect) + " WHERE id = ?1"));
  stmt.bind(1, id);
  KOVRA_TRY(auto row, stmt.step());
  if (!row) return not_found("project not found: " + id);
  return read_row(stmt);
}

Result<Json> create_project(Database& db, const Json& record) {
  KOVRA_TRY(auto f, read_fields(record));
  KOVRA_TRY(
      auto stmt,
      db.prepare(
          "INSERT INTO projects (id, name, account_ids_json, date_from, date_to, base_currency, "
          "filter_json, notes_md, created_at, updated_at) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, "
          "?9, ?9)"));
  const std::string id = new_id();
  stmt.bind(1, id)
      .bind(2, f.name)
      .bind(3, f.account_ids.dump())
      .bind(4, f.date_from)
      .bind(5, f.date_to)
      .bind(6, f.base_currency)
      .bind(7, f.filter.dump())
      .bind(8, f.notes_md)
      .bind(9, now_utc_text());
  KOVRA_TRY_VOID(stmt.run());
  return get_project(db, id);
}

Result<Json> update_project(Database& db, const std::string& id, const Json& patch) {
  auto current = get_project(db, id);
  if (!current) return current;
  if (patch.is_null()) return current;
  if (!patch.is_object()) return invalid_params("patch must be an object");
  Json merged = *current;
  for (const auto& [k, v] : patch.items()) {
    if (k != "id" && k != "updated_at" && k != "created_at") merged[k] = v;
  }
  KOVRA_TRY(auto f, read_fields(merged));
  KOVRA_TRY(
      auto stmt,
      db.prepare(
          "UPDATE projects SET name = ?1, account_ids_json = ?2, date_from = ?3, date_to = ?4, "
          "base_currency = ?5, filter_json = ?6, notes_md = ?7, updated_at = ?8 WHERE id = ?9"));
  stmt.bind(1, f.name)
      .bind(2, f.account_ids.dump())
      .bind(3, f.date_from)
      .bind(4, f.date_to)
      .bind(5, f.base_currency)
      .bind(6, f.filter.dump())
      .bind(7, f.notes_md)
      .bind(8, now_utc_text())
      .bind(9, id);
  KOVRA_TRY_VOID(stmt.run());
  return get_project(db, id);
}

Status delete_project(Database& db, const std::string& id) {
  KOVRA_TRY(auto stmt, db.prepare("DELETE FROM projects WHERE id = ?1"));
  stmt.bind(1, id);
  if (auto s = stmt.run(); !s) return s;
  if (db.changes() == 0) return not_found("project not found: " + id);
  return ok_status();
}

}  // namespace kovra::engine::store
