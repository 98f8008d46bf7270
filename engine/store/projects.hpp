// Projects: saved selections of accounts, dates and a trade filter.
#pragma once

#include <nlohmann/json.hpp>
#include <string>

#include "store/sqlite.hpp"

namespace kovra::engine::store {

Result<nlohmann::json> list_projects(Database& db);
Result<nlohmann::json> get_project(Database& db, const std::string& id);
Result<nlohmann::json> create_project(Database& db, const nlohmann::json& record);
Result<nlohmann::json> update_project(Database& db, const std::string& id,
                                      const nlohmann::json& patch);
Status delete_project(Database& db, const std::string& id);

}  // namespace kovra::engine::store
