// Background-task records: what a page polls for while a task runs and after it has ended.
#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "store/sqlite.hpp"

namespace kovra::engine::store {

// Finished records kept; older ones go when a new task starts.
inline constexpr int kKeptTaskRecords = 200;

Status insert_task(Database& db, const std::string& id, const std::string& kind,
                   const nlohmann::json& params);
Status mark_task_running(Database& db, const std::string& id);
Status set_task_progress(Database& db, const std::string& id, double progress,
                         const std::string& message);
// Ends a task: "completed" with its result, "failed" with its error, or "cancelled"; the record
// keeps the last progress message, so that a finished task does not read as just starting.
Status finish_task(Database& db, const std::string& id, const std::string& status,
                   const nlohmann::json& result, const nlohmann::json& error,
                   const std::string& message);
// The record as the pages read it.
Result<nlohmann::json> get_task(Database& db, const std::string& id);
// The stored status, or nullopt when there is no such task.
Result<std::optional<std::string>> task_status(Database& db, const std::string& id);
Result<nlohmann::json> list_tasks(Database& db, const std::optional<std::string>& status,
                                  std::int64_t limit);
// Tasks left pending or running by an engine that stopped: they can never end now.
Status fail_unfinished_tasks(Database& db, const std::string& message);

}  // namespace kovra::engine::store
