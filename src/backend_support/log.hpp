// The sidecar's log targets and the logging calls it uses.
#pragma once

#include <spdlog/spdlog.h>

#include <memory>
#include <string>
#include <string_view>

#include "app/logging.hpp"
#include "app/startup_log.hpp"

namespace kovra::sidecar {

// Gathers the target names for log_target and brings the logging helpers into this namespace, so
// sidecar code needs one include. The views point at string literals and stay valid for the whole
// run.
inline constexpr std::string_view kLogSidecar = "kovra_shell_lib::sidecar";
inline constexpr std::string_view kLogTransport = "kovra_shell_lib::sidecar::transport";
inline constexpr std::string_view kLogStderr = "sidecar.stderr";
inline constexpr std::string_view kLogComponent = "kovra_shell_lib::sidecar_component";
inline constexpr std::string_view kLogReleaseManifest = "kovra_shell_lib::release_manifest";

using kovra::log_target;
using kovra::startup_info;
using kovra::startup_warn;

}  // namespace kovra::sidecar
