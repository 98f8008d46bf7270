// Where updates live on disk and how their files are named: the update folder, the installer and
// receipt names formed from a version, and the streamed SHA-256 of an installer.
#include "app_update/app_update_files.hpp"

#include <fcntl.h>

#include "app_update/app_update_manifest.hpp"
#include "backend_support/file_util.hpp"
#include "component_update/trust_record.hpp"
#include "platform/known_folders.hpp"

namespace kovra::commands {

Result<std::filesystem::path> updates_folder() {
  auto base = platform::kovra_data_dir();
  if (!base) return AppError::internal("无法定位 LocalAppData 目录");
  return *base / "updates";
}

std::string sanitize_version_for_file_name(std::string_view version) {
  std::string out;
  std::size_t i = 0;
  while (i < version.size()) {
    const auto c = static_cast<unsigned char>(version[i]);
    const bool keep = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                      c == '.' || c == '-' || c == '_';
    out.push_back(keep ? static_cast<char>(c) : '_');
    // One '_' per character: skip the continuation bytes of a multi-byte UTF-8 sequence.
    ++i;
    if (c >= 0xc0)
      while (i < version.size() && (static_cast<unsigned char>(version[i]) & 0xc0) == 0x80) ++i;
  }
  return out;
}

std::string installer_file_name(std::string_view version) {
  return "kovra-" + sanitize_version_for_file_name(version) + "-setup." +
         std::string(kInstallerExtension);
}

std::filesystem::path receipt_path_for_version(const std::filesystem::path& folder,
                                               std::string_view version) {
  return folder / ("kovra-" + sanitize_version_for_file_name(version) + "-setup.receipt.json");
}

Result<std::string> hash_file_sha256(const std::filesystem::path& path) {
  sidecar::UniqueFd fd;
  struct stat st {};
  if (auto ec = sidecar::open_regular_file(path, fd, st)) return AppError::io_error(*ec);
  return sidecar::file_sha256_hex(fd.get());
}

}  // namespace kovra::commands
