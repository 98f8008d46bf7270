// Economic events the user records by hand for the trade calendar.
#include "store/calendar_events.hpp"

#include "common/text.hpp"
#include "common/time_text.hpp"

namespace kovra::engine::store {

using Json = nlohmann::json;

namespace {

// Keeps hand-entered events in the calendar_events table, taking and returning JSON. Adding checks
// and trims each field, fills in defaults, enforces the cap, inserts the row and reads it back.
// Adding and listing share one SELECT and one row reader, so both return events in the same shape.
constexpr std::int64_t kMaxEvents = 100000;
constexpr std::size_t kMaxCurrencyBytes = 16;

// A missing key, null and blank text all give an empty string; the caller decides whether that is
// an error or a default. The limit counts bytes after trimming, so multi-byte characters use it up
// faster.
Result<std::string> text_param(const Json& p, const char* key, std::size_t limit) {
  auto it = p.find(key);
  if (it == p.end() || it->is_null()) return std::string();
  if (!it->is_string()) return invalid_params(std::string(key) + " must be a string");
  std::string t = trimmed(it->get<std::string>());
  if (t.size() > limit) {
    return invalid_params(std::string(key) + " must be at most " + std::to_string(limit) +
                          " bytes");
  }
  return t;
}

// The statement must stand on a row of kSelect: the indexes here follow its column order, and the
// two must change together.
Json read_row(const Statement& s) {
  return Json{{"id", s.int64(0)},       {"date", s.text(1)},     {"event", s.text(2)},
              {"impact", s.text(3)},    {"currency", s.text(4)}, {"notes", s.text(5)},
              {"created_at", s.text(6)}};
}

constexpr std::string_view kSelect =
    "SELECT id, date, event, impact, currency, notes, created_at FROM calendar_events";

}  // namespace

Result<Json> add_calendar_event(Database& db, const Json& p) {
  // A release time may follow the date (UTC), which lets analyses frame minutes around it.
  KOVRA_TRY(auto date, text_param(p, "date", 16));
  // The length test keeps parse_date_start to a bare date such as 2024-03-08; anything longer must
  // pass as a minute, such as 2024-03-08 13:30, which fills the 16 bytes exactly.
  if (!(date.size() == 10 && parse_date_start(date)) && !parse_date_minute(date)) {
    return invalid_params("date must be a date YYYY-MM-DD, or YYYY-MM-DD HH:MM in UTC");
  }
  KOVRA_TRY(auto event, text_param(p, "event", kMaxNameBytes));
  if (event.empty()) return invalid_params("event must be a non-empty string");
  KOVRA_TRY(auto impact, text_param(p, "impact", 16));
  if (impact.empty()) impact = "medium";
  // The match is exact, so "High" is refused; only an empty value falls back to medium.
  if (impact != "high" && impact != "medium" && impact != "low") {
    return invalid_params("impact must be high, medium or low");
  }
  KOVRA_TRY(auto currency, text_param(p, "currency", kMaxCurrencyBytes));
  KOVRA_TRY(auto notes, text_param(p, "notes", kMaxNoteBytes));

  KOVRA_TRY(auto count, db.prepare("SELECT COUNT(*) FROM calendar_events"));
  KOVRA_TRY_VOID(count.step());
  // Counted before the insert: with 99999 rows one more is accepted, with 100000 it is refused.
  if (count.int64(0) >= kMaxEvents) {
    return invalid_params("at most " + std::to_string(kMaxEvents) + " events can be recorded");
  }
  KOVRA_TRY(auto stmt, db.prepare("INSERT INTO calendar_events (date, event, impact, currency, "
                                  "notes, created_at) VALUES (?1, ?2, ?3, ?4, ?5, ?6)"));
  stmt.bind(1, date)
      .bind(2, event)
      .bind(3, impact)
      .bind(4, currency)
      .bind(5, notes)
      .bind(6, now_utc_text());
  KOVRA_TRY_VOID(stmt.run());
  // Read right after the insert, since another insert on this connection would replace the value.
  const std::int64_t id = db.last_insert_rowid();
  KOVRA_TRY(auto get, db.prepare(std::string(kSelect) + " WHERE id = ?1"));
  get.bind(1, id);
  KOVRA_TRY_VOID(get.step());
  return read_row(get);
}

Result<Json> list_calendar_events(Database& db) {
  // Dates sort as text in time order, and a bare date comes before the timed entries of its day,
  // being their prefix. The id settles ties.
  KOVRA_TRY(auto stmt, db.prepare(std::string(kSelect) + " ORDER BY date, id"));
  Json out = Json::array();
  KOVRA_TRY_VOID(for_each_row(stmt, [&] { out.push_back(read_row(stmt)); }));
  return out;
}

Status delete_calendar_event(Database& db, std::int64_t id) {
  KOVRA_TRY(auto stmt, db.prepare("DELETE FROM calendar_events WHERE id = ?1"));
  stmt.bind(1, id);
  KOVRA_TRY_VOID(stmt.run());
  // Deleting an id that does not exist succeeds in SQL, so only the change count reveals it.
  if (db.changes() == 0) return not_found("event not found: " + std::to_string(id));
  return ok_status();
}

}  // namespace kovra::engine::store
