// Report times are the broker server's wall clock; this turns them into UTC.
#pragma once

#include <cstdint>
#include <string_view>

#include "imported_report.hpp"

namespace kovra::engine::importers {

// Checks the options' zone name; an unknown zone is a clear error before any parsing.
std::optional<ImportError> check_server_time_zone(const ImportOptions& options);

// Wall-clock seconds (read as if UTC) to real UTC seconds, by the zone's rules at that moment
// (daylight saving included) or by the fixed offset when no zone is named.
std::int64_t server_to_utc(std::int64_t wall_seconds, const ImportOptions& options);

}  // namespace kovra::engine::importers
