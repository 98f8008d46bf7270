// Runs of the EA library kept on this computer: each is a read-only account (source type
// "ea_library") with one import batch, and a row of ea_library_cached_runs that names them.
#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "store/sqlite.hpp"

namespace kovra::engine::store {

inline constexpr const char* kLibrarySourceType = "ea_library";

struct CachedRunRow {
  std::string run_id;
  std::string ea_id;
  std::string account_id;
  std::string import_id;
  std::string dataset_sha256;
  std::string title;
  std::string ea_name;
  std::string symbol;
  std::string timeframe;
  std::optional<std::string> backtest_from;
  std::optional<std::string> backtest_to;
  std::string storage_mode;  // "remote_viewpack" or "dataset"
  nlohmann::json meta = nlohmann::json::object();
};

Status upsert_cached_run(Database& db, const CachedRunRow& row);
Result<std::optional<CachedRunRow>> find_cached_run(Database& db, const std::string& run_id);
Status touch_cached_run(Database& db, const std::string& run_id);
// Removes the row and its account with everything the account holds.
Status delete_cached_run(Database& db, const CachedRunRow& row);
Status merge_cached_run_meta(Database& db, const std::string& run_id, const nlohmann::json& patch);

// Refuses a write to an account of the EA library, which shows a published run as it is.
Status refuse_library_account_write(Database& db, const std::string& account_id);
Status refuse_library_trade_write(Database& db, std::int64_t trade_id);
Status refuse_library_import_write(Database& db, const std::string& import_id);

}  // namespace kovra::engine::store
