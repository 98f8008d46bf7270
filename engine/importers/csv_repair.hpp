// Reading a CSV whose layout is not known: preview of its columns and an import with a mapping
// from our field names to the file's headers.
#pragma once

#include <map>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "imported_report.hpp"

namespace kovra::engine::importers {

// Field names a mapping may use.
inline constexpr std::string_view kCsvRequiredFields[] = {"symbol",     "side", "open_time",
                                                          "close_time", "lots", "profit"};
inline constexpr std::string_view kCsvOptionalFields[] = {
    "ticket",     "open_price", "close_price", "sl",    "tp",
    "commission", "swap",       "profit_net",  "magic", "comment"};

struct CsvPreview {
  std::vector<std::string> headers;
  std::vector<std::vector<std::string>> sample_rows;  // up to 20 rows of cell texts
  std::vector<std::string> required_fields;
  std::vector<std::string> optional_fields;
  std::map<std::string, std::string> suggested_mapping;  // field -> header
  std::string message;
  double confidence = 0.0;  // share of required fields the suggestion covers
};

Expected<CsvPreview, ImportError> csv_repair_preview(std::span<const std::byte> bytes);

// field -> header (std::nullopt or absent = not in the file)
using CsvMapping = std::map<std::string, std::optional<std::string>>;

Expected<ImportedReport, ImportError> import_mapped_csv(std::span<const std::byte> bytes,
                                                        const CsvMapping& mapping,
                                                        const ImportOptions& options);

}  // namespace kovra::engine::importers
