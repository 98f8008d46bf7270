// Our stand-in for the Windows known folders on Linux: per-user data and runtime folders.
#pragma once

#include <filesystem>
#include <optional>

namespace kovra::platform {

// The per-user local application-data folder: $XDG_DATA_HOME when it is an absolute path, else
// $HOME/.local/share. Nothing when neither can be resolved.
std::optional<std::filesystem::path> local_app_data();

// The application's own folder below it: <local app data>/Kovra.
std::optional<std::filesystem::path> kovra_data_dir();

// The per-user runtime folder for sockets and locks: $XDG_RUNTIME_DIR when it is an absolute
// path, else /tmp/kovra-<uid>.
std::filesystem::path runtime_dir();

}  // namespace kovra::platform
