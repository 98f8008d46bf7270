#include "app/setup.hpp"

#include "shell/shell_app.hpp"
#include "sidecar/engine_state.hpp"

namespace kovra {

Result<void> setup_app(shell::ShellApp& app, Dispatcher& dispatcher, const WorkspaceChoice& where) {
  // The state reaches the shell through a handle that does not own it.
  std::shared_ptr<AppHandle> handle(std::shared_ptr<AppHandle>(), &app);
  auto state = build_app_state(std::move(handle), where);
  if (!state) return std::move(state).error();
  (*state)->sidecar = sidecar::make_sidecar_manager(**state);
  app.set_workspace((*state)->workspace_dir());
  dispatcher.manage(std::move(*state));
  return {};
}

}  // namespace kovra
