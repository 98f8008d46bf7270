// The journal-note body whose defaults differ from the forwarding rule: an absent content or
// template is the empty text and absent tags an empty list, so the engine always gets every key.
#include "app/app_state.hpp"
#include "commands/command_bodies.hpp"
#include "engine_link/engine_call.hpp"

namespace kovra::commands {

Result<CommandValue> kovra_notes_create(const CommandContext& ctx) {
  const CommandArgs& a = ctx.args;
  nlohmann::json params = {
      {"title", a.text(0)},
      {"content_md", a.opt_text(1).value_or("")},
      {"project_id", a.json(2)},
      {"account_id", a.json(3)},
      {"template", a.opt_text(4).value_or("")},
      {"period_start", a.json(5)},
      {"period_end", a.json(6)},
      {"tags", a.has(7) ? a.json(7) : nlohmann::json::array()},
  };
  return command_value(sidecar::call_engine(*ctx.state, "notes.create", std::move(params)));
}

}  // namespace kovra::commands
