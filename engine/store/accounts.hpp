// The accounts table: rows in the shape the account list reads.
#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "store/sqlite.hpp"

namespace kovra::engine::store {

using Json = nlohmann::json;

struct NewAccount {
  std::string name;
  std::string broker = "Unknown";
  std::string account_no;
  std::string currency = "USD";
  std::int64_t leverage = 100;
  std::optional<std::string> source_type;
  std::string timezone = "UTC";
  std::string record_kind = "manual";
  Json imported_analysis_basis = Json::object();
};

Result<std::string> insert_account(Database& db, const NewAccount& account);
Result<Json> get_account(Database& db, const std::string& id);
Result<Json> list_accounts(Database& db, bool archived, bool include_library);
// Applies a patch of known keys; unknown keys are refused so a typo never passes silently.
Result<Json> update_account(Database& db, const std::string& id, const Json& patch);
Status set_archived(Database& db, const std::string& id, bool archived);
Status delete_account(Database& db, const std::string& id);
Status touch_last_import(Database& db, const std::string& id, const std::string& when,
                         const Json& imported_basis);

}  // namespace kovra::engine::store
