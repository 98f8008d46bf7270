// The command group that starts, restarts and installs the analysis engine.
#pragma once

#include <span>

#include "app/command_row.hpp"

namespace kovra::commands {

// The engine commands: readiness, restart, component installation and the offline status.
std::span<const CommandRow> sidecar_component_commands();

}  // namespace kovra::commands
