// The application-update manifest: its record, how it is read from the web API's JSON, and the
// rules every step of an update applies to it (version form, digest, size, channel, date,
// download address, release signature, upgrade-only).
#pragma once

#include <chrono>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "app/result.hpp"
#include "component_update/component_manifest.hpp"

namespace kovra::commands {

inline constexpr std::string_view kRunningVersion = "1.0.131";
inline constexpr std::string_view kUpdateAppId = "kovra";
// The platform this build updates (the Linux counterpart of "windows-x64").
inline constexpr std::string_view kUpdatePlatform = "linux-x64";
inline constexpr std::string_view kDefaultChannel = "stable";
inline constexpr std::string_view kUpdateUserAgent = "Kovra/1.0.131";
inline constexpr std::string_view kUpdateManifestKind = "app-update";
// Installers are Debian packages, handed to the desktop's package installer.
inline constexpr std::string_view kInstallerExtension = "deb";
inline constexpr std::string_view kInstallerUrlFolder = "/kovra-app/";
inline constexpr std::uint64_t kMaxInstallerBytes = 209'715'200;

struct AppUpdateManifest {
  std::string version;
  std::string url;
  std::string sha256;
  std::optional<std::uint64_t> size_bytes;
  std::optional<std::string> pub_date;
  std::optional<std::string> notes_md;
  bool mandatory = false;
  std::optional<std::string> channel;
  std::optional<std::string> key_id;
  std::optional<std::string> signed_at;
  std::optional<std::string> signature;

  // The channel the manifest names, "stable" when it names none.
  std::string channel_or_default() const {
    return channel ? *channel : std::string(kDefaultChannel);
  }
};

// An optional text as JSON: the text, or null.
template <class J>
J optional_text(const std::optional<std::string>& v) {
  return v ? J(*v) : J(nullptr);
}

// Reads the manifest fields of an object (`with_notes`: the release notes too). The error text
// says which field is wrong.
std::optional<AppUpdateManifest> read_update_manifest(const nlohmann::json& value, bool with_notes,
                                                      std::string& error);

Result<sidecar::ReleaseVersion> parse_update_version(std::string_view text);
// -1, 0 or 1 for a below, equal to or above b.
Result<int> compare_update_versions(std::string_view a, std::string_view b);
Result<void> ensure_upgrade_version(std::string_view version);
Result<void> validate_update_url(std::string_view url);
Result<void> validate_update_manifest(const AppUpdateManifest& m);

// The channel argument trimmed; "stable" when absent, empty or holding anything other than
// ASCII letters, digits, '_' and '-'.
std::string requested_channel(const nlohmann::json& argument);

inline constexpr std::chrono::milliseconds kCheckTotalTimeout{20000};

// The check against the web API for one channel: the result record, keys in page order.
Result<nlohmann::ordered_json> check_for_update(
    const std::string& channel, std::chrono::milliseconds total_timeout = kCheckTotalTimeout);

}  // namespace kovra::commands
