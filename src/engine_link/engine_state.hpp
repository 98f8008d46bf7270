// The link from the application state to the engine manager and its event stream.
#pragma once

#include <memory>

#include "backend_support/events.hpp"
#include "engine_link/sidecar_manager.hpp"

namespace kovra {
class AppState;
}

namespace kovra::sidecar {

// Creates the engine manager of this run (status NotStarted, a fresh request token) and hands
// the engine the application's workspace folder. Starts nothing.
std::shared_ptr<SidecarManager> make_sidecar_manager(const AppState& state);

// The application's event stream as the engine code publishes to it.
EventEmitter state_events(const AppState& state);

}  // namespace kovra::sidecar
