// Component manifests signed by a test release key, so the update tests check signatures as a real
// release is checked.
#pragma once

#include <stdlib.h>

#include <string>

#include "component_update/component_manifest.hpp"
#include "component_update/release_manifest.hpp"
#include "fake_https_server.hpp"

namespace kovra::testing {

// The constructor exports this host and make() builds its URLs from it, so the configured host and
// the signed URL agree; change them together.
inline constexpr const char* kTestDownloadHost = "download.kovra-test.example";
inline constexpr const char* kTestApiHost = "api.kovra-test.example";

// A test release key installed as the key configuration, and manifests signed with it by the
// openssl command line over our canonical text.
class SignedManifests {
 public:
  // key_ is already constructed when this body runs, so its public half can be published as
  // "id:key" in the process environment. The variables outlive the object, and a second instance
  // overwrites the first one's key.
  SignedManifests() {
    setenv("KOVRA_RELEASE_PUBLIC_KEYS",
           (std::string(sidecar::kReleaseKeyId) + ":" + key_.public_key_b64url()).c_str(), 1);
    setenv("KOVRA_DOWNLOAD_HOST", kTestDownloadHost, 1);
  }
  bool ok() const { return key_.ok(); }
  const OpensslSigningKey& key() const { return key_; }

  // Signs the manifest's fields as they stand.
  void sign(sidecar::SidecarManifest& m,
            const std::string& signed_at = "2026-06-08T10:00:00Z") const {
    // Key id and time go into the manifest before signing because the payload below covers both.
    // Changing a signed field afterwards calls for another sign().
    m.key_id = std::string(sidecar::kReleaseKeyId);
    m.signed_at = signed_at;
    // appId and platform come from the constants, not from m, so altering those two in m leaves
    // the signed text as it was. An absent size is signed as "0".
    sidecar::ManifestFields fields = {{"appId", std::string(sidecar::kComponentAppId)},
                                      {"platform", std::string(sidecar::kComponentPlatform)},
                                      {"version", m.version},
                                      {"url", m.url},
                                      {"sha256", m.sha256},
                                      {"sizeBytes", std::to_string(m.size_bytes.value_or(0))}};
    m.signature = key_.sign_b64url(
        sidecar::canonical_manifest_payload("sidecar", fields, *m.key_id, *m.signed_at));
  }

  // The digest and size are taken as given, with no look at a file, so a test can also describe
  // bytes that do not exist. Signing comes last, once the other fields are set.
  sidecar::SidecarManifest make(const std::string& version, const std::string& sha256,
                                std::uint64_t size,
                                const std::string& file = "kovra-analyzer-linux-x64") const {
    sidecar::SidecarManifest m;
    m.app_id = std::string(sidecar::kComponentAppId);
    m.platform = std::string(sidecar::kComponentPlatform);
    m.version = version;
    m.url = std::string("https://") + kTestDownloadHost + "/kovra-sidecar/" + file;
    m.sha256 = sha256;
    m.size_bytes = size;
    sign(m);
    return m;
  }

  // Absent optionals are written as explicit nulls, so all nine keys are present in the result.
  // The signature is copied, not recomputed.
  static nlohmann::json to_json(const sidecar::SidecarManifest& m) {
    nlohmann::json j;
    j["appId"] = m.app_id ? nlohmann::json(*m.app_id) : nlohmann::json(nullptr);
    j["platform"] = m.platform ? nlohmann::json(*m.platform) : nlohmann::json(nullptr);
    j["version"] = m.version;
    j["url"] = m.url;
    j["sha256"] = m.sha256;
    j["sizeBytes"] = m.size_bytes ? nlohmann::json(*m.size_bytes) : nlohmann::json(nullptr);
    j["keyId"] = m.key_id ? nlohmann::json(*m.key_id) : nlohmann::json(nullptr);
    j["signedAt"] = m.signed_at ? nlohmann::json(*m.signed_at) : nlohmann::json(nullptr);
    j["signature"] = m.signature ? nlohmann::json(*m.signature) : nlohmann::json(nullptr);
    return j;
  }

 private:
  OpensslSigningKey key_;
};

}  // namespace kovra::testing
