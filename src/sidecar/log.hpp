#pragma once

#include <spdlog/spdlog.h>

#include <memory>
#include <string>
#include <string_view>

namespace kovra::sidecar {

inline constexpr std::string_view kLogSidecar = "kovra_shell_lib::sidecar";
inline constexpr std::string_view kLogTransport = "kovra_shell_lib::sidecar::transport";
inline constexpr std::string_view kLogStderr = "sidecar.stderr";
inline constexpr std::string_view kLogComponent = "kovra_shell_lib::sidecar_component";
inline constexpr std::string_view kLogReleaseManifest = "kovra_shell_lib::release_manifest";

// The logger of a log target, created on first use with the default logger's sinks.
std::shared_ptr<spdlog::logger> log_target(std::string_view name);

// Start-up log lines: a structured log event plus a line in startup.log.
void startup_info(const std::string& message);
void startup_warn(const std::string& message);

}  // namespace kovra::sidecar
