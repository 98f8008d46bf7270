// The account list read straight from the workspace database, without the engine.
#include "commands/local_accounts.hpp"

#include <sqlite3.h>

#include <array>
#include <set>
#include <string>
#include <string_view>

#include "app/app_state.hpp"
#include "commands/command_bodies.hpp"
#include "commands/ea_library_store.hpp"
#include "kovra/json_depth.hpp"
#include "kovra/sqlite_handles.hpp"
#include "kovra/text.hpp"

namespace kovra::commands {

using nlohmann::json;
using nlohmann::ordered_json;

namespace {

using sqlite::column_text;

// How map_account_row checks and converts a column. RequiredText refuses NULL, Text and Integer
// replace it with the fallback, OptionalText keeps it as null, Archived reads it as false, and
// Tags and Object read it as empty.
enum class Rule { RequiredText, Text, OptionalText, Integer, Archived, Tags, Object };

// One entry drives both the SELECT and the row mapping, so a column's SQL default and its NULL
// handling stay side by side.
struct Column {
  std::string_view name;
  // SQL source text, not a plain value: a text default carries its own quotes, as in "'USD'".
  std::string_view missing_literal;  // used when the table lacks the column
  Rule rule;
  std::string_view fallback;  // the value of NULL for text and integer rules
  std::string_view key;       // key in the account row
};

// The 17 columns in their fixed order; the row keys come in the same order.
constexpr std::array<Column, 17> kColumns{{
    {"id", "", Rule::RequiredText, "", "id"},
    {"name", "'未命名账户'", Rule::RequiredText, "", "name"},
    {"broker", "''", Rule::Text, "", "broker"},
    {"account_no", "''", Rule::Text, "", "account_no"},
    {"currency", "'USD'", Rule::Text, "USD", "currency"},
    {"leverage", "100", Rule::Integer, "100", "leverage"},
    {"source_type", "NULL", Rule::OptionalText, "", "source_type"},
    {"timezone", "'UTC'", Rule::Text, "UTC", "timezone"},
    {"tags", "'[]'", Rule::Tags, "", "tags"},
    {"base_currency", "NULL", Rule::OptionalText, "", "base_currency"},
    {"archived", "0", Rule::Archived, "", "archived"},
    {"created_at", "''", Rule::Text, "", "created_at"},
    {"last_imported_at", "NULL", Rule::OptionalText, "", "last_imported_at"},
    {"note", "''", Rule::Text, "", "note"},
    {"analysis_basis_json", "'{}'", Rule::Object, "", "analysis_basis"},
    {"imported_analysis_basis_json", "'{}'", Rule::Object, "", "imported_analysis_basis"},
    {"record_kind", "'unknown'", Rule::Text, "unknown", "record_kind"},
}};

// sqlite3_errmsg describes the latest call on the connection, so this must run before any other
// call on it. A null handle means SQLite could not allocate the connection.
AppError storage(std::string_view what, sqlite3* db) {
  return AppError::storage(std::string(what) + ": " +
                           (db != nullptr ? sqlite3_errmsg(db) : "out of memory"));
}

// For failures found by this code and not by SQLite, where the connection's message would describe
// something else.
AppError storage_text(std::string_view what, std::string_view why) {
  return AppError::storage(std::string(what) + ": " + std::string(why));
}

// Maps one result row, its keys in column order; the first column that breaks its rule fails
// the whole read.
Result<ordered_json> map_account_row(sqlite3_stmt* s) {
  // Column i of the statement is taken to be kColumns[i], so the SELECT must list its expressions
  // in exactly that order.
  ordered_json row = ordered_json::object();
  for (int i = 0; i < static_cast<int>(kColumns.size()); ++i) {
    const Column& c = kColumns[static_cast<std::size_t>(i)];
    // Read before the value is fetched, because SQLite leaves the type undefined once a fetch has
    // converted the value.
    const int type = sqlite3_column_type(s, i);
    const std::string key(c.key);
    auto wrong_type = [&] {
      return storage_text("解析本地账户失败", "invalid column type for " + std::string(c.name) +
                                                  " at index " + std::to_string(i));
    };
    switch (c.rule) {
      case Rule::RequiredText:
      case Rule::Text:
      case Rule::OptionalText:
      case Rule::Tags:
      case Rule::Object: {
        if (type == SQLITE_NULL) {
          if (c.rule == Rule::RequiredText) return wrong_type();
          if (c.rule == Rule::OptionalText) row[key] = nullptr;
          if (c.rule == Rule::Text) row[key] = std::string(c.fallback);
          if (c.rule == Rule::Tags) row[key] = ordered_json::array();
          if (c.rule == Rule::Object) row[key] = ordered_json::object();
          break;
        }
        // Numbers and blobs are refused here, although SQLite would convert them to text on
        // request. The UTF-8 test below guards the JSON output, since nlohmann's dump throws on
        // invalid text by default.
        if (type != SQLITE_TEXT) return wrong_type();
        std::string text = column_text(s, i);
        if (!compute::is_valid_utf8(text)) return wrong_type();
        if (c.rule == Rule::Tags) {
          ordered_json tags = compute::parse_bounded_json_or_discarded<ordered_json>(text);
          bool ok = tags.is_array();
          // One element that is not a string empties the whole list: ["a", 1] becomes [], and so
          // does text that does not parse. A damaged tag list thus costs the tags but not the
          // account.
          if (ok) {
            for (const auto& t : tags) ok = ok && t.is_string();
          }
          row[key] = ok ? tags : ordered_json::array();
        } else if (c.rule == Rule::Object) {
          // Unparsable text or another JSON type becomes an empty object, so the page can rely on
          // the type.
          ordered_json obj = compute::parse_bounded_json_or_discarded<ordered_json>(text);
          row[key] = obj.is_object() ? obj : ordered_json::object();
        } else {
          row[key] = std::move(text);
        }
        break;
      }
      case Rule::Integer:
        if (type == SQLITE_NULL) {
          // The fallback is kept as text in the table, so the leverage entry "100" becomes the
          // number 100 here. An Integer column needs a numeric fallback, or stoll throws.
          row[key] = std::stoll(std::string(c.fallback));
        } else if (type == SQLITE_INTEGER) {
          row[key] = static_cast<std::int64_t>(sqlite3_column_int64(s, i));
        } else {
          return wrong_type();
        }
        break;
      case Rule::Archived:
        if (type == SQLITE_NULL) {
          row[key] = false;
        } else if (type == SQLITE_INTEGER) {
          row[key] = sqlite3_column_int64(s, i) != 0;
        } else {
          return wrong_type();
        }
        break;
    }
  }
  return row;
}

}  // namespace

// Reads the accounts table in whatever shape it has: it looks up the existing columns, builds a
// SELECT with defaults for the missing ones, and maps each row. No database, no table or no id
// column gives an empty list; a failing SQLite call gives an error.
Result<ordered_json> read_local_account_rows(const std::filesystem::path& db_path, bool archived,
                                             bool include_library) {
  std::error_code ec;
  const auto status = std::filesystem::status(db_path, ec);
  // Checked before opening, so a workspace without a database yet is an empty list and not an open
  // failure.
  if (ec || !std::filesystem::exists(status)) return ordered_json::array();

  auto [db, rc] = sqlite::open_connection(db_path, /*read_only=*/true);
  if (rc != SQLITE_OK) return storage("打开本地账户库失败", db.get());
  // Waits up to 500 ms for a lock held by another connection before the read fails as busy.
  if (sqlite3_busy_timeout(db.get(), 500) != SQLITE_OK) {
    return storage("设置本地账户库读取超时失败", db.get());
  }

  auto prepare = [&](const std::string& sql) { return sqlite::prepare_statement(db.get(), sql); };

  {
    auto check = prepare("SELECT COUNT(*) FROM sqlite_master WHERE type = 'table' AND name = ?1");
    // SQLITE_STATIC lets SQLite use the literal without copying it, which is fine because a
    // literal outlives the statement.
    if (!check || sqlite3_bind_text(check.get(), 1, "accounts", -1, SQLITE_STATIC) != SQLITE_OK ||
        sqlite3_step(check.get()) != SQLITE_ROW) {
      return storage("检查本地账户表失败", db.get());
    }
    if (sqlite3_column_int64(check.get(), 0) < 1) return ordered_json::array();
  }

  std::set<std::string> columns;
  {
    auto info = prepare("PRAGMA table_info(" + ea_library::quote_sql_identifier("accounts") + ")");
    if (!info) return storage("读取本地账户表结构失败", db.get());
    for (;;) {
      const int step = sqlite3_step(info.get());
      if (step == SQLITE_DONE) break;
      if (step != SQLITE_ROW) return storage("读取本地账户表列失败", db.get());
      // Field 1 of a table_info row is the column's name.
      if (sqlite3_column_type(info.get(), 1) != SQLITE_TEXT) {
        return storage_text("解析本地账户表列失败", "column name is not text");
      }
      columns.insert(column_text(info.get(), 1));
    }
  }
  // The id is the one column with no default literal, so no row could be built without it.
  if (!columns.count("id")) return ordered_json::array();
  const bool has_archived = columns.count("archived") > 0;
  // Without the column no account can be archived, so the archived list is empty while the normal
  // list goes on without that condition.
  if (archived && !has_archived) return ordered_json::array();

  std::vector<std::string> conditions;
  // COALESCE counts a NULL flag as not archived, matching the false that map_account_row gives for
  // it.
  if (has_archived) conditions.emplace_back("COALESCE(archived, 0) = ?1");
  if (!include_library && columns.count("source_type")) {
    // In SQL, NULL <> 'ea_library' is not true, so without COALESCE every account with no source
    // type would drop out of the list.
    conditions.emplace_back("COALESCE(source_type, '') <> 'ea_library'");
  }
  std::string filter;
  for (std::size_t i = 0; i < conditions.size(); ++i) {
    filter += (i == 0 ? "WHERE " : " AND ") + conditions[i];
  }
  // Newest first where a creation time exists, otherwise by name without regard to ASCII case.
  const std::string order =
      columns.count("created_at") ? "created_at DESC" : "name COLLATE NOCASE ASC";
  std::array<std::string, 17> exprs;
  for (std::size_t i = 0; i < kColumns.size(); ++i) {
    const Column& c = kColumns[i];
    exprs[i] = ea_library::column_or_default_expr(columns, c.name, c.missing_literal);
  }
  // Joins the half-open range [from, to) with commas. The three calls below cover 0 to 17 without
  // gap or overlap, which keeps the positions map_account_row relies on.
  auto join = [&](std::size_t from, std::size_t to) {
    std::string s;
    for (std::size_t i = from; i < to; ++i) s += (i == from ? "" : ", ") + exprs[i];
    return s;
  };
  const std::string pad8(8, ' '), pad15(15, ' ');
  const std::string sql = "\n" + pad8 + "SELECT " + join(0, 7) + ",\n" + pad15 + join(7, 14) +
                          ",\n" + pad15 + join(14, 17) + "\n" + pad8 + "FROM accounts\n" + pad8 +
                          filter + "\n" + pad8 + "ORDER BY " + order + "\n" + pad8;
  auto query = prepare(sql);
  if (!query) return storage("准备本地账户查询失败", db.get());
  // ?1 is in the SQL only when the archived condition was added; binding it otherwise would fail
  // as out of range.
  if (has_archived && sqlite3_bind_int64(query.get(), 1, archived ? 1 : 0) != SQLITE_OK) {
    return storage("读取本地账户失败", db.get());
  }
  ordered_json rows = ordered_json::array();
  for (;;) {
    const int step = sqlite3_step(query.get());
    if (step == SQLITE_DONE) break;
    if (step != SQLITE_ROW) return storage("解析本地账户失败", db.get());
    // A row that breaks a rule ends the read with its error, so the caller never gets a partial
    // list.
    KOVRA_TRY(auto row, map_account_row(query.get()));
    rows.push_back(std::move(row));
  }
  return rows;
}

// The same rows as plain json, whose objects sort their keys by name, for callers that do not need
// the column order.
Result<json> read_local_accounts(const std::filesystem::path& db_path, bool archived,
                                 bool include_library) {
  KOVRA_TRY(auto rows, read_local_account_rows(db_path, archived, include_library));
  return json(std::move(rows));
}

// Argument 0 asks for the archived accounts and argument 1 includes the library ones; both count
// as false when absent.
Result<CommandValue> list_accounts_local(const CommandContext& ctx) {
  const auto db = ctx.state->data_dir()->path / "meta.sqlite";
  // The rows go out in their ordered form: the page sees the members in column order.
  return command_value(read_local_account_rows(db, ctx.args.opt_boolean(0).value_or(false),
                                               ctx.args.opt_boolean(1).value_or(false)));
}

}  // namespace kovra::commands
