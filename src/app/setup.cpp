// The set-up hook run once the shell is up: builds the application state and gives it to the
// dispatcher.
#include "app/setup.hpp"

#include "engine_link/engine_state.hpp"
#include "engine_link/sidecar_manager.hpp"
#include "shell/shell_app.hpp"

namespace kovra {

Result<void> setup_app(const std::shared_ptr<shell::ShellApp>& app, Dispatcher& dispatcher,
                       const WorkspaceChoice& where) {
  KOVRA_TRY(auto state, build_app_state(app, where));
  state->sidecar = sidecar::make_sidecar_manager(*state);
  app->set_engine_ready_probe([engine = std::weak_ptr(state->sidecar)] {
    auto m = engine.lock();
    return m && sidecar::read_sidecar_state(*m) == sidecar::SidecarStatus::Ready;
  });
  app->set_workspace(state->workspace_dir());
  dispatcher.manage(std::move(state));
  return {};
}

}  // namespace kovra
