// The trust record of the installed engine: what was verified about the file, stored so a later
// start can trust it without the network.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "backend_support/errors.hpp"
#include "component_update/component_manifest.hpp"

namespace kovra::sidecar {

struct SidecarTrustRecord {
  std::uint8_t schema_version = 2;
  std::string path;
  std::uint64_t size_bytes = 0;
  std::uint64_t modified_unix = 0;
  std::string sha256;
  std::string version;
  std::string app_id;
  std::string platform;
  std::string url;
  std::optional<std::string> key_id;
  std::optional<std::string> signed_at;
  std::optional<std::string> signature;
  std::uint64_t trusted_at_unix = 0;
  std::string app_version;
};

struct SizeAndTime {
  std::uint64_t size = 0;
  std::uint64_t modified_unix = 0;
};

inline constexpr std::uint64_t kMaxTrustRecordBytes = 65'536;

Result<std::optional<SidecarTrustRecord>> read_trust_record();
Result<std::optional<SidecarTrustRecord>> read_pending_trust_record();
// Reads a record file by the trust-record rules; `size_message` names a bad size.
Result<std::optional<SidecarTrustRecord>> read_record_file(const std::filesystem::path& path,
                                                           const std::string& size_message);
std::optional<SidecarTrustRecord> parse_trust_record(const std::string& text, std::string& error);
std::string serialise_trust_record(const SidecarTrustRecord& r);
// A record for the executable at `exe` from the manifest it was verified against.
Result<SidecarTrustRecord> build_trust_record(const std::filesystem::path& exe,
                                              const SidecarManifest& m);
Result<void> write_record_file(const std::filesystem::path& path, const SidecarTrustRecord& r);

SidecarManifest manifest_from_trust_record(const SidecarTrustRecord& r);
Result<bool> trust_record_matches(const std::filesystem::path& path, const SidecarTrustRecord& r,
                                  bool enforce_minimum);

Result<std::string> file_sha256_hex(int fd);
Result<bool> file_sha256_matches(const std::filesystem::path& path, std::string_view expected);
Result<SizeAndTime> file_size_and_mtime(const std::filesystem::path& path);
std::uint64_t now_unix_seconds();

Result<void> check_downgrade(const SidecarManifest& m);

}  // namespace kovra::sidecar
