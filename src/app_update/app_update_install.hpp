// Starting a downloaded update: the whole chain re-verified from disk (receipt, signed fields,
// file name and place, size, SHA-256 twice, the second time through the descriptor that stays
// open until the hand-over), then the engine stopped, the package handed to the system's
// installer and the application ended shortly after.
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

#include "app/result.hpp"
#include "backend_support/events.hpp"
#include "backend_support/file_util.hpp"

namespace kovra::commands {

inline constexpr std::chrono::milliseconds kExitAfterInstall{700};

// What the installation does to the running application, so tests can watch it.
struct InstallEffects {
  const sidecar::EventEmitter* events = nullptr;
  std::function<void()> stop_engine;
  // Called once the installer has been started; ends the application.
  std::function<void()> exit_after_install;
};

// The program that opens a package with the desktop's installer: "xdg-open", or the setting
// KOVRA_UPDATE_OPENER.
std::string installer_opener();

// Opens the installer read-only, checks it is still the same regular file of `size` bytes with
// the expected digest, and returns the descriptor positioned at the start.
Result<sidecar::UniqueFd> verify_installer_before_launch(const std::filesystem::path& path,
                                                         std::uint64_t size,
                                                         const std::string& expected_sha256);

Result<void> install_downloaded_update(const std::string& version, const InstallEffects& effects);

}  // namespace kovra::commands
