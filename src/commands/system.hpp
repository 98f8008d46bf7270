// The system command group: the front end's log lines written into the back end's log, cut to
// a bounded length; the dashboard snapshot file; the application information record and the
// diagnostics archive; opening workspace paths.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "engine_link/sidecar_manager.hpp"

namespace kovra {
class AppState;
}

namespace kovra::commands {

// The text unchanged when it has at most `limit` Unicode scalar values, else its first `limit`
// of them followed by "...(truncated)".
std::string truncate_chars(std::string_view text, std::size_t limit);

// Line breaks and other control characters (C0, DEL, C1, U+2028/U+2029) as visible escapes:
// text from the page makes exactly one log line, whatever it holds.
std::string escape_controls(std::string_view text);

// The line `kovra_log` writes: "{msg} ctx={compact ctx}", both cut, control characters escaped.
std::string front_end_log_line(std::string_view msg, const nlohmann::json& ctx);

// The largest dashboard snapshot written or read: the size of the largest call body the page
// can send.
inline constexpr std::size_t kSnapshotLimitBytes = std::size_t{8} << 20;

// <workspace>/cache/last-dashboard.json
std::filesystem::path dashboard_snapshot_path(const std::filesystem::path& workspace);

// The application information record, members in their fixed order. Asks the engine for its
// version only when it is ready; never fails.
nlohmann::ordered_json build_app_info(const AppState& state);

// "NotStarted", "Starting", "Ready", "Crashed", "Stopped".
std::string_view sidecar_status_name(sidecar::SidecarStatus s);

// "2025-03-01T13:45:02.5+00:00" style: UTC, numeric zero offset, no fraction or 3, 6 or 9
// digits of it as needed.
std::string rfc3339_utc(std::chrono::system_clock::time_point when);

// "20250301_134502" of the time in UTC: the diagnostics archive's name stamp.
std::string diagnostics_stamp(std::chrono::system_clock::time_point when);

// The environment record of the diagnostics archive (keys sorted) for an information record.
nlohmann::json environment_record(const nlohmann::ordered_json& info,
                                  std::chrono::system_clock::time_point when);

}  // namespace kovra::commands
