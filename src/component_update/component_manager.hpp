// Making sure an engine is installed and trusted: finds, downloads, verifies and records it.
#pragma once

#include <chrono>
#include <filesystem>
#include <mutex>

#include "backend_support/errors.hpp"
#include "backend_support/events.hpp"
#include "component_update/component_manifest.hpp"
#include "engine_link/engine_launch.hpp"
#include "net/http_client.hpp"

namespace kovra::sidecar {

inline constexpr std::uint64_t kTrustFreshSeconds = 604'800;

struct ComponentOptions {
  std::chrono::milliseconds refresh_delay{20000};
  std::chrono::milliseconds manifest_timeout{20000};
};

// Serialises the runs of the component manager and the installation steps of the background
// refresh.
std::mutex& component_lock();

// Decides which engine executable may run and makes sure it is in place.
Result<ComponentStatus> ensure_sidecar_installed(const EventEmitter& app,
                                                 const ComponentOptions& options = {});

Result<void> record_trusted_component(const ComponentStatus& status, const SidecarManifest& m);
Result<ComponentStatus> install_downloaded_component(const std::filesystem::path& temp,
                                                     const std::filesystem::path& exe,
                                                     const SidecarManifest& m, std::uint64_t size);
Result<bool> file_matches_manifest(const std::filesystem::path& path, const SidecarManifest& m);
Result<void> remove_pending_trust_record();

// Re-checks a fast-started component against the service later, off the start-up path.
void background_trust_refresh(EventEmitter app, ComponentStatus status, ComponentOptions options);

}  // namespace kovra::sidecar
