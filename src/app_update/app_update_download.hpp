// Bringing an update's installer into the update folder: reuse of a verified local copy or a
// streamed download with progress, the on-disk re-check, and the receipt that records what was
// verified. Also the progress event and the receipt reader the installation shares.
#pragma once

#include <cstdint>
#include <filesystem>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "app/result.hpp"
#include "app_update/app_update_manifest.hpp"
#include "backend_support/events.hpp"

namespace kovra::commands {

inline constexpr const char* kUpdateProgressEvent = "kovra-update-progress";
inline constexpr std::uint64_t kMaxReceiptBytes = 65'536;

// "kovra-update-progress" {phase, done, total, progress, message}; never fails its caller.
void emit_update_progress(const sidecar::EventEmitter* app, std::string_view phase,
                          std::uint64_t done, std::uint64_t total, std::string_view message);

// One download or installation at a time: both work on the same files of the update folder.
// Holding the returned lock is holding the folder; none when another operation has it.
std::optional<std::unique_lock<std::mutex>> try_begin_update_operation();

struct UpdateReceipt {
  std::int64_t schema_version = 0;
  AppUpdateManifest manifest;  // without release notes
  std::string installer_file;
  std::string downloaded_at;
  std::uint64_t downloaded_size = 0;
  std::string downloaded_sha256;
};

std::optional<UpdateReceipt> read_update_receipt(const nlohmann::json& value, std::string& error);
inline const AppUpdateManifest& manifest_from_receipt(const UpdateReceipt& r) { return r.manifest; }

// The receipt beside the installer, replaced atomically.
Result<void> write_update_receipt(const AppUpdateManifest& request,
                                  const std::filesystem::path& installer,
                                  const std::string& downloaded_sha256,
                                  std::uint64_t downloaded_size);

// The command's body: {version, sizeBytes, sha256, verified}.
Result<nlohmann::ordered_json> download_update_installer(const sidecar::EventEmitter* app,
                                                         const AppUpdateManifest& request);

}  // namespace kovra::commands
