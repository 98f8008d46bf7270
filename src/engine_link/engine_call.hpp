// A call to the engine from a command: answered in process by the compute core where it can,
// otherwise sent to the engine process.
#pragma once

#include <nlohmann/json.hpp>
#include <string_view>

#include "backend_support/errors.hpp"
#include "engine_link/sidecar_manager.hpp"

namespace kovra {
class AppState;
}

namespace kovra::sidecar {

// The call every forwarding command makes: the application's engine manager behind it.
Result<nlohmann::json> call_engine(const AppState& state, std::string_view method,
                                   nlohmann::json params);

// The single road from a command to the engine: `ask_engine`, with the core pack shared between
// identical requests (and remembered for the next start's warm-up). Never starts the engine.
Result<nlohmann::json> call_engine(SidecarManager& m, std::string_view method,
                                   nlohmann::json params);

// One answer: the in-process compute core first, then (with KOVRA_RUST_ENGINE on and an
// eligible method) the core on parameters the engine prepares, else one engine request with the
// method's time-out.
Result<nlohmann::json> ask_engine(SidecarManager& m, std::string_view method,
                                  nlohmann::json params);

// Whether the in-process switch is on for this call.
bool inproc_switch_on();
bool is_forced_sidecar(std::string_view method);
bool is_inproc_candidate(std::string_view method);

}  // namespace kovra::sidecar
