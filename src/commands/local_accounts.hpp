// The account list read straight from the workspace database, without the engine.
#pragma once

#include <filesystem>
#include <nlohmann/json.hpp>

#include "app/result.hpp"

namespace kovra::commands {

// Rows of the table `accounts` in the account-row shape, each with its 17 keys in their fixed
// order (id, name, broker, account_no, ...); a missing database, table or `id` column gives an
// empty list. Opens the file read-only and waits at most 500 ms for a lock.
Result<nlohmann::ordered_json> read_local_account_rows(const std::filesystem::path& db_path,
                                                       bool archived, bool include_library);

// The same rows as a plain JSON value (members in sorted order), for callers that inspect them.
Result<nlohmann::json> read_local_accounts(const std::filesystem::path& db_path, bool archived,
                                           bool include_library);

}  // namespace kovra::commands
