// The EA library's local copy of the web catalogue in meta.sqlite.
#include "commands/ea_library_store.hpp"

#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <system_error>

#include "kovra/ea_library_schema.hpp"
#include "kovra/json_depth.hpp"
#include "kovra/text.hpp"

namespace kovra::commands::ea_library {

namespace {

using sqlite::StatementHandle;

// Keeps web replies for the EA library in SQLite twice over: as whole JSON text under a kind and
// cache key, and as item and run rows with one column per field. On a write,
// ea_library_cache_writer prepares the directory and tables, upserts the reply, passes the payload
// to write_catalog and then prunes. On a read, read_response_cache finds the row by the same kind
// and key and weighs its age before parsing. The json_first_* readers stand between loosely typed
// payloads and typed columns, giving a default where no alias is usable. Database errors carry the
// connection's own message through storage_error.
std::string trimmed(std::string_view s) { return std::string(compute::trim_unicode_whitespace(s)); }

AppError with_text(std::string_view what, std::string_view why) {
  return AppError::storage(std::string(what) + ": " + std::string(why));
}

// Runs SQL that takes no parameters and returns no rows, which here means the schema scripts.
Result<void> exec(sqlite3* db, const char* sql, std::string_view what) {
  char* err = nullptr;
  if (sqlite3_exec(db, sql, nullptr, nullptr, &err) != SQLITE_OK) {
    // The message is copied before it is freed, because SQLite allocated it and only sqlite3_free
    // may release it. Freeing null does nothing, so the fallback to sqlite3_errmsg needs no branch
    // of its own.
    const std::string why = err != nullptr ? err : sqlite3_errmsg(db);
    sqlite3_free(err);
    return with_text(what, why);
  }
  return {};
}

// SQLITE_TRANSIENT makes SQLite copy the bytes during the call, which is what lets callers pass
// temporaries such as compact_json(item). An empty string is bound as empty text, not as NULL.
void bind_text(sqlite3_stmt* s, int i, const std::string& v) {
  sqlite3_bind_text(s, i, v.data(), static_cast<int>(v.size()), SQLITE_TRANSIENT);
}

// Steps once, which is enough for an INSERT or DELETE to run to its end. The error text is read
// from the connection, so no other call on it may come between the step and storage_error.
Result<void> run_statement(sqlite3* db, sqlite3_stmt* s, std::string_view what) {
  const int rc = sqlite3_step(s);
  if (rc != SQLITE_DONE && rc != SQLITE_ROW) return storage_error(what, db);
  return {};
}

// A JSON string's trimmed text when it is not blank.
std::optional<std::string> usable_text(const json& v) {
  if (!v.is_string()) return std::nullopt;
  std::string t = trimmed(v.get_ref<const std::string&>());
  if (t.empty()) return std::nullopt;
  return t;
}

// Accepts optional surrounding blanks, one sign and decimal digits: " +42 " gives 42, while "4.0"
// and "1,000" give nothing. A leading minus is refused unless allow_minus is set.
std::optional<std::int64_t> parse_i64_text(std::string_view text, bool allow_minus) {
  std::string_view t = compute::trim_unicode_whitespace(text);
  bool negative = false;
  if (!t.empty() && (t.front() == '+' || (allow_minus && t.front() == '-'))) {
    negative = t.front() == '-';
    t.remove_prefix(1);
  }
  // A lone sign leaves nothing after the prefix is removed and is refused here.
  if (t.empty()) return std::nullopt;
  // Checking for digits before parsing also refuses a second sign: "+-5" becomes "-5" and fails on
  // the minus.
  for (char c : t)
    if (c < '0' || c > '9') return std::nullopt;
  // Parsed with its sign so that the minimum of the range fits.
  std::string signed_text = (negative ? "-" : "") + std::string(t);
  std::int64_t v = 0;
  auto [p, ec] = std::from_chars(signed_text.data(), signed_text.data() + signed_text.size(), v);
  if (ec != std::errc() || p != signed_text.data() + signed_text.size()) return std::nullopt;
  return v;
}

// Inserts the item or overwrites every column of the row with the same id, so a field missing from
// the new payload replaces an older value with its default. The full JSON is stored beside the
// columns.
Result<void> upsert_catalog_item(sqlite3* db, const json& item, std::int64_t now) {
  const auto id = json_first_string(item, {"id"});
  // An entry without a usable text id is skipped as a success, so it does not stop the rest of its
  // list from being stored.
  if (!id) return {};
  static constexpr const char* kSql =
      "INSERT INTO ea_library_catalog_items(item_id, payload_json, name, vendor, strategy_type, "
      "risk_level, symbols_json, timeframes_json, tags_json, rating, featured, sort_order, "
      "publish_date, run_count, updated_at_ms) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, "
      "?11, ?12, ?13, ?14, ?15) ON CONFLICT(item_id) DO UPDATE SET "
      "payload_json = excluded.payload_json, name = excluded.name, vendor = excluded.vendor, "
      "strategy_type = excluded.strategy_type, risk_level = excluded.risk_level, "
      "symbols_json = excluded.symbols_json, timeframes_json = excluded.timeframes_json, "
      "tags_json = excluded.tags_json, rating = excluded.rating, featured = excluded.featured, "
      "sort_order = excluded.sort_order, publish_date = excluded.publish_date, "
      "run_count = excluded.run_count, updated_at_ms = excluded.updated_at_ms";
  constexpr std::string_view kWhat = "写入 EA 测评 item catalog 失败";
  StatementHandle s = sqlite::prepare_statement(db, kSql);
  if (!s) return storage_error(kWhat, db);
  bind_text(s.get(), 1, *id);
  bind_text(s.get(), 2, compact_json(item));
  bind_text(s.get(), 3, json_first_string(item, {"name"}).value_or(""));
  bind_text(s.get(), 4, json_first_string(item, {"vendor"}).value_or(""));
  bind_text(s.get(), 5, json_first_string(item, {"strategyType", "strategy_type"}).value_or(""));
  bind_text(s.get(), 6, json_first_string(item, {"riskLevel", "risk_level"}).value_or(""));
  bind_text(s.get(), 7, json_array_text(item, "symbols"));
  bind_text(s.get(), 8, json_array_text(item, "timeframes"));
  bind_text(s.get(), 9, json_array_text(item, "tags"));
  sqlite3_bind_double(s.get(), 10, json_first_f64(item, {"rating"}));
  sqlite3_bind_int64(s.get(), 11, json_first_bool(item, {"featured"}) ? 1 : 0);
  sqlite3_bind_double(s.get(), 12, json_first_f64(item, {"sortOrder", "sort_order"}));
  bind_text(s.get(), 13, json_first_string(item, {"publishDate", "publish_date"}).value_or(""));
  sqlite3_bind_int64(s.get(), 14, json_run_count(item));
  sqlite3_bind_int64(s.get(), 15, now);
  return run_statement(db, s.get(), kWhat);
}

// Stores one run under its run id, replacing all columns of an earlier row with that id. A run
// needs both its own id and an owning EA id; lacking either, it is skipped without an error.
Result<void> upsert_catalog_run(sqlite3* db, const json& run, const std::string& fallback_ea,
                                std::int64_t now) {
  const auto run_id = json_first_string(run, {"id", "runId", "run_id"});
  if (!run_id) return {};
  auto ea_id = json_first_string(run, {"eaId", "ea_id"});
  // The run's own EA id takes precedence; the fallback is the id of the detail payload's "ea"
  // object and is empty when that object gave none.
  if (!ea_id && !fallback_ea.empty()) ea_id = fallback_ea;
  if (!ea_id) return {};
  static constexpr const char* kSql =
      "INSERT INTO ea_library_catalog_runs(run_id, ea_id, payload_json, title, symbol, timeframe, "
      "platform, date_from, date_to, publish_date, content_version, has_viewpack, metrics_json, "
      "updated_at_ms) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14) "
      "ON CONFLICT(run_id) DO UPDATE SET ea_id = excluded.ea_id, "
      "payload_json = excluded.payload_json, title = excluded.title, symbol = excluded.symbol, "
      "timeframe = excluded.timeframe, platform = excluded.platform, "
      "date_from = excluded.date_from, date_to = excluded.date_to, "
      "publish_date = excluded.publish_date, content_version = excluded.content_version, "
      "has_viewpack = excluded.has_viewpack, metrics_json = excluded.metrics_json, "
      "updated_at_ms = excluded.updated_at_ms";
  constexpr std::string_view kWhat = "写入 EA 测评 Run catalog 失败";
  StatementHandle s = sqlite::prepare_statement(db, kSql);
  if (!s) return storage_error(kWhat, db);
  const auto text = [&](std::initializer_list<const char*> keys) {
    return json_first_string(run, keys).value_or("");
  };
  bind_text(s.get(), 1, *run_id);
  bind_text(s.get(), 2, *ea_id);
  bind_text(s.get(), 3, compact_json(run));
  bind_text(s.get(), 4, text({"title"}));
  bind_text(s.get(), 5, text({"symbol"}));
  bind_text(s.get(), 6, text({"timeframe"}));
  bind_text(s.get(), 7, text({"platform"}));
  bind_text(s.get(), 8, text({"dateFrom", "date_from"}));
  bind_text(s.get(), 9, text({"dateTo", "date_to"}));
  bind_text(s.get(), 10, text({"publishDate", "publish_date"}));
  // Stored as SQLite's signed integer; a version beyond that range is kept at its bound.
  const std::uint64_t version =
      json_first_u64(run, {"contentVersion", "content_version"}).value_or(0);
  sqlite3_bind_int64(s.get(), 11,
                     static_cast<std::int64_t>(std::min<std::uint64_t>(
                         version, std::numeric_limits<std::int64_t>::max())));
  sqlite3_bind_int64(s.get(), 12, json_first_bool(run, {"hasViewPack", "has_view_pack"}) ? 1 : 0);
  // A run without "metrics" stores "{}", but one whose member is an explicit null stores the text
  // "null", so readers of this column can meet both.
  const auto metrics = run.is_object() ? run.find("metrics") : run.end();
  bind_text(s.get(), 13,
            run.is_object() && metrics != run.end() ? compact_json(*metrics) : std::string("{}"));
  sqlite3_bind_int64(s.get(), 14, now);
  return run_statement(db, s.get(), kWhat);
}

// Splits a payload into catalogue rows according to its kind: "list" carries an "items" array,
// "detail" one "ea" object and a "runs" array. Another kind, a payload that is not an object, or a
// member of the wrong type writes nothing and still succeeds.
Result<void> write_catalog(sqlite3* db, std::string_view kind, const json& payload,
                           std::int64_t now) {
  if (!payload.is_object()) return {};
  if (kind == "list") {
    auto items = payload.find("items");
    if (items == payload.end() || !items->is_array()) return {};
    for (const auto& item : *items) KOVRA_TRY_VOID(upsert_catalog_item(db, item, now));
    return {};
  }
  if (kind != "detail") return {};
  std::string fallback_ea;
  // The EA is handled before the runs because its id becomes the fallback owner for runs that name
  // none.
  if (auto ea = payload.find("ea"); ea != payload.end() && ea->is_object()) {
    KOVRA_TRY_VOID(upsert_catalog_item(db, *ea, now));
    fallback_ea = json_first_string(*ea, {"id"}).value_or("");
  }
  if (auto runs = payload.find("runs"); runs != payload.end() && runs->is_array()) {
    for (const auto& run : *runs) KOVRA_TRY_VOID(upsert_catalog_run(db, run, fallback_ea, now));
  }
  return {};
}

// Removes expired replies of every kind, then limits the given kind to its 80 most recent rows.
// Catalogue rows are not touched.
Result<void> prune_response_cache(sqlite3* db, std::string_view kind) {
  {
    constexpr std::string_view kWhat = "清理过期 EA 测评本地索引失败";
    StatementHandle s = sqlite::prepare_statement(
        db, "DELETE FROM ea_library_response_cache WHERE cached_at_ms < ?1");
    if (!s) return storage_error(kWhat, db);
    // The comparison is strict: with a clock of 1000000000 the limit is 395200000, so a row
    // stamped 395200000 stays and one stamped 395199999 goes.
    sqlite3_bind_int64(s.get(), 1, now_unix_ms() - kSevenDaysMs);
    KOVRA_TRY_VOID(run_statement(db, s.get(), kWhat));
  }
  constexpr std::string_view kWhat = "裁剪 EA 测评本地索引失败";
  StatementHandle s = sqlite::prepare_statement(
      db,
      "DELETE FROM ea_library_response_cache WHERE kind = ?1 AND cache_key NOT IN (SELECT "
      "cache_key FROM ea_library_response_cache WHERE kind = ?1 ORDER BY cached_at_ms DESC "
      "LIMIT 80)");
  if (!s) return storage_error(kWhat, db);
  // One binding serves both uses of ?1, so the outer DELETE and the inner ranking look at the same
  // kind. With 83 rows of that kind, the three oldest are deleted.
  bind_text(s.get(), 1, std::string(kind));
  return run_statement(db, s.get(), kWhat);
}

}  // namespace

std::filesystem::path meta_db_path(const std::filesystem::path& workspace) {
  return workspace / "meta.sqlite";
}

// Doubles each embedded quote, as SQL requires inside a quoted identifier: a"b becomes "a""b".
std::string quote_sql_identifier(std::string_view name) {
  std::string q = "\"";
  for (char c : name) {
    if (c == '"') q += '"';
    q += c;
  }
  return q + "\"";
}

// Gives a SELECT term that yields the column name whether or not the table has it. If "rating" is
// absent and the default is 0, the result is 0 AS "rating". The default is inserted as written, so
// it must be a valid SQL expression.
std::string column_or_default_expr(const std::set<std::string>& present, std::string_view column,
                                   std::string_view default_sql) {
  if (present.count(std::string(column)) > 0) return quote_sql_identifier(column);
  return std::string(default_sql) + " AS " + quote_sql_identifier(column);
}

// Call it straight after the failing step, since a later call on the same connection can replace
// the message. SQLite leaves the handle null when it cannot allocate a connection, hence the
// wording for null.
AppError storage_error(std::string_view what, sqlite3* db) {
  return with_text(what, db != nullptr ? sqlite3_errmsg(db) : "out of memory");
}

Result<bool> table_exists(sqlite3* db, std::string_view table) {
  constexpr std::string_view kWhat = "检查本地 EA 测评缓存表失败";
  StatementHandle s = sqlite::prepare_statement(
      db, "SELECT COUNT(*) FROM sqlite_master WHERE type = 'table' AND name = ?1");
  if (!s) return storage_error(kWhat, db);
  bind_text(s.get(), 1, std::string(table));
  // COUNT(*) yields one row even when nothing matches, so any result other than a row is a real
  // failure and not a missing table.
  if (sqlite3_step(s.get()) != SQLITE_ROW) return storage_error(kWhat, db);
  return sqlite3_column_int64(s.get(), 0) > 0;
}

// A system clock set before 1970 gives 0 instead of a negative time.
std::int64_t now_unix_ms() {
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                      std::chrono::system_clock::now().time_since_epoch())
                      .count();
  return ms < 0 ? 0 : static_cast<std::int64_t>(ms);
}

std::int64_t saturating_sub(std::int64_t a, std::int64_t b) {
  std::int64_t out = 0;
  // Overflow can only go up when b is negative and down when it is positive: 0 minus the minimum
  // is held at the maximum, and -2 minus the maximum is held at the minimum.
  if (__builtin_sub_overflow(a, b, &out)) {
    return b < 0 ? std::numeric_limits<std::int64_t>::max()
                 : std::numeric_limits<std::int64_t>::min();
  }
  return out;
}

// On failure the handle stays in the local object until storage_error has read its message; on
// success ownership moves to the caller.
Result<sqlite::Connection> open_reader(const std::filesystem::path& path, std::string_view open_msg,
                                       std::string_view timeout_msg) {
  sqlite::Opened o = sqlite::open_connection(path, true);
  if (o.rc != SQLITE_OK) return storage_error(open_msg, o.db.get());
  if (sqlite3_busy_timeout(o.db.get(), 300) != SQLITE_OK)
    return storage_error(timeout_msg, o.db.get());
  return std::move(o.db);
}

// Only strings count, so a numeric id such as 7 is passed over. Blank text falls through to the
// next alias: {"strategyType": " ", "strategy_type": "grid"} gives "grid".
std::optional<std::string> json_first_string(const json& v,
                                             std::initializer_list<const char*> keys) {
  if (!v.is_object()) return std::nullopt;
  for (const char* k : keys) {
    auto it = v.find(k);
    if (it == v.end()) continue;
    if (auto t = usable_text(*it)) return t;
  }
  return std::nullopt;
}

// Accepts one optional plus and digits, with blanks around them. "-1", a lone "+" and a value
// above 18446744073709551615 all give nothing.
std::optional<std::uint64_t> parse_u64_text(std::string_view text) {
  std::string_view t = compute::trim_unicode_whitespace(text);
  if (!t.empty() && t.front() == '+') t.remove_prefix(1);
  if (t.empty()) return std::nullopt;
  for (char c : t)
    if (c < '0' || c > '9') return std::nullopt;
  std::uint64_t v = 0;
  auto [p, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
  if (ec != std::errc() || p != t.data() + t.size()) return std::nullopt;
  return v;
}

std::optional<std::uint64_t> json_first_u64(const json& v,
                                            std::initializer_list<const char*> keys) {
  if (!v.is_object()) return std::nullopt;
  for (const char* k : keys) {
    auto it = v.find(k);
    if (it == v.end()) continue;
    // Unsigned values are tested first because is_number_integer is also true for them, and
    // reading a large one as signed would change its value.
    if (it->is_number_unsigned()) return it->get<std::uint64_t>();
    if (it->is_number_integer() && it->get<std::int64_t>() >= 0)
      return static_cast<std::uint64_t>(it->get<std::int64_t>());
    // Negative numbers, fractions and text that does not parse leave the loop running, so a later
    // alias can still supply the value.
    if (it->is_string()) {
      if (auto n = parse_u64_text(it->get_ref<const std::string&>())) return n;
    }
  }
  return std::nullopt;
}

// Takes booleans, integers and a few words; null, floating-point numbers, arrays and objects are
// passed over in favour of the next alias.
bool json_first_bool(const json& v, std::initializer_list<const char*> keys) {
  if (!v.is_object()) return false;
  for (const char* k : keys) {
    auto it = v.find(k);
    if (it == v.end()) continue;
    if (it->is_boolean()) return it->get<bool>();
    if (it->is_number_unsigned()) {
      const auto n = it->get<std::uint64_t>();
      // An unsigned number beyond the signed range does not count as true; the next alias is
      // tried.
      if (n > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) continue;
      return n != 0;
    }
    if (it->is_number_integer()) return it->get<std::int64_t>() != 0;
    if (it->is_string()) {
      const std::string t = compute::ascii_lower(trimmed(it->get_ref<const std::string&>()));
      // Any string settles the answer, even an unknown word or blank text, which gives false
      // without looking at later aliases. " Yes " gives true.
      return t == "1" || t == "on" || t == "yes" || t == "true";
    }
  }
  return false;
}

// Reads a number or numeric text, dropping commas first, so "1,234.5" gives 1234.5.
double json_first_f64(const json& v, std::initializer_list<const char*> keys) {
  if (!v.is_object()) return 0.0;
  for (const char* k : keys) {
    auto it = v.find(k);
    if (it == v.end()) continue;
    double d = 0.0;
    if (it->is_number()) {
      d = it->get<double>();
    } else if (it->is_string()) {
      std::string t;
      for (char c : trimmed(it->get_ref<const std::string&>()))
        if (c != ',') t += c;
      if (t.empty()) continue;
      char* end = nullptr;
      d = std::strtod(t.c_str(), &end);
      // strtod stops at the first character it cannot use, so the end pointer must reach the end
      // of the text: "4.5 stars" is passed over instead of being read as 4.5.
      if (end != t.c_str() + t.size()) continue;
    } else {
      continue;
    }
    // strtod also accepts "inf" and "nan" and returns infinity on overflow. These become 0.0 at
    // once, without trying a later alias.
    return std::isfinite(d) ? d : 0.0;
  }
  return 0.0;
}

// Unlike json_first_u64 it allows negative counts, as numbers or text, and returns 0 when neither
// alias fits a signed 64-bit integer.
std::int64_t json_run_count(const json& v) {
  if (!v.is_object()) return 0;
  for (const char* k : {"runCount", "run_count"}) {
    auto it = v.find(k);
    if (it == v.end()) continue;
    if (it->is_number_unsigned()) {
      const auto n = it->get<std::uint64_t>();
      if (n <= static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
        return static_cast<std::int64_t>(n);
      continue;
    }
    if (it->is_number_integer()) return it->get<std::int64_t>();
    if (it->is_string()) {
      if (auto n = parse_i64_text(it->get_ref<const std::string&>(), true)) return *n;
    }
  }
  return 0;
}

// A missing or wrongly typed member becomes "[]", so the column always holds a JSON array.
std::string json_array_text(const json& v, const char* key) {
  if (!v.is_object()) return "[]";
  auto it = v.find(key);
  if (it == v.end() || !it->is_array()) return "[]";
  return compact_json(*it);
}

std::string compact_json(const json& v) {
  // The replace handler matters because dump otherwise throws on invalid UTF-8.
  return v.dump(-1, ' ', false, json::error_handler_t::replace);
}

// Tests presence alone: a member set to null also counts.
bool has_star_rating(const json& item) {
  if (!item.is_object()) return false;
  for (const char* k : {"starRating", "star_rating", "ratingStars", "rating_stars"})
    if (item.contains(k)) return true;
  return false;
}

// Normalises the filters so that equivalent requests share one cache row: absent and blank text
// are the same, page 0 and no page both become 1, and a missing perPage becomes 50 while 0 becomes
// 1. Sorted keys make the text independent of the order written here.
std::string list_cache_key(
    const std::optional<std::string>& query, const std::optional<std::string>& category,
    const std::optional<std::string>& risk_level, const std::optional<std::string>& symbol,
    const std::optional<std::string>& timeframe, const std::optional<std::string>& sort,
    std::optional<std::uint32_t> page, std::optional<std::uint32_t> per_page) {
  const auto text = [](const std::optional<std::string>& t) {
    return t ? trimmed(*t) : std::string();
  };
  std::string sort_text = text(sort);
  if (sort_text.empty()) sort_text = "recommended";
  // The "schema" number is part of the key, so changing it makes rows stored under the old number
  // unreachable; they remain until pruned.
  json key = {{"q", text(query)},
              {"category", text(category)},
              {"riskLevel", text(risk_level)},
              {"symbol", text(symbol)},
              {"timeframe", text(timeframe)},
              {"sort", sort_text},
              {"page", std::max<std::uint32_t>(page.value_or(1), 1)},
              {"perPage", std::max<std::uint32_t>(per_page.value_or(50), 1)},
              {"schema", 4}};
  return compact_json(key);
}

std::string detail_cache_key(std::string_view ea_id) {
  return compact_json(json{{"eaId", trimmed(ea_id)}, {"schema", 4}});
}

// Stores the reply first, then its catalogue rows, then prunes. An error in a later step is
// returned although the reply's row has already been written.
Result<void> ea_library_cache_writer(const std::filesystem::path& db_path, std::string_view kind,
                                     const std::string& key, const json& payload) {
  // SQLite can create the file but not its directories. A bare file name has no parent path, and
  // create_directories would fail on an empty one.
  if (db_path.has_parent_path()) {
    std::error_code ec;
    std::filesystem::create_directories(db_path.parent_path(), ec);
    if (ec) return with_text("创建 EA 测评本地索引目录失败", ec.message());
  }
  sqlite::Opened o = sqlite::open_connection(db_path, false);
  sqlite3* db = o.db.get();
  if (o.rc != SQLITE_OK) return storage_error("打开 EA 测评本地索引失败", db);
  if (sqlite3_busy_timeout(db, 500) != SQLITE_OK)
    return storage_error("设置 EA 测评本地索引写入超时失败", db);
  // Both schema scripts run on every write, so they must stay harmless when their tables already
  // exist.
  KOVRA_TRY_VOID(exec(db, ea_library_schema::kResponseCacheSchema, "初始化 EA 测评本地索引失败"));
  KOVRA_TRY_VOID(exec(db, ea_library_schema::kCatalogSchema, "初始化 EA 测评 catalog 失败"));
  const std::string text = compact_json(payload);
  // One clock reading stamps the reply and all its catalogue rows, so they carry the same time.
  const std::int64_t now = now_unix_ms();
  {
    constexpr std::string_view kWhat = "写入 EA 测评本地索引失败";
    StatementHandle s = sqlite::prepare_statement(
        db,
        "INSERT INTO ea_library_response_cache(kind, cache_key, payload_json, cached_at_ms) "
        "VALUES (?1, ?2, ?3, ?4) ON CONFLICT(kind, cache_key) DO UPDATE SET "
        "payload_json = excluded.payload_json, cached_at_ms = excluded.cached_at_ms");
    if (!s) return storage_error(kWhat, db);
    bind_text(s.get(), 1, std::string(kind));
    bind_text(s.get(), 2, key);
    bind_text(s.get(), 3, text);
    sqlite3_bind_int64(s.get(), 4, now);
    KOVRA_TRY_VOID(run_statement(db, s.get(), kWhat));
  }
  KOVRA_TRY_VOID(write_catalog(db, kind, payload, now));
  return prune_response_cache(db, kind);
}

// Drops the writer's error after printing it; a caller that must know whether the rows were stored
// has to use ea_library_cache_writer itself.
void write_ea_library_cache(const std::filesystem::path& db_path, std::string_view kind,
                            const std::string& key, const json& payload) {
  auto r = ea_library_cache_writer(db_path, kind, key, payload);
  if (!r) {
    std::fprintf(stderr, "[kovra] write ea library cache failed: %s\n",
                 app_error_display(r.error()).c_str());
  }
}

// Returns an object whose "hit" member tells the outcome; a miss is a normal result, and errors
// are kept for a failing database or unreadable payload. A negative max_age_ms turns the age limit
// off.
Result<json> read_response_cache(const std::filesystem::path& db_path, std::string_view kind,
                                 const std::string& key, std::int64_t max_age_ms) {
  std::error_code ec;
  (void)std::filesystem::status(db_path, ec);
  // A path that is absent or cannot be examined is a miss, so reading before the first write
  // neither fails nor creates a file.
  if (ec || !std::filesystem::exists(db_path, ec)) return json{{"hit", false}};
  KOVRA_TRY(sqlite::Connection conn,
            open_reader(db_path, "打开 EA 测评本地索引失败", "设置 EA 测评本地索引读取超时失败"));
  sqlite3* db = conn.get();
  KOVRA_TRY(const bool exists, table_exists(db, "ea_library_response_cache"));
  // The file can exist without this table, and a reader does not create it, so that is a miss too.
  if (!exists) return json{{"hit", false}};
  constexpr std::string_view kWhat = "读取 EA 测评本地索引失败";
  StatementHandle s = sqlite::prepare_statement(
      db,
      "SELECT payload_json, cached_at_ms FROM ea_library_response_cache WHERE kind = ?1 AND "
      "cache_key = ?2");
  if (!s) return storage_error(kWhat, db);
  bind_text(s.get(), 1, std::string(kind));
  bind_text(s.get(), 2, key);
  const int rc = sqlite3_step(s.get());
  if (rc == SQLITE_DONE) return json{{"hit", false}};
  if (rc != SQLITE_ROW) return storage_error(kWhat, db);
  const std::string text = sqlite::column_text(s.get(), 0);
  const std::int64_t cached_at = sqlite3_column_int64(s.get(), 1);
  const std::int64_t age = saturating_sub(now_unix_ms(), cached_at);
  // An age equal to the limit is still fresh. A row stamped later than the current clock has a
  // negative age and passes as well.
  if (max_age_ms >= 0 && age > max_age_ms) {
    return json{{"hit", false}, {"stale", true}, {"cachedAt", cached_at}};
  }
  // Parsing comes after the age check, so an expired row with damaged text is reported as stale
  // and not as an error.
  json payload = compute::parse_bounded_json_or_discarded(text);
  if (payload.is_discarded()) return with_text("解析 EA 测评本地索引失败", "invalid JSON text");
  return json{
      {"hit", true}, {"cachedAt", cached_at}, {"ageMs", age}, {"payload", std::move(payload)}};
}

}  // namespace kovra::commands::ea_library
