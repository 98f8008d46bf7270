// The engine commands: readiness, restart, component installation and the offline status.
#include "app/app_state.hpp"
#include "commands/command_bodies.hpp"
#include "engine_link/engine_commands.hpp"
#include "engine_link/engine_state.hpp"

namespace kovra::commands {

// Exposes the engine's life-cycle calls as commands and turns their results into command values.
// Readiness, restart and installation each work on the engine handle in the application state and
// get an event hook built from that same state.
Result<CommandValue> kovra_ensure_sidecar_ready(const CommandContext& ctx) {
  return command_value(
      sidecar::ensure_sidecar_ready(ctx.state->sidecar, sidecar::state_events(*ctx.state)));
}

Result<CommandValue> kovra_restart_sidecar(const CommandContext& ctx) {
  return command_value(
      sidecar::restart_sidecar(ctx.state->sidecar, sidecar::state_events(*ctx.state)));
}

Result<CommandValue> kovra_ensure_sidecar_component(const CommandContext& ctx) {
  return command_value(
      sidecar::ensure_sidecar_component(ctx.state->sidecar, sidecar::state_events(*ctx.state)));
}

// Needs neither the engine handle nor the events, so the context is left unnamed.
Result<CommandValue> kovra_sidecar_component_status(const CommandContext&) {
  return command_value(sidecar::component_status());
}

}  // namespace kovra::commands
