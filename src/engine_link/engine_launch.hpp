// Finding, verifying and starting the engine executable, and what a launch hands to the manager.
#pragma once

#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "backend_support/errors.hpp"
#include "engine_link/engine_process.hpp"

namespace kovra::sidecar {

// What a successful launch hands to the engine manager's three slots.
struct LaunchResult {
  EngineOutput output;
  EngineWriter writer;
  EngineChild child;
};

struct ComponentStatus {
  bool installed = false;
  std::string source;  // "external", "bundled", "missing"
  std::string path;
  std::uint64_t size_bytes = 0;
  std::optional<std::string> message;
};
// Members in the order installed, source, path, sizeBytes, message.
nlohmann::ordered_json to_json(const ComponentStatus& s);

Result<LaunchResult> launch_sidecar(const std::string& token);
Result<LaunchResult> spawn_sidecar_process(const std::string& token);

std::optional<std::filesystem::path> find_bundled_sidecar();
// The built-in digest when it is 64 hexadecimal digits after trimming.
std::optional<std::string> usable_bundled_digest();
Result<std::optional<VerifiedExecutable>> verify_bundled_sidecar(const std::filesystem::path& path);
Result<std::optional<VerifiedExecutable>> verify_external_sidecar(
    const std::filesystem::path& path);

std::optional<std::filesystem::path> sidecar_workspace_dir();
std::vector<std::pair<std::string, std::string>> sidecar_child_env();
std::vector<std::pair<std::string, std::string>> sidecar_environment(const std::string& token);

Result<ComponentStatus> sidecar_component_status();

}  // namespace kovra::sidecar
