// Report times are the broker server's wall clock.
#include "server_time.hpp"

#include <date/tz.h>

#include <chrono>
#include <string>

#include "import_errors.hpp"

namespace kovra::engine::importers {
namespace {

const date::time_zone* find_zone(std::string_view name) {
  // One zone per import; remember the last one looked up.
  thread_local std::string last_name;
  thread_local const date::time_zone* last_zone = nullptr;
  if (last_zone && last_name == name) return last_zone;
  try {
    last_zone = date::locate_zone(std::string(name));
    last_name = std::string(name);
  } catch (const std::exception&) {
    last_zone = nullptr;
  }
  return last_zone;
}

}  // namespace

std::optional<ImportError> check_server_time_zone(const ImportOptions& options) {
  if (options.server_time_zone.empty() || find_zone(options.server_time_zone)) return std::nullopt;
  return ImportError{std::string(error_code_text(ErrorCode::ImportBadTimeZone)),
                     "无法识别的时区: " + options.server_time_zone};
}

std::int64_t server_to_utc(std::int64_t wall, const ImportOptions& options) {
  if (options.server_time_zone.empty()) return wall - options.server_utc_offset_seconds;
  const date::time_zone* zone = find_zone(options.server_time_zone);
  if (!zone) return wall - options.server_utc_offset_seconds;
  try {
    const date::local_seconds local{std::chrono::seconds(wall)};
    // Times in the hour skipped or repeated by a clock change take the earlier reading.
    const auto info = zone->get_info(local);
    return wall - info.first.offset.count();
  } catch (const std::exception&) {
    return wall - options.server_utc_offset_seconds;
  }
}

}  // namespace kovra::engine::importers
