// The account list read straight from the workspace database, without the engine.
#pragma once

#include <filesystem>
#include <nlohmann/json.hpp>

#include "app/result.hpp"

namespace kovra::commands {

// Rows of the table `accounts` in the account-row shape; a missing database, table or `id`
// column gives an empty list. Opens the file read-only and waits at most 500 ms for a lock.
Result<nlohmann::json> read_local_accounts(const std::filesystem::path& db_path, bool archived,
                                           bool include_library);

}  // namespace kovra::commands
