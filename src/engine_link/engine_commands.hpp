// The bodies of the engine commands: readiness, restart, component installation and status.
#pragma once

#include <memory>
#include <nlohmann/json.hpp>

#include "backend_support/errors.hpp"
#include "backend_support/events.hpp"
#include "component_update/component_manager.hpp"
#include "engine_link/sidecar_manager.hpp"

namespace kovra::sidecar {

// The bodies of the four engine commands; the command table wraps them.
Result<nlohmann::json> ensure_sidecar_ready(const std::shared_ptr<SidecarManager>& m,
                                            const EventEmitter& app,
                                            const ComponentOptions& options = {});
Result<nlohmann::json> restart_sidecar(const std::shared_ptr<SidecarManager>& m,
                                       const EventEmitter& app,
                                       const ComponentOptions& options = {});
// The component status records keep their member order (installed, source, path, sizeBytes,
// message).
Result<nlohmann::ordered_json> ensure_sidecar_component(const std::shared_ptr<SidecarManager>& m,
                                                        const EventEmitter& app,
                                                        const ComponentOptions& options = {});
Result<nlohmann::ordered_json> component_status();

}  // namespace kovra::sidecar
