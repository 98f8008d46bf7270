// The engine manager's settings and timings: where the engine is looked for, the digest of the
// shipped copy, and the waits of start, restart and reading.
#include "engine_link/engine_settings.hpp"

#include <unistd.h>

#include <mutex>

namespace kovra::sidecar {
namespace {

std::mutex& settings_mutex() {
  static std::mutex mu;
  return mu;
}

std::optional<EngineSettings>& stored() {
  static std::optional<EngineSettings> s;
  return s;
}

std::optional<std::filesystem::path> executable_dir() {
  std::error_code ec;
  auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec || !exe.has_parent_path()) return std::nullopt;
  return exe.parent_path();
}

}  // namespace

EngineSettings engine_settings() {
  std::lock_guard lock(settings_mutex());
  if (!stored()) stored() = EngineSettings{executable_dir(), kEmbeddedEngineSha256, std::nullopt};
  return *stored();
}

void set_engine_settings(EngineSettings settings) {
  std::lock_guard lock(settings_mutex());
  stored() = std::move(settings);
}

}  // namespace kovra::sidecar
