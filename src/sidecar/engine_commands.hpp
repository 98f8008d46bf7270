// The bodies of the engine commands: readiness, restart, component installation and status.
#pragma once

#include <memory>
#include <nlohmann/json.hpp>

#include "sidecar/component_manager.hpp"
#include "sidecar/errors.hpp"
#include "sidecar/events.hpp"
#include "sidecar/sidecar_manager.hpp"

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
