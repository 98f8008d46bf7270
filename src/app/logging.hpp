// The process-wide log sink: the program's log targets, installation, and the line format.
#pragma once

#include <spdlog/spdlog.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "app/log_filter.hpp"

namespace kovra {

// Targets of the program's own back-end modules.
inline constexpr std::string_view kLogMain = "kovra_shell_lib";
inline constexpr std::string_view kLogStartup = "kovra_shell_lib::startup_log";
inline constexpr std::string_view kLogShell = "kovra_shell_lib::shell";
inline constexpr std::string_view kLogCommands = "kovra_shell_lib::commands";

// Installs the process-wide sink once: filter from SPDLOG_LEVEL, colour unless NO_COLOR holds a
// non-empty value, lines on standard output. A second installation ends the process.
void init_logging();

// The same with explicit settings and writer; used by init_logging and by tests.
using LineWriter = std::function<void(std::string_view line)>;
void install_logging(LogFilter filter, bool colour, LineWriter writer);

// The logger of a target, created on first use with the installed sink; its level is the
// filter's threshold for that target, so rejected events are never formatted.
std::shared_ptr<spdlog::logger> log_target(std::string_view target);

// Whether the installed filter lets an event of this target and level through.
bool log_enabled(std::string_view target, LogLevel level);

// One line: RFC 3339 UTC time stamp with microseconds, level, target, message, line feed.
std::string format_log_line(std::chrono::system_clock::time_point when, LogLevel level,
                            std::string_view target, std::string_view message, bool colour);

// The sink behind every logger: filters by target and level, writes whole lines.
std::shared_ptr<spdlog::sinks::sink> make_line_sink(LogFilter filter, bool colour,
                                                    LineWriter writer);

}  // namespace kovra
