// The user-facing errors of report import, in the application's language.
#pragma once

#include <string>
#include <string_view>

#include "imported_report.hpp"

namespace kovra::engine::importers {

ImportError unsupported_format_error(std::string_view detail = {});
ImportError malformed_report_error(std::string_view detail = {});
ImportError empty_trades_error();
ImportError too_large_error(std::string_view what);
ImportError tester_graph_only_error();
ImportError legacy_xls_error();
ImportError csv_mapping_error(std::string_view detail);
// A row of the report holds a value no analysis could use; `row` is the report's own row number
// (0 when not known), `what` names the field and the fault.
ImportError invalid_value_error(std::size_t row, std::string_view ticket, std::string_view what);

}  // namespace kovra::engine::importers
