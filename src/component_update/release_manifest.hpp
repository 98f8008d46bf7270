// Signed release manifests: the canonical payload that is signed, the release keys, and the
// signature check.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "backend_support/errors.hpp"

namespace kovra::sidecar {

using ManifestFields = std::vector<std::pair<std::string, std::string>>;

struct ReleaseSignature {
  std::optional<std::string> key_id;
  std::optional<std::string> signed_at;
  std::optional<std::string> signature;
};

inline constexpr std::string_view kReleaseKeyId = "kovra-release-20260608";

// The key configuration: "id:key,id:key" with unpadded base64url Ed25519 public keys; the
// setting KOVRA_RELEASE_PUBLIC_KEYS replaces the built-in entry.
std::string release_key_config();

Result<std::optional<std::string>> release_public_key(std::string_view key_id);
Result<std::optional<std::string>> release_public_key(std::string_view config,
                                                      std::string_view key_id);

std::string canonical_manifest_payload(std::string_view kind, const ManifestFields& fields,
                                       std::string_view key_id, std::string_view signed_at);

Result<void> verify_release_manifest(std::string_view kind, const ManifestFields& fields,
                                     const ReleaseSignature& signature, bool required);

// RFC 3339 date-time, as the manifests write it.
bool is_rfc3339_date_time(std::string_view text);

}  // namespace kovra::sidecar
