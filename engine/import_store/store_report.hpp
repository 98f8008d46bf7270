// Stores one imported report as a batch: the account (created when none is given), the batch
// row, its trades, cash flows and report figures, all in one transaction.
#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "importers/imported_report.hpp"
#include "store/sqlite.hpp"

namespace kovra::engine::imports {

struct BatchSource {
  std::string file_path;  // a path, or "kovra://sample/..." for generated data
  std::string file_hash;
  std::optional<std::string> account_id;  // null: create an account from the report
  std::string fallback_account_name;
  std::string account_source_type;  // source type recorded on a new account
};

// The JSON the import page reads; fails with IMPORT.DUPLICATE_FILE when the same bytes were
// imported before, without writing anything.
Result<nlohmann::json> store_report(store::Database& db, const importers::ImportedReport& report,
                                    const BatchSource& source);

}  // namespace kovra::engine::imports
