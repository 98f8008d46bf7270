// Where the engine component, its trust record and their temporary copies live on disk.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "backend_support/errors.hpp"

namespace kovra::sidecar {

// File name of the installed engine (the Linux counterpart of
// kovra-analyzer-x86_64-pc-windows-msvc.exe).
inline constexpr std::string_view kComponentExeName = "kovra-analyzer-x86_64-unknown-linux-gnu";
inline constexpr std::string_view kAppVersion = "1.0.131";

// The per-user local data folder: $XDG_DATA_HOME, else $HOME/.local/share.
std::optional<std::filesystem::path> local_data_dir();

// <local data>/Kovra/sidecar/<exe name>.
Result<std::filesystem::path> component_exe_path();
Result<std::filesystem::path> trust_record_path();
Result<std::filesystem::path> pending_trust_record_path();
// <exe>.<version>.pending: the version trimmed, every character outside [A-Za-z0-9._-] as "_",
// "next" when empty.
std::filesystem::path pending_component_path(const std::filesystem::path& exe,
                                             std::string_view version);
// <exe>.<label>-<uuid>.tmp
std::filesystem::path component_temp_path(const std::filesystem::path& exe, std::string_view label);
// <exe>.old-<uuid>.tmp
std::filesystem::path component_backup_path(const std::filesystem::path& exe);

// Paths equal element by element (doubled separators do not matter, letter case does).
bool same_path(const std::filesystem::path& a, const std::filesystem::path& b);

}  // namespace kovra::sidecar
