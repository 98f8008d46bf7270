// The display name, colour and notes a user gives each magic number of an account.
#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>

#include "store/sqlite.hpp"

namespace kovra::engine::store {

// {items: [{account_id, magic, alias, color, notes, updated_at}]}, by magic number. An unknown
// account fails as not found.
Result<nlohmann::json> list_magic_aliases(Database& db, const std::string& account_id);
// Stores or replaces the record of (account, magic) from the parameters `alias`, `color` and
// `notes` (each a text, bounded; null reads as the empty text, a colour as "#94a3b8") and
// returns it.
Result<nlohmann::json> upsert_magic_alias(Database& db, const std::string& account_id,
                                          std::int64_t magic, const nlohmann::json& params);
// Removes the record; {deleted: false} when there was none.
Result<nlohmann::json> delete_magic_alias(Database& db, const std::string& account_id,
                                          std::int64_t magic);

}  // namespace kovra::engine::store
