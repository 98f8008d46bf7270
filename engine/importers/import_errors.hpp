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

}  // namespace kovra::engine::importers
