// The EA library's local copy of the web catalogue in meta.sqlite: the response cache and the
// catalogue tables, their readers and writer, and the JSON member readers shared by every EA
// library command. Every operation opens and closes its own connection.
#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "app/result.hpp"
#include "kovra/sqlite_handles.hpp"

namespace kovra::commands::ea_library {

using nlohmann::json;

inline constexpr std::int64_t kSevenDaysMs = 604800000;

std::filesystem::path meta_db_path(const std::filesystem::path& workspace);

std::string quote_sql_identifier(std::string_view name);
std::string column_or_default_expr(const std::set<std::string>& present, std::string_view column,
                                   std::string_view default_sql);
Result<bool> table_exists(sqlite3* db, std::string_view table);
std::int64_t now_unix_ms();
// a - b, held at the bounds of a signed 64-bit integer.
std::int64_t saturating_sub(std::int64_t a, std::int64_t b);

AppError storage_error(std::string_view what, sqlite3* db);
// Opens meta.sqlite read-only with the readers' 300 ms busy time-out; each failure is worded by
// the caller's message for that step.
Result<sqlite::Connection> open_reader(const std::filesystem::path& path, std::string_view open_msg,
                                       std::string_view timeout_msg);

// JSON member readers: aliases in order, the first usable value wins.
std::optional<std::string> json_first_string(const json& v,
                                             std::initializer_list<const char*> keys);
std::optional<std::uint64_t> json_first_u64(const json& v, std::initializer_list<const char*> keys);
bool json_first_bool(const json& v, std::initializer_list<const char*> keys);
double json_first_f64(const json& v, std::initializer_list<const char*> keys);
std::int64_t json_run_count(const json& v);
std::string json_array_text(const json& v, const char* key);
// Compact text with sorted keys; invalid UTF-8 is replaced rather than refused.
std::string compact_json(const json& v);
std::optional<std::uint64_t> parse_u64_text(std::string_view text);
bool has_star_rating(const json& item);

std::string list_cache_key(
    const std::optional<std::string>& query, const std::optional<std::string>& category,
    const std::optional<std::string>& risk_level, const std::optional<std::string>& symbol,
    const std::optional<std::string>& timeframe, const std::optional<std::string>& sort,
    std::optional<std::uint32_t> page, std::optional<std::uint32_t> per_page);
std::string detail_cache_key(std::string_view ea_id);

// Stores a reply and its catalogue rows; a failure is printed to standard error only.
void write_ea_library_cache(const std::filesystem::path& db_path, std::string_view kind,
                            const std::string& key, const json& payload);
Result<void> ea_library_cache_writer(const std::filesystem::path& db_path, std::string_view kind,
                                     const std::string& key, const json& payload);

Result<json> read_response_cache(const std::filesystem::path& db_path, std::string_view kind,
                                 const std::string& key, std::int64_t max_age_ms);

}  // namespace kovra::commands::ea_library
