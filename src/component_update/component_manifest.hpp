// The engine component manifest: its fields, limits, and the checks a manifest must pass
// before anything it names is downloaded.
#pragma once

#include <array>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "backend_support/errors.hpp"

namespace kovra::sidecar {

inline constexpr std::string_view kComponentAppId = "kovra";
// The platform this build runs engines for (the Linux counterpart of "windows-x64").
inline constexpr std::string_view kComponentPlatform = "linux-x64";
inline constexpr std::string_view kMinimumComponentVersion = "1.0.130";
inline constexpr std::uint64_t kMaxComponentBytes = 262'144'000;
inline constexpr std::size_t kMaxComponentUrlBytes = 2048;
inline constexpr std::string_view kComponentUrlFolder = "/kovra-sidecar/";
inline constexpr std::string_view kVersionLabel = "分析器组件版本号";

struct SidecarManifest {
  std::optional<std::string> app_id;
  std::optional<std::string> platform;
  std::string version;
  std::string url;
  std::string sha256;
  std::optional<std::uint64_t> size_bytes;
  std::optional<std::string> key_id;
  std::optional<std::string> signed_at;
  std::optional<std::string> signature;
};

// MAJOR.MINOR.PATCH of a release, as numbers.
using ReleaseVersion = std::array<std::uint64_t, 3>;
using ComponentVersion = ReleaseVersion;

// The messages a version check gives: a blank-padded, empty or over-long text; not three
// numeric parts; a part beyond 64 bits.
struct VersionTexts {
  std::string malformed;
  std::string not_three_numbers;
  std::string out_of_range;
};
Result<ReleaseVersion> parse_release_version(std::string_view text, const VersionTexts& texts);

// Reads the record from a JSON value; the error text says why the value is not a manifest.
std::optional<SidecarManifest> manifest_from_json(const nlohmann::json& value, std::string& error);

Result<void> validate_component_manifest(const SidecarManifest& m, bool enforce_minimum);
Result<ComponentVersion> parse_component_version(std::string_view text, std::string_view label);
Result<ComponentVersion> check_minimum_version(std::string_view version);
Result<std::uint64_t> require_size_bytes(const SidecarManifest& m);
Result<void> validate_component_url(std::string_view url);

// The messages of the download-address policy, one per rule in the order they are checked;
// `unparsable` is followed by the URL parser's error text.
struct DownloadUrlTexts {
  std::string malformed;
  std::string unparsable;
  std::string not_https;
  std::string extras;
  std::string foreign_host;
  std::string foreign_folder;
  std::string bad_file_name;
};
// The policy every downloaded release follows: an absolute HTTPS address on the official download
// host, port 443, no credentials, query or fragment, directly naming an ASCII file inside
// `folder` (lower case, with both slashes). Returns that file name, letters as they stand.
Result<std::string> check_download_url(std::string_view url, std::string_view folder,
                                       const DownloadUrlTexts& texts);
std::string manifest_excerpt(std::string_view text);

// The part of a parsed absolute URL that the download policy looks at.
struct ParsedUrl {
  std::string scheme;
  std::string username;
  std::optional<std::string> password;
  std::string host;
  std::optional<std::uint16_t> port;  // none when absent or the scheme's default
  std::string path;
  bool has_query = false;
  bool has_fragment = false;
};
// Absolute-URL parsing after the WHATWG rules the policy depends on; the error is the parser's.
std::optional<ParsedUrl> parse_absolute_url(std::string_view text, std::string& error);

}  // namespace kovra::sidecar
