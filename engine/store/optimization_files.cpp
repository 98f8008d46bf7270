// The records of imported optimisation exports: one per file path, with the columns read from it.
#include "store/optimization_files.hpp"

#include "common/ids.hpp"
#include "common/time_text.hpp"
#include "kovra/json_depth.hpp"

namespace kovra::engine::store {

using Json = nlohmann::json;

namespace {

// Keeps one row per imported file path and answers rows as JSON. Saving is an upsert on the path
// followed by a read of the same path, so a repeated import refreshes the record in place. The two
// column descriptions are stored as JSON text and turned back into a list and an object by the row
// reader that saving and listing share.
constexpr std::string_view kSelect =
    "SELECT id, name, file_path, n_rows, param_columns_json, kpi_columns_json, created_at "
    "FROM optimization_files";

// The fallback also states the expected type: text that does not parse, or that holds another
// type, is replaced by it. Stored text of {} for the parameter columns, for example, reads as an
// empty list.
Json json_column(const Statement& s, int c, Json fallback) {
  Json v = compute::parse_bounded_json_or_discarded(s.text(c));
  return v.is_discarded() || v.type() != fallback.type() ? fallback : v;
}

Json read_row(const Statement& s) {
  return Json{{"id", s.text(0)},
              {"name", s.text(1)},
              {"file_path", s.text(2)},
              {"n_rows", s.int64(3)},
              {"param_columns", json_column(s, 4, Json::array())},
              {"kpi_columns", json_column(s, 5, Json::object())},
              {"created_at", s.text(6)}};
}

}  // namespace

Result<Json> save_optimization_file(Database& db, const OptimizationFileRecord& r) {
  // The id is not among the updated columns, so on a conflict the newly made one is dropped and
  // the stored id stays valid for its holders. The creation time is refreshed, which moves a
  // repeated import to the top of the list.
  KOVRA_TRY(auto upsert,
            db.prepare("INSERT INTO optimization_files (id, name, file_path, n_rows, "
                       "param_columns_json, kpi_columns_json, created_at) "
                       "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7) ON CONFLICT(file_path) DO UPDATE SET "
                       "name = excluded.name, n_rows = excluded.n_rows, "
                       "param_columns_json = excluded.param_columns_json, "
                       "kpi_columns_json = excluded.kpi_columns_json, "
                       "created_at = excluded.created_at"));
  upsert.bind(1, new_id())
      .bind(2, r.name)
      .bind(3, r.file_path)
      .bind(4, static_cast<std::int64_t>(r.n_rows))
      .bind(5, r.param_columns.dump())
      .bind(6, r.kpi_columns.dump())
      .bind(7, now_utc_text());
  KOVRA_TRY_VOID(upsert.run());
  // The lookup goes by path because, after a refresh, the id generated above is not the one
  // stored.
  KOVRA_TRY(auto stmt, db.prepare(std::string(kSelect) + " WHERE file_path = ?1"));
  stmt.bind(1, r.file_path);
  KOVRA_TRY(auto row, stmt.step());
  if (!row) return storage_failure("optimisation file record was not stored");
  return read_row(stmt);
}

Result<Json> list_optimization_files(Database& db) {
  // The id settles the order of records with the same time, so repeated listings agree.
  KOVRA_TRY(auto stmt, db.prepare(std::string(kSelect) + " ORDER BY created_at DESC, id"));
  Json items = Json::array();
  KOVRA_TRY_VOID(for_each_row(stmt, [&] { items.push_back(read_row(stmt)); }));
  return Json{{"items", std::move(items)}};
}

Status delete_optimization_file(Database& db, const std::string& id) {
  KOVRA_TRY(auto stmt, db.prepare("DELETE FROM optimization_files WHERE id = ?1"));
  stmt.bind(1, id);
  KOVRA_TRY_VOID(stmt.run());
  if (db.changes() == 0) return not_found("optimisation file not found: " + id);
  return ok_status();
}

}  // namespace kovra::engine::store
