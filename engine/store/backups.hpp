// Workspace backups: whole-database archives made with SQLite's online backup, kept in the
// workspace's backups folder, checked before a restore, with a rollback copy of the data a
// restore replaces.
#pragma once

#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "store/archive_check.hpp"
#include "store/store.hpp"

namespace kovra::engine::store {

inline constexpr const char* kBackupsFolder = "backups";
inline constexpr const char* kBackupExtension = ".sqlite";
inline constexpr const char* kRollbackPrefix = ".pre_restore_";

// Archives the database; `name` (trimmed, or made from the time when absent) names the file.
// Returns the entry {name, size, created_at, path}.
Result<nlohmann::json> create_backup(Store& store, const std::filesystem::path& workspace,
                                     const std::optional<std::string>& name);
// The archives, newest first.
Result<nlohmann::json> list_backups(const std::filesystem::path& workspace);
Status delete_backup(const std::filesystem::path& workspace, const std::string& path);
// Copies the archive to a scratch file, brings it up to this schema and checks it there; only
// when every check passed is the current data kept as a rollback file and the database's
// content replaced by the scratch copy's in one write. A refused archive changes nothing.
Result<nlohmann::json> restore_backup(Store& store, const std::filesystem::path& workspace,
                                      const std::string& path);

}  // namespace kovra::engine::store
