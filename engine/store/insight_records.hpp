// The user's small insight records: the later-segment start per account, a sector tag per
// account, saved portfolio searches and equity-control rule presets. Every text and list is
// bounded; a record of an account or a project that does not exist is refused as not found.
#pragma once

#include <nlohmann/json.hpp>
#include <string>

#include "store/sqlite.hpp"

namespace kovra::engine::store {

// {marks: [{account_id, oos_start_date "YYYY-MM-DD", note, updated_at}]}, by account id.
Result<nlohmann::json> list_oos_marks(Database& db);
// Replaces the account's mark from `oos_start_date` (a calendar date) and `note`.
Result<nlohmann::json> upsert_oos_mark(Database& db, const std::string& account_id,
                                       const nlohmann::json& params);
Result<nlohmann::json> delete_oos_mark(Database& db, const std::string& account_id);

// {sectors: [{account_id, sector, color, description, updated_at}]}, by account id.
Result<nlohmann::json> list_sector_tags(Database& db);
// Replaces the account's tag from `sector` (not blank), `color` and `description`.
Result<nlohmann::json> upsert_sector_tag(Database& db, const std::string& account_id,
                                         const nlohmann::json& params);
Result<nlohmann::json> delete_sector_tag(Database& db, const std::string& account_id);

// {saves: [{id, name, created_at, project_id, k}]}, newest first.
Result<nlohmann::json> list_portfolio_saves(Database& db);
// Stores `name`, `project_id`, `k`, `constraints` and `result` and returns the new record's
// list entry.
Result<nlohmann::json> save_portfolio(Database& db, const nlohmann::json& params);
// The whole saved search, `constraints` and `result` included.
Result<nlohmann::json> get_portfolio_save(Database& db, const std::string& id);
Result<nlohmann::json> delete_portfolio_save(Database& db, const std::string& id);

// {presets: [{id, name, rules: [{id, params}], created_at}]}, oldest first.
Result<nlohmann::json> list_equity_presets(Database& db);
// Stores `name` and `rules` (rule objects {id, params of numbers}) and returns the preset.
Result<nlohmann::json> save_equity_preset(Database& db, const nlohmann::json& params);
Result<nlohmann::json> delete_equity_preset(Database& db, const std::string& id);

}  // namespace kovra::engine::store
