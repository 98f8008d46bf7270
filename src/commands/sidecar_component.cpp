#include "commands/sidecar_component.hpp"

#include <array>

#include "app/app_state.hpp"
#include "sidecar/engine_commands.hpp"
#include "sidecar/engine_state.hpp"

namespace kovra::commands {
namespace {

Result<nlohmann::json> kovra_ensure_sidecar_ready(const CommandContext& ctx) {
  return sidecar::ensure_sidecar_ready(ctx.state->sidecar, sidecar::state_events(*ctx.state));
}

Result<nlohmann::json> kovra_restart_sidecar(const CommandContext& ctx) {
  return sidecar::restart_sidecar(ctx.state->sidecar, sidecar::state_events(*ctx.state));
}

Result<nlohmann::json> kovra_ensure_sidecar_component(const CommandContext& ctx) {
  return sidecar::ensure_sidecar_component(ctx.state->sidecar, sidecar::state_events(*ctx.state));
}

Result<nlohmann::json> kovra_sidecar_component_status(const CommandContext&) {
  return sidecar::component_status();
}

constexpr std::array<CommandRow, 4> kSidecarCommands{{
    {"kovra_sidecar_component_status", false, {}, &kovra_sidecar_component_status},
    {"kovra_ensure_sidecar_component", true, {}, &kovra_ensure_sidecar_component},
    {"kovra_ensure_sidecar_ready", true, {}, &kovra_ensure_sidecar_ready},
    {"kovra_restart_sidecar", true, {}, &kovra_restart_sidecar},
}};

}  // namespace

std::span<const CommandRow> sidecar_component_commands() { return kSidecarCommands; }

}  // namespace kovra::commands
