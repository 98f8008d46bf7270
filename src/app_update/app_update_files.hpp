// Where updates live on disk and how their files are named: the update folder, the installer and
// receipt names formed from a version, and the streamed SHA-256 of an installer.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "app/result.hpp"

namespace kovra::commands {

// <local app data>/Kovra/updates; creates nothing.
Result<std::filesystem::path> updates_folder();

// Every character outside ASCII letters, digits, '.', '-' and '_' becomes one '_'; not trimmed.
std::string sanitize_version_for_file_name(std::string_view version);
// "kovra-<V>-setup.deb"
std::string installer_file_name(std::string_view version);
// <folder>/kovra-<V>-setup.receipt.json
std::filesystem::path receipt_path_for_version(const std::filesystem::path& folder,
                                               std::string_view version);

// 64 lower-case hex digits, read in 64 KiB chunks.
Result<std::string> hash_file_sha256(const std::filesystem::path& path);

}  // namespace kovra::commands
