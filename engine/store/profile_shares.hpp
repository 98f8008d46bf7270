// Saved shares of the public profile. Each record is signed by the workspace key when it is
// stored and checked again whenever it is read: a record changed outside the engine is listed
// as tampered, never as genuine.
#pragma once

#include <nlohmann/json.hpp>
#include <string>

#include "common/workspace_key.hpp"
#include "store/sqlite.hpp"

namespace kovra::engine::store {

// Stores a share from `title`, `signature`, `qr_payload` (the profile as generated: its
// signature must be the workspace key's, over the same `account_id`, `project_id` and
// `show_trade_details` as given here), `html_path` and `expires_at`, and returns its list entry.
Result<nlohmann::json> save_profile_share(Database& db, const WorkspaceKey& key,
                                          const nlohmann::json& params);
// {shares: [{id, title, created_at, show_trade_details, account_id, project_id, expires_at,
//  expired, verified, tampered, license_id, summary}]}, newest first; `license_id` and `summary`
// only for a verified share; `verified` is null for a share stored before profiles named their
// account (not checked). `expired`: the expiry has passed (a date alone lasts to its end, UTC).
Result<nlohmann::json> list_profile_shares(Database& db, const WorkspaceKey& key);
Result<nlohmann::json> delete_profile_share(Database& db, const std::string& id);

}  // namespace kovra::engine::store
