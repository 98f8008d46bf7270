// The engine manager's settings and timings: where the engine is looked for, the digest of the
// shipped copy, and the waits of start, restart and reading.
#pragma once

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>

namespace kovra::sidecar {

// Where the engine is looked for, and what the shipped copy must hash to.
struct EngineSettings {
  // Folder of the running application executable (shipped copies lie beside it).
  std::optional<std::filesystem::path> app_dir;
  // SHA-256 of the shipped copy built into the application (64 hex digits, else absent).
  std::string bundled_digest;
  // The workspace handed to the engine; default <local data>/Kovra/workspace.
  std::optional<std::filesystem::path> workspace_dir;
};

// The process-wide settings: by default the executable's folder and the digest embedded at build
// time. The set-up hook sets the workspace; tests point the folders elsewhere.
EngineSettings engine_settings();
void set_engine_settings(EngineSettings settings);

// The digest of the engine built with this application; empty when none was built.
extern const char* const kEmbeddedEngineSha256;

// The waits of a start, a loss and a reader; fixed values in production.
struct EngineTimings {
  std::chrono::milliseconds ping_timeout{12000};
  std::chrono::milliseconds ping_gap{150};
  std::chrono::milliseconds restart_unit{1000};  // 1, 2 and 4 units
  std::chrono::milliseconds idle_look_again{500};
  std::chrono::milliseconds ready_poll{250};
};

}  // namespace kovra::sidecar
