// The records of imported optimisation exports: one per file path, with the columns read from it.
#pragma once

#include <nlohmann/json.hpp>
#include <string>

#include "store/sqlite.hpp"

namespace kovra::engine::store {

struct OptimizationFileRecord {
  std::string name;
  std::string file_path;
  std::size_t n_rows = 0;
  nlohmann::json param_columns;  // list of texts, in file order
  nlohmann::json kpi_columns;    // result key -> source column
};

// Adds the record, or refreshes the one of the same path (keeping its id); answers it as listed.
Result<nlohmann::json> save_optimization_file(Database& db, const OptimizationFileRecord& r);
// Newest first.
Result<nlohmann::json> list_optimization_files(Database& db);
Status delete_optimization_file(Database& db, const std::string& id);

}  // namespace kovra::engine::store
