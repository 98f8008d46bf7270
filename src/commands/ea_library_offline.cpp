// The EA library without the network: the stored reply of the same request, else a list or a
// detail assembled from the catalogue tables; and the runs the engine keeps on this computer.
#include <algorithm>
#include <array>
#include <set>

#include "app/app_state.hpp"
#include "commands/command_bodies.hpp"
#include "commands/ea_library_store.hpp"
#include "kovra/json_depth.hpp"
#include "kovra/text.hpp"

namespace kovra::commands {

using namespace ea_library;

namespace {

using sqlite::StatementHandle;

// Uses the error_code overload, which reports a filesystem error instead of throwing. Such an
// error counts as no file, so the readers below answer with a miss or an empty list.
bool file_exists(const std::filesystem::path& p) {
  std::error_code ec;
  return std::filesystem::exists(p, ec) && !ec;
}

// A blank filter is treated like an absent one, so a field holding just spaces excludes nothing.
// The result is ASCII-lowered, so whatever it is compared with must be lowered too or compared
// without case.
std::optional<std::string> normalize_filter(const std::optional<std::string>& text) {
  if (!text) return std::nullopt;
  const std::string t = std::string(compute::trim_unicode_whitespace(*text));
  if (t.empty()) return std::nullopt;
  return compute::ascii_lower(t);
}

// Reads an array member leniently: a missing key or a value of another kind gives an empty list,
// and elements that are blank or not strings are skipped. One odd element therefore does not lose
// the rest of the item.
std::vector<std::string> json_string_list(const json& item, const char* key) {
  std::vector<std::string> out;
  if (!item.is_object()) return out;
  auto it = item.find(key);
  if (it == item.end() || !it->is_array()) return out;
  for (const auto& e : *it) {
    if (!e.is_string()) continue;
    std::string t(compute::trim_unicode_whitespace(e.get_ref<const std::string&>()));
    if (!t.empty()) out.push_back(std::move(t));
  }
  return out;
}

// Puts one space between parts, empty ones included. The query filter uses it twice, first on each
// list and then on all the searched fields together.
std::string joined(const std::vector<std::string>& parts) {
  std::string out;
  for (std::size_t i = 0; i < parts.size(); ++i) out += (i ? " " : "") + parts[i];
  return out;
}

// The cached list fills this by position from arguments 0 to 4, so the field order must stay the
// same as the argument order. An unset or blank field places no limit on the items.
struct ListFilters {
  std::optional<std::string> query, category, risk_level, symbol, timeframe;
};

// Compares whole values, not parts of them: the filter "eurusd" matches "EURUSD", while "eur" does
// not.
bool any_equal_ignore_case(const std::vector<std::string>& values, const std::string& filter) {
  return std::any_of(values.begin(), values.end(), [&](const std::string& v) {
    return compute::equals_ignore_ascii_case(v, filter);
  });
}

// Each filter that is set must pass, and the first that fails rejects the item. With no filter
// set, any item matches.
bool catalog_item_matches(const json& item, const ListFilters& f) {
  const auto lower_text = [&](std::initializer_list<const char*> keys) {
    return compute::ascii_lower(json_first_string(item, keys).value_or(""));
  };
  // An item without a risk level is rejected once this filter is set, rather than let through as
  // unknown.
  if (auto risk = normalize_filter(f.risk_level)) {
    const auto level = json_first_string(item, {"riskLevel", "risk_level"});
    if (!level || compute::ascii_lower(*level) != *risk) return false;
  }
  // A category may be the strategy type or one of the tags, the same two sources the categories
  // facet is built from. A missing type becomes an empty text, which cannot equal the filter
  // because a normalized filter is never empty.
  if (auto cat = normalize_filter(f.category)) {
    const bool type_matches = lower_text({"strategyType", "strategy_type"}) == *cat;
    if (!type_matches && !any_equal_ignore_case(json_string_list(item, "tags"), *cat)) return false;
  }
  if (auto sym = normalize_filter(f.symbol)) {
    if (!any_equal_ignore_case(json_string_list(item, "symbols"), *sym)) return false;
  }
  if (auto tf = normalize_filter(f.timeframe)) {
    if (!any_equal_ignore_case(json_string_list(item, "timeframes"), *tf)) return false;
  }
  // The query is looked up as one piece of text in all the fields joined, so its words must appear
  // in that order. It may run across two neighbouring fields: name "Alpha" and vendor "Beta" are
  // found by "alpha beta", but not by "beta alpha".
  if (auto q = normalize_filter(f.query)) {
    const std::vector<std::string> parts = {
        json_first_string(item, {"name"}).value_or(""),
        json_first_string(item, {"vendor"}).value_or(""),
        json_first_string(item, {"strategyType", "strategy_type"}).value_or(""),
        json_first_string(item, {"verdict"}).value_or(""),
        json_first_string(item, {"excerpt"}).value_or(""),
        joined(json_string_list(item, "tags")),
        joined(json_string_list(item, "symbols")),
        joined(json_string_list(item, "timeframes"))};
    if (compute::ascii_lower(joined(parts)).find(*q) == std::string::npos) return false;
  }
  return true;
}

// The match is case-sensitive after trimming, so "Latest" becomes "recommended", as does any
// unknown order. The name returned here also goes into the payload, so the page is told which
// order was really applied.
std::string normalize_catalog_sort(const std::optional<std::string>& sort) {
  if (!sort) return "recommended";
  const std::string t(compute::trim_unicode_whitespace(*sort));
  if (t == "runs" || t == "latest" || t == "rating") return t;
  return "recommended";
}

// Compares two keys: 1 when a's is greater, -1 when smaller, 0 when equal.
template <class T>
int cmp(const T& a, const T& b) {
  // Needs nothing but operator<, so it also works on optionals, where an empty one is less than
  // any value. In the descending sort below, such an item comes last.
  return a < b ? -1 : (b < a ? 1 : 0);
}

// Sorts in place, greatest first. The sort is stable, so items equal on the compared keys keep the
// order in which the table returned them.
void sort_catalog_items(std::vector<json>& items, const std::string& order) {
  const auto publish = [](const json& i) {
    // Dates are compared as text, which follows time just as far as they are written year first
    // and with fixed width. A missing date is an empty text and sorts last.
    return json_first_string(i, {"publishDate", "publish_date"}).value_or("");
  };
  const auto rating = [](const json& i) { return json_first_f64(i, {"rating"}); };
  std::stable_sort(items.begin(), items.end(), [&](const json& a, const json& b) {
    int c = 0;
    if (order == "latest") {
      c = cmp(publish(a), publish(b));
    } else if (order == "rating") {
      c = cmp(rating(a), rating(b));
    } else if (order == "runs") {
      c = cmp(json_run_count(a), json_run_count(b));
    } else {
      // The recommended order goes by featured, then rating, then run count, then publish date,
      // each key used when those before it tie. Two featured items rated 4.5 with 12 and 30 runs
      // give c = -1 for the pair (12, 30), so the one with 30 runs comes first.
      c = cmp(json_first_bool(a, {"featured"}), json_first_bool(b, {"featured"}));
      if (c == 0) c = cmp(rating(a), rating(b));
      if (c == 0) c = cmp(json_run_count(a), json_run_count(b));
      if (c == 0) c = cmp(publish(a), publish(b));
    }
    // Returning true for a greater key makes the order descending. Equal items must give false
    // both ways, as std::stable_sort requires a strict ordering.
    return c > 0;
  });
}

// The set has already dropped exact duplicates, but spellings that differ in case both stay.
// "EURUSD", "XAUUSD" and "eurusd" leave the set in byte order and end as "EURUSD", "eurusd",
// "XAUUSD".
json sorted_facet(std::set<std::string> values) {
  std::vector<std::string> v(values.begin(), values.end());
  std::stable_sort(v.begin(), v.end(), [](const std::string& a, const std::string& b) {
    return compute::ascii_lower(a) < compute::ascii_lower(b);
  });
  return v;
}

// Collects the values the page can offer as filters. Risk levels are lowered, so "High" and "high"
// become one entry, while the other three facets keep the case found in the items.
json catalog_facets(const std::vector<json>& items) {
  std::set<std::string> risks, categories, symbols, timeframes;
  for (const auto& item : items) {
    if (auto r = json_first_string(item, {"riskLevel", "risk_level"}))
      risks.insert(compute::ascii_lower(*r));
    if (auto t = json_first_string(item, {"strategyType", "strategy_type"})) categories.insert(*t);
    for (auto& t : json_string_list(item, "tags")) categories.insert(t);
    for (auto& s : json_string_list(item, "symbols")) symbols.insert(s);
    for (auto& t : json_string_list(item, "timeframes")) timeframes.insert(t);
  }
  return json{{"riskLevels", sorted_facet(risks)},
              {"categories", sorted_facet(categories)},
              {"symbols", sorted_facet(symbols)},
              {"timeframes", sorted_facet(timeframes)}};
}

// A negative max_age turns the age check off, and an age equal to the limit still passes. With now
// 1000 and updated 400, a limit of 600 is fresh and 599 is not.
bool is_fresh(std::int64_t now, std::int64_t updated, std::int64_t max_age) {
  return max_age < 0 || saturating_sub(now, updated) <= max_age;
}

// Answers a miss when the file, the table or a fresh rated item is lacking, and an error when
// SQLite fails. Fresh items that all fail the filters still make a hit with an empty page, so the
// caller can tell "nothing matches" from "nothing stored".
Result<json> read_catalog_list(const std::filesystem::path& path, const ListFilters& filters,
                               const std::optional<std::string>& sort,
                               std::optional<std::uint32_t> page_arg,
                               std::optional<std::uint32_t> per_page_arg, std::int64_t max_age) {
  const json miss = {{"hit", false}};
  if (!file_exists(path)) return miss;
  KOVRA_TRY(sqlite::Connection conn,
            open_reader(path, "打开 EA 测评 catalog 失败", "设置 EA 测评 catalog 读取超时失败"));
  sqlite3* db = conn.get();
  KOVRA_TRY(const bool exists, table_exists(db, "ea_library_catalog_items"));
  if (!exists) return miss;
  const std::int64_t now = now_unix_ms();
  StatementHandle s = sqlite::prepare_statement(
      db, "SELECT payload_json, updated_at_ms FROM ea_library_catalog_items");
  if (!s) return storage_error("准备 EA 测评 catalog 查询失败", db);
  std::vector<json> rated, matching;
  std::int64_t newest = 0;
  std::size_t fresh = 0;
  // The flag does nothing but choose the error text: a failure on the first step is reported as a
  // failed read, one on a later step as a failed row.
  for (bool first = true;; first = false) {
    const int rc = sqlite3_step(s.get());
    if (rc == SQLITE_DONE) break;
    if (rc != SQLITE_ROW)
      return storage_error(first ? "读取 EA 测评 catalog 失败" : "解析 EA 测评 catalog 失败", db);
    json item = compute::parse_bounded_json_or_discarded(sqlite::column_text(s.get(), 0));
    const std::int64_t updated = sqlite3_column_int64(s.get(), 1);
    // A row that does not parse or has no star rating is passed over before it can touch the
    // counters, so one bad row neither fails the list nor sets its time.
    if (item.is_discarded() || !has_star_rating(item)) continue;
    newest = std::max(newest, updated);
    if (is_fresh(now, updated, max_age)) {
      ++fresh;
      // Stores a copy, because the item itself is moved into rated just below.
      if (catalog_item_matches(item, filters)) matching.push_back(item);
    }
    // Stale items are kept here as well, so the facets cover all rated items whatever their age or
    // the current filters, and choosing one filter does not shrink the choices in the others.
    rated.push_back(std::move(item));
  }
  // One fresh item is enough for a hit. The newest time then belongs to a fresh item too, since a
  // later time can never be staler than an earlier one.
  if (fresh == 0 || newest <= 0) return miss;
  const std::string order = normalize_catalog_sort(sort);
  sort_catalog_items(matching, order);
  // Page 0 is read as page 1, and the page size is held between 1 and 200 with 50 as the default.
  // The 64-bit type keeps the product below from overflowing even for the largest 32-bit page.
  const std::uint64_t page = std::max<std::uint32_t>(page_arg.value_or(1), 1);
  const std::uint64_t per_page =
      std::min<std::uint64_t>(std::max<std::uint32_t>(per_page_arg.value_or(50), 1), 200);
  // With page 3 of 50 the offset is 100. If 120 items match, the loop takes indexes 100 to 119,
  // and hasMore is false because 150 is not below 120.
  const std::uint64_t offset = (page - 1) * per_page;
  const std::uint64_t total = matching.size();
  json items = json::array();
  // An offset at or past the total skips the loop, so a page beyond the end is an empty list and
  // not an error.
  for (std::uint64_t i = offset; i < total && i < offset + per_page; ++i)
    items.push_back(matching[i]);
  json payload = {{"items", std::move(items)},
                  {"total", total},
                  {"page", page},
                  {"perPage", per_page},
                  {"hasMore", offset + per_page < total},
                  {"sort", order},
                  {"preview", false},
                  {"canPreview", false},
                  {"filters", catalog_facets(rated)}};
  return json{{"hit", true},
              {"source", "catalog"},
              {"cachedAt", newest},
              {"ageMs", saturating_sub(now, newest)},
              {"payload", std::move(payload)}};
}

// Builds a detail from two tables, the item row and its run rows. A missing table, an unknown id,
// a stale item or one without a star rating is a miss, so the caller falls back to the stored
// reply's own answer.
Result<json> read_catalog_detail(const std::filesystem::path& path, const std::string& ea_id_arg,
                                 std::int64_t max_age) {
  const json miss = {{"hit", false}};
  const std::string ea_id(compute::trim_unicode_whitespace(ea_id_arg));
  // Checked before opening, so a blank id costs no database access.
  if (!file_exists(path) || ea_id.empty()) return miss;
  KOVRA_TRY(sqlite::Connection conn, open_reader(path, "打开 EA 测评详情 catalog 失败",
                                                 "设置 EA 测评详情 catalog 读取超时失败"));
  sqlite3* db = conn.get();
  KOVRA_TRY(const bool items_exist, table_exists(db, "ea_library_catalog_items"));
  if (!items_exist) return miss;
  KOVRA_TRY(const bool runs_exist, table_exists(db, "ea_library_catalog_runs"));
  if (!runs_exist) return miss;
  // The text and time are copied out here because the statement that yields them ends with the
  // inner block, before the runs query is prepared.
  std::string item_text;
  std::int64_t item_updated = 0;
  {
    StatementHandle s = sqlite::prepare_statement(
        db, "SELECT payload_json, updated_at_ms FROM ea_library_catalog_items WHERE item_id = ?1");
    if (!s) return storage_error("读取 EA 测评详情 catalog 失败", db);
    // SQLITE_TRANSIENT makes SQLite take its own copy of the id, so the binding does not depend on
    // how long the string lives.
    sqlite3_bind_text(s.get(), 1, ea_id.data(), static_cast<int>(ea_id.size()), SQLITE_TRANSIENT);
    const int rc = sqlite3_step(s.get());
    if (rc == SQLITE_DONE) return miss;
    if (rc != SQLITE_ROW) return storage_error("读取 EA 测评详情 catalog 失败", db);
    item_text = sqlite::column_text(s.get(), 0);
    item_updated = sqlite3_column_int64(s.get(), 1);
  }
  const std::int64_t now = now_unix_ms();
  // The item decides first: when it is stale the whole detail is a miss, even if some of its runs
  // are fresh.
  if (!is_fresh(now, item_updated, max_age)) return miss;
  json ea = compute::parse_bounded_json_or_discarded(item_text);
  // The list skips an item that does not parse, but here it is the one item asked for, so it is an
  // error.
  if (ea.is_discarded())
    return AppError::storage("解析 EA 测评详情 catalog 失败: invalid JSON text");
  if (!has_star_rating(ea)) return miss;
  // Runs with the latest end date come first, and SQLite puts NULL dates last in a descending
  // order. The run id settles the remaining ties, so the order does not vary between reads.
  StatementHandle s = sqlite::prepare_statement(
      db,
      "SELECT payload_json, updated_at_ms FROM ea_library_catalog_runs WHERE ea_id = ?1 "
      "ORDER BY date_to DESC, publish_date DESC, run_id ASC");
  if (!s) return storage_error("准备 EA 测评 Run catalog 查询失败", db);
  sqlite3_bind_text(s.get(), 1, ea_id.data(), static_cast<int>(ea_id.size()), SQLITE_TRANSIENT);
  std::int64_t cached_at = item_updated;
  json runs = json::array();
  for (bool first = true;; first = false) {
    const int rc = sqlite3_step(s.get());
    if (rc == SQLITE_DONE) break;
    if (rc != SQLITE_ROW)
      return storage_error(
          first ? "读取 EA 测评 Run catalog 失败" : "解析 EA 测评 Run catalog 失败", db);
    const std::int64_t updated = sqlite3_column_int64(s.get(), 1);
    // Runs are aged one by one, so stale ones drop out while the rest stay. If none is left, the
    // detail is still a hit with an empty run list.
    if (!is_fresh(now, updated, max_age)) continue;
    // The reported time is the newest among the item and its fresh runs, so ageMs can be lower
    // than the item's own age.
    cached_at = std::max(cached_at, updated);
    json run = compute::parse_bounded_json_or_discarded(sqlite::column_text(s.get(), 0));
    if (!run.is_discarded()) runs.push_back(std::move(run));
  }
  return json{{"hit", true},
              {"source", "catalog"},
              {"cachedAt", cached_at},
              {"ageMs", saturating_sub(now, cached_at)},
              {"payload",
               {{"ea", std::move(ea)},
                {"runs", std::move(runs)},
                {"preview", false},
                {"canPreview", false}}}};
}

// Tests the flag that both the stored replies and the catalogue readers set, so the commands can
// treat the two sources alike.
bool is_hit(const json& r) { return r.is_object() && r.value("hit", false) == true; }

// The cast keeps the low 32 bits. The online list narrows its paging arguments the same way before
// building its cache key, and the two must agree or a stored page would not be found.
std::optional<std::uint32_t> opt_u32(const CommandArgs& a, std::size_t i) {
  if (auto v = a.opt_integer(i)) return static_cast<std::uint32_t>(*v);
  return std::nullopt;
}

// The engine's cached-run columns, the default for a missing one, and how each is read.
enum class Col { Text, NullableText, ReadOnly, Meta };
// The name and the missing value are pieces of SQL that go into the SELECT text, so they must stay
// constants of this table and a text default needs its own quotes.
struct CachedColumn {
  const char* name;
  const char* missing;
  Col rule;
};
// The position here is also the column index in the SELECT and in the row mapper, so a column is
// added or moved in this one place. The array size must be raised with it.
constexpr std::array<CachedColumn, 15> kCachedColumns{{
    {"run_id", "''", Col::Text},
    {"ea_id", "''", Col::Text},
    {"account_id", "''", Col::Text},
    {"import_id", "''", Col::Text},
    {"dataset_sha256", "''", Col::Text},
    {"title", "''", Col::Text},
    {"ea_name", "''", Col::Text},
    {"symbol", "''", Col::Text},
    {"timeframe", "''", Col::Text},
    {"backtest_from", "NULL", Col::NullableText},
    {"backtest_to", "NULL", Col::NullableText},
    {"read_only", "1", Col::ReadOnly},
    {"cached_at", "''", Col::Text},
    {"last_opened_at", "NULL", Col::NullableText},
    {"meta_json", "'{}'", Col::Meta},
}};

// One row as a record; a column of another storage class than its rule reads fails it.
Result<json> map_cached_run_row(sqlite3_stmt* s) {
  json rec = json::object();
  for (int i = 0; i < static_cast<int>(kCachedColumns.size()); ++i) {
    const auto& c = kCachedColumns[static_cast<std::size_t>(i)];
    const int type = sqlite3_column_type(s, i);
    // The page receives the parsed object under "meta", while the other columns keep their
    // database names.
    const std::string key = c.rule == Col::Meta ? "meta" : c.name;
    if (c.rule == Col::ReadOnly) {
      if (type != SQLITE_NULL && type != SQLITE_INTEGER)
        return AppError::storage("解析本地 EA 测评缓存失败: column read_only is not an integer");
      // NULL counts as read-only, as does any number but 0, so a run is writable just when the
      // column says so outright.
      rec[key] = type == SQLITE_NULL || sqlite3_column_int64(s, i) != 0;
      continue;
    }
    if (type != SQLITE_NULL && type != SQLITE_TEXT) {
      return AppError::storage(std::string("解析本地 EA 测评缓存失败: column ") + c.name +
                               " is not text");
    }
    if (c.rule == Col::Meta) {
      // Text that does not parse gives an empty object and keeps the row, unlike a wrong storage
      // class, which fails it.
      json meta = type == SQLITE_NULL
                      ? json::object()
                      : compute::parse_bounded_json_or_discarded(sqlite::column_text(s, i));
      rec[key] = meta.is_discarded() ? json::object() : std::move(meta);
    } else if (type == SQLITE_NULL) {
      // NULL stays null where the absence means something, such as a run never opened, and becomes
      // an empty text in the columns the page expects to be strings.
      rec[key] = c.rule == Col::NullableText ? json(nullptr) : json("");
    } else {
      rec[key] = sqlite::column_text(s, i);
    }
  }
  return rec;
}

// Looks up which columns the table really has and builds the query from them, so a table lacking
// some of them can still be read. The caller checks beforehand that the file exists.
Result<json> read_cached_runs(const std::filesystem::path& path) {
  const json empty = {{"runs", json::array()}};
  KOVRA_TRY(sqlite::Connection conn,
            open_reader(path, "打开本地 EA 测评缓存失败", "设置本地 EA 测评缓存读取超时失败"));
  sqlite3* db = conn.get();
  KOVRA_TRY(const bool exists, table_exists(db, "ea_library_cached_runs"));
  if (!exists) return empty;
  std::set<std::string> present;
  {
    StatementHandle s = sqlite::prepare_statement(
        db, "PRAGMA table_info(" + quote_sql_identifier("ea_library_cached_runs") + ")");
    if (!s) return storage_error("读取本地 EA 测评缓存表结构失败", db);
    for (bool first = true;; first = false) {
      const int rc = sqlite3_step(s.get());
      if (rc == SQLITE_DONE) break;
      if (rc != SQLITE_ROW)
        return storage_error(
            first ? "读取本地 EA 测评缓存表列失败" : "解析本地 EA 测评缓存表列失败", db);
      // Column 1 of a table_info row is the column's name.
      present.insert(sqlite::column_text(s.get(), 1));
    }
  }
  // Without a run id no record could be told from another, so such a table reads as having no
  // runs.
  if (present.count("run_id") == 0) return empty;
  const bool opened = present.count("last_opened_at") > 0;
  const bool cached = present.count("cached_at") > 0;
  // Orders by the columns that are present, the most recently opened first and then the most
  // recently cached. Runs never opened hold NULL and so follow the opened ones.
  const char* order = opened && cached ? "last_opened_at DESC, cached_at DESC"
                      : opened         ? "last_opened_at DESC"
                      : cached         ? "cached_at DESC"
                                       : "run_id ASC";
  std::string sql = "SELECT ";
  for (std::size_t i = 0; i < kCachedColumns.size(); ++i) {
    if (i) sql += ", ";
    sql += column_or_default_expr(present, kCachedColumns[i].name, kCachedColumns[i].missing);
  }
  sql += std::string(" FROM ea_library_cached_runs ORDER BY ") + order;
  StatementHandle s = sqlite::prepare_statement(db, sql);
  if (!s) return storage_error("准备本地 EA 测评缓存查询失败", db);
  json runs = json::array();
  for (bool first = true;; first = false) {
    const int rc = sqlite3_step(s.get());
    if (rc == SQLITE_DONE) break;
    if (rc != SQLITE_ROW)
      return storage_error(first ? "读取本地 EA 测评缓存失败" : "解析本地 EA 测评缓存失败", db);
    // A row the mapper refuses ends the whole read with its error, where the catalogue list would
    // skip a bad row.
    KOVRA_TRY(json rec, map_cached_run_row(s.get()));
    runs.push_back(std::move(rec));
  }
  return json{{"runs", std::move(runs)}};
}

}  // namespace

// Tries the stored reply of exactly this request first, then a list assembled from the catalogue.
// When both miss, the answer is the first miss.
Result<CommandValue> kovra_ea_library_cached_list(const CommandContext& ctx) {
  const auto& a = ctx.args;
  const ListFilters filters{a.opt_text(0), a.opt_text(1), a.opt_text(2), a.opt_text(3),
                            a.opt_text(4)};
  const auto page = opt_u32(a, 5);
  const auto per_page = opt_u32(a, 6);
  const auto sort = a.opt_text(7);
  // Without the argument, entries up to seven days old are accepted. The same limit applies to
  // both sources.
  const std::int64_t max_age = a.opt_integer(8).value_or(kSevenDaysMs);
  const auto path = meta_db_path(ctx.state->data_dir()->path);
  // The key takes the raw arguments in the same order as the online list does when it stores a
  // reply. A change to one side must be made on the other, or stored replies stop being found.
  const std::string key = list_cache_key(filters.query, filters.category, filters.risk_level,
                                         filters.symbol, filters.timeframe, sort, page, per_page);
  KOVRA_TRY(json cached, read_response_cache(path, "list", key, max_age));
  if (is_hit(cached)) return CommandValue(std::move(cached));
  KOVRA_TRY(json catalog, read_catalog_list(path, filters, sort, page, per_page, max_age));
  return CommandValue(is_hit(catalog) ? std::move(catalog) : std::move(cached));
}

// Follows the same two steps as the list. The cache key uses the id as given, as the online detail
// does, while the catalogue lookup trims it.
Result<CommandValue> kovra_ea_library_cached_detail(const CommandContext& ctx) {
  const std::string ea_id = ctx.args.text(0);
  const std::int64_t max_age = ctx.args.opt_integer(1).value_or(kSevenDaysMs);
  const auto path = meta_db_path(ctx.state->data_dir()->path);
  KOVRA_TRY(json cached, read_response_cache(path, "detail", detail_cache_key(ea_id), max_age));
  if (is_hit(cached)) return CommandValue(std::move(cached));
  KOVRA_TRY(json catalog, read_catalog_detail(path, ea_id, max_age));
  return CommandValue(is_hit(catalog) ? std::move(catalog) : std::move(cached));
}

Result<CommandValue> kovra_ea_library_cached_runs(const CommandContext& ctx) {
  const auto path = meta_db_path(ctx.state->data_dir()->path);
  // A computer without the database simply has no runs yet. The check comes first because
  // read_cached_runs opens the file without testing for it.
  if (!file_exists(path)) return CommandValue(json{{"runs", json::array()}});
  return command_value(read_cached_runs(path));
}

}  // namespace kovra::commands
