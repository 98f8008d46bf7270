// The link from the application state to the engine manager and its event stream.
#include "engine_link/engine_state.hpp"

#include "app/app_state.hpp"
#include "engine_link/engine_settings.hpp"

namespace kovra::sidecar {

std::shared_ptr<SidecarManager> make_sidecar_manager(const AppState& state) {
  auto settings = engine_settings();
  settings.workspace_dir = state.workspace_dir();
  set_engine_settings(std::move(settings));
  return std::make_shared<SidecarManager>();
}

EventEmitter state_events(const AppState& state) {
  // The handle, not the state: the state owns the manager that keeps this emitter.
  return [app = state.app()](std::string_view name, const nlohmann::json& payload) {
    if (app) app->emit(name, payload);
  };
}

}  // namespace kovra::sidecar
