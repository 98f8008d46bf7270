// One reader per report format; import_report picks among them.
#pragma once

#include <span>
#include <string>

#include "imported_report.hpp"

namespace kovra::engine::importers {

// The source type is passed in as text, since detection names more than one CSV layout, among them
// fxblue_csv and manual_csv.
Expected<ImportedReport, ImportError> import_csv_by_headers(std::span<const std::byte> bytes,
                                                            std::string source_type,
                                                            const ImportOptions& options);

Expected<ImportedReport, ImportError> import_mt4_html(std::span<const std::byte> bytes,
                                                      const ImportOptions& options);

// Detection tells tester reports from terminal ones by separate source types,
// mt5_strategy_tester_html and mt5_html; here a flag carries that choice.
Expected<ImportedReport, ImportError> import_mt5_html(std::span<const std::byte> bytes, bool tester,
                                                      const ImportOptions& options);
// The same flag for workbooks, which detection names mt5_strategy_tester_xlsx or mt5_xlsx.
Expected<ImportedReport, ImportError> import_mt5_xlsx(std::span<const std::byte> bytes, bool tester,
                                                      const ImportOptions& options);

}  // namespace kovra::engine::importers
