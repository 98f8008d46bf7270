// The start-up log file beside the ordinary log: lines about start-up and the engine that must
// outlive the process, written without ever blocking the caller.
#pragma once

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace kovra {

// Start-up and engine diagnostics that must survive the process: each call emits a log event
// (target kovra_shell_lib::startup_log) and appends one line to <Kovra>/logs/startup.log from a
// short-lived thread of its own. Never blocks on the disk, never fails.
void startup_info(std::string message);
void startup_warn(std::string message);

// The file the lines go to, resolved afresh for every line.
std::optional<std::filesystem::path> startup_log_path();

// "2025-03-01 14:05:09.123+08:00 message\n" in local time.
std::string format_startup_line(std::chrono::system_clock::time_point when,
                                std::string_view message);

// The writer thread's body: creates the folders and appends the line in one write.
void append_startup_line(const std::string& message);

}  // namespace kovra
