// Background-task records: what a page polls for while a task runs and after it has ended.
#include "store/task_records.hpp"

#include <chrono>

#include "common/time_text.hpp"
#include "kovra/error_code.hpp"
#include "kovra/json_depth.hpp"

namespace kovra::engine::store {

using Json = nlohmann::json;

namespace {

// read_row addresses these columns by position, 0 for id to 10 for duration_ms, so a change in the
// order here must be made there too. Callers append their own WHERE and ORDER BY.
constexpr std::string_view kSelect =
    "SELECT id, kind, status, progress, message, error_json, result_json, created_at, "
    "started_at, finished_at, duration_ms FROM tasks";

// SQL NULL and text the parser discards both come out as JSON null, so one unreadable record does
// not fail a whole listing.
Json parsed_or_null(const Statement& s, int col) {
  if (s.is_null(col)) return nullptr;
  Json v = compute::parse_bounded_json_or_discarded(s.text_view(col));
  return v.is_discarded() ? Json(nullptr) : v;
}

Json read_row(const Statement& s, bool with_result) {
  auto text_or_null = [&](int c) {
    auto t = s.optional_text(c);
    return t ? Json(*t) : Json(nullptr);
  };
  // Without with_result the stored text is not even parsed, and the summary stays null as well.
  Json result = with_result ? parsed_or_null(s, 6) : Json(nullptr);
  Json summary = nullptr;
  if (result.is_object()) {
    summary = Json::object();
    for (const auto& [k, v] : result.items()) {
      // Leaves out the bulky parts: arrays of any length and objects with more than 20 keys. A
      // result {"net": 5, "rows": [1, 2]} is summarised as {"net": 5}; a nested object of 20 keys
      // stays, one of 21 goes.
      if (!v.is_array() && !(v.is_object() && v.size() > 20)) summary[k] = v;
    }
  }
  return Json{{"task_id", s.text(0)},
              {"kind", s.text(1)},
              {"status", s.text(2)},
              {"progress", s.real(3)},
              {"message", s.text(4)},
              {"error", parsed_or_null(s, 5)},
              {"result", std::move(result)},
              {"result_summary", std::move(summary)},
              {"created_at", s.text(7)},
              {"started_at", text_or_null(8)},
              {"finished_at", text_or_null(9)},
              {"duration_ms", s.is_null(10) ? Json(nullptr) : Json(s.int64(10))}};
}

// Wall-clock time, because started_ms is stored in the database and subtracted from a later
// reading in finish_task.
std::int64_t now_ms() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

}  // namespace

Status insert_task(Database& db, const std::string& id, const std::string& kind,
                   const Json& params) {
  KOVRA_TRY(auto stmt,
            db.prepare("INSERT INTO tasks (id, kind, status, params_json, progress, "
                       "message, created_at) VALUES (?1, ?2, 'pending', ?3, 0, '', ?4)"));
  stmt.bind(1, id).bind(2, kind).bind(3, params.dump()).bind(4, now_utc_text());
  KOVRA_TRY_VOID(stmt.run());
  // The newest 200 are picked among tasks of every status, with the new row already counted, while
  // only ended ones are deleted. With 3 unfinished tasks among those 200, 197 ended records
  // remain. rowid settles equal created_at values.
  KOVRA_TRY(auto prune,
            db.prepare("DELETE FROM tasks WHERE status NOT IN ('pending', 'running') AND id NOT IN "
                       "(SELECT id FROM tasks ORDER BY created_at DESC, rowid DESC LIMIT ?1)"));
  prune.bind(1, static_cast<std::int64_t>(kKeptTaskRecords));
  return prune.run();
}

Status mark_task_running(Database& db, const std::string& id) {
  // The status condition keeps a task that was cancelled while pending from coming back to life.
  // Matching no row still counts as success, so the caller cannot tell from the result. started_at
  // is for display, started_ms for the duration.
  KOVRA_TRY(auto stmt, db.prepare("UPDATE tasks SET status = 'running', started_at = ?1, "
                                  "started_ms = ?2 WHERE id = ?3 AND status = 'pending'"));
  stmt.bind(1, now_utc_text()).bind(2, now_ms()).bind(3, id);
  return stmt.run();
}

Status set_task_progress(Database& db, const std::string& id, double progress,
                         const std::string& message) {
  // A progress report that arrives after the task has ended matches no row, so it cannot overwrite
  // the final message.
  KOVRA_TRY(auto stmt, db.prepare("UPDATE tasks SET progress = ?1, message = ?2 WHERE id = ?3 "
                                  "AND status = 'running'"));
  stmt.bind(1, progress).bind(2, message).bind(3, id);
  return stmt.run();
}

Status finish_task(Database& db, const std::string& id, const std::string& status,
                   const Json& result, const Json& error, const std::string& message) {
  // The first ending wins: a second call finds neither status and changes nothing, yet returns
  // success. Progress jumps to 1 only on completion, so a task failing at 0.4 stays at 0.4. A
  // started_ms of 5000 and a present time of 7500 give a duration of 2500; a NULL started_ms gives
  // NULL.
  KOVRA_TRY(auto stmt,
            db.prepare("UPDATE tasks SET status = ?1, result_json = ?2, error_json = ?3, "
                       "finished_at = ?4, progress = CASE WHEN ?1 = 'completed' THEN 1 ELSE "
                       "progress END, duration_ms = ?5 - started_ms, message = ?7 WHERE id = ?6 "
                       "AND status IN ('pending', 'running')"));
  stmt.bind(1, status)
      .bind(2, result.is_null() ? std::optional<std::string>() : std::optional(result.dump()))
      .bind(3, error.is_null() ? std::optional<std::string>() : std::optional(error.dump()))
      .bind(4, now_utc_text())
      .bind(5, now_ms())
      .bind(6, id)
      .bind(7, message);
  return stmt.run();
}

Result<Json> get_task(Database& db, const std::string& id) {
  KOVRA_TRY(auto stmt, db.prepare(std::string(kSelect) + " WHERE id = ?1"));
  stmt.bind(1, id);
  KOVRA_TRY(auto row, stmt.step());
  // A missing record is an error here, whereas task_status reports it as a successful empty
  // optional.
  if (!row) return not_found("task not found: " + id);
  return read_row(stmt, true);
}

Result<std::optional<std::string>> task_status(Database& db, const std::string& id) {
  KOVRA_TRY(auto stmt, db.prepare("SELECT status FROM tasks WHERE id = ?1"));
  stmt.bind(1, id);
  KOVRA_TRY(auto row, stmt.step());
  if (!row) return std::optional<std::string>();
  return std::optional<std::string>(stmt.text(0));
}

Result<Json> list_tasks(Database& db, const std::optional<std::string>& status,
                        std::int64_t limit) {
  // The limit is ?1 and the status ?2, although they appear in the reverse order in the text, so
  // the limit's number is the same with or without the filter.
  std::string sql = std::string(kSelect);
  if (status) sql += " WHERE status = ?2";
  sql += " ORDER BY created_at DESC, rowid DESC LIMIT ?1";
  KOVRA_TRY(auto stmt, db.prepare(sql));
  stmt.bind(1, limit);
  if (status) stmt.bind(2, *status);
  Json items = Json::array();
  KOVRA_TRY_VOID(for_each_row(stmt, [&] { items.push_back(read_row(stmt, false)); }));
  return Json{{"items", std::move(items)}};
}

// Matches every unfinished row, so it must run before this engine starts tasks of its own. The
// given message goes into error_json and the row's last progress message stays. finished_at is the
// time of this call, not of the interruption, so no duration is derived from it.
Status fail_unfinished_tasks(Database& db, const std::string& message) {
  KOVRA_TRY(auto stmt,
            db.prepare("UPDATE tasks SET status = 'failed', error_json = ?1, finished_at = ?2, "
                       "duration_ms = NULL WHERE status IN ('pending', 'running')"));
  const Json error{{"code", error_code_text(ErrorCode::TaskInterrupted)}, {"message", message}};
  stmt.bind(1, error.dump()).bind(2, now_utc_text());
  return stmt.run();
}

}  // namespace kovra::engine::store
