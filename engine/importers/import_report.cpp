// Entry point: size limits, refusals that apply to every format, and dispatch by source type.
#include "format_importers.hpp"
#include "import_errors.hpp"
#include "report_checks.hpp"
#include "server_time.hpp"
#include "xlsx_reader.hpp"

namespace kovra::engine::importers {
namespace {

// Runs the refusals that hold for all formats from cheapest to most specific, then picks one
// importer. The order matters: size and emptiness are settled before the content is looked at.
Expected<ImportedReport, ImportError> dispatch(std::span<const std::byte> bytes,
                                               std::string_view source_type,
                                               const ImportOptions& options) {
  if (bytes.size() > options.max_file_bytes) return too_large_error("文件");
  if (bytes.empty()) return empty_trades_error();
  // Comes before the type is considered, so an old Excel file gets its own advice even when the
  // caller named another type.
  if (looks_like_legacy_xls(bytes)) return legacy_xls_error();
  if (auto bad_zone = check_server_time_zone(options)) return *bad_zone;
  std::string type(source_type);
  // No file name is known here, so detection rests on the bytes alone.
  if (type.empty()) type = detect_source_type(bytes, {});
  if (type.empty()) return unsupported_format_error();

  if (type == "mt5_tester_graph_csv") return tester_graph_only_error();
  if (type == "manual_csv" || type == "fxblue_csv") {
    if (looks_like_zip(bytes)) return unsupported_format_error();
    return import_csv_by_headers(bytes, type, options);
  }
  // Container and type must agree: a zip declared as mt4_html and plain text declared as mt5_xlsx
  // both make the two sides differ and are refused.
  if (looks_like_zip(bytes) != (type == "mt5_xlsx" || type == "mt5_strategy_tester_xlsx"))
    return unsupported_format_error();
  if (type == "mt4_html") return import_mt4_html(bytes, options);
  if (type == "mt5_html") return import_mt5_html(bytes, false, options);
  if (type == "mt5_strategy_tester_html") return import_mt5_html(bytes, true, options);
  if (type == "mt5_xlsx") return import_mt5_xlsx(bytes, false, options);
  if (type == "mt5_strategy_tester_xlsx") return import_mt5_xlsx(bytes, true, options);
  // Reached by a type name with no importer, whose name is shown as the detail.
  return unsupported_format_error(type);
}

}  // namespace

Expected<ImportedReport, ImportError> import_report(std::span<const std::byte> bytes,
                                                    std::string_view source_type,
                                                    const ImportOptions& options) {
  KOVRA_TRY(ImportedReport report, dispatch(bytes, source_type, options));
  // Checks the finished report whichever importer built it, so a new importer added to dispatch is
  // covered too.
  if (auto fault = check_report(report)) return *fault;
  return report;
}

}  // namespace kovra::engine::importers
