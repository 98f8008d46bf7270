// A fake update service for one test: a private data folder, the test release key, and an HTTPS
// server answering the update check and serving installers, with manifests signed by openssl.
#pragma once

#include <stdlib.h>

#include <map>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "app_update/app_update_manifest.hpp"
#include "backend_support/text_util.hpp"
#include "crypto/sha256.hpp"
#include "support/signed_manifests.hpp"

namespace kovra::testing {

// Stands in for the update server in a test and produces signed releases for it to offer.
// Constructing it points the data folder and the API base at test values through the environment;
// start() must then succeed before requests can reach the server. A test usually builds a manifest
// with release(), signs it again with sign() if it changes a field, and serves it as to_json()
// gives it. The environment belongs to the whole process, so two instances at once would overwrite
// each other's settings.
class UpdateService {
 public:
  UpdateService() {
    setenv("XDG_DATA_HOME", home_.path().c_str(), 1);
    setenv("KOVRA_WEB_API_BASE", "https://api.kovra-test.example/wp-json/vesko-toolbox/v1", 1);
  }
  ~UpdateService() { unsetenv("KOVRA_WEB_API_BASE"); }

  // The connection settings are read from the server after it has started. On failure they are
  // left unset and the test should stop.
  bool start() {
    if (!keys_.ok() || !server_.start()) return false;
    setenv("KOVRA_HTTP_CONNECT_TO", server_.connect_to_env().c_str(), 1);
    setenv("KOVRA_HTTP_CA_FILE", server_.ca_file().c_str(), 1);
    return true;
  }
  httplib::SSLServer& server() { return server_.server(); }
  std::filesystem::path home() const { return home_.path(); }
  std::filesystem::path folder() const { return home_.path() / "Kovra" / "updates"; }

  // Fields of a release, signed as the release tooling signs them.
  commands::AppUpdateManifest release(const std::string& version, const std::string& body,
                                      const std::string& file = "kovra-setup.deb") const {
    commands::AppUpdateManifest m;
    m.version = version;
    m.url = std::string("https://") + kTestDownloadHost + "/kovra-app/" + file;
    // Hash and size come from body, so the installer served must be these same bytes.
    m.sha256 = crypto::sha256_hex(body);
    m.size_bytes = body.size();
    m.pub_date = "2026-06-08T10:00:00+08:00";
    m.notes_md = "# 新版本\n\n修复若干问题";
    sign(m);
    return m;
  }
  // Key id and signing time are set first because the payload covers them. Optional fields are
  // signed as text: a missing channel as "stable", a missing size as "0".
  void sign(commands::AppUpdateManifest& m) const {
    m.key_id = std::string(sidecar::kReleaseKeyId);
    m.signed_at = "2026-06-08T02:00:00Z";
    const sidecar::ManifestFields fields = {
        {"appId", "kovra"},
        {"platform", "linux-x64"},
        {"channel", m.channel.value_or("stable")},
        {"version", m.version},
        {"url", m.url},
        {"sha256", sidecar::ascii_lower(m.sha256)},
        {"sizeBytes", std::to_string(m.size_bytes.value_or(0))},
        {"pubDate", m.pub_date.value_or("")},
        {"mandatory", m.mandatory ? "1" : "0"},
    };
    m.signature = keys_.key().sign_b64url(
        sidecar::canonical_manifest_payload("app-update", fields, *m.key_id, *m.signed_at));
  }

  // Missing values are written as null, so an unset channel is null here although the signature
  // covers "stable".
  static nlohmann::json to_json(const commands::AppUpdateManifest& m) {
    auto opt = [](const std::optional<std::string>& v) {
      return v ? nlohmann::json(*v) : nlohmann::json(nullptr);
    };
    return {{"version", m.version},
            {"url", m.url},
            {"sha256", m.sha256},
            {"sizeBytes", m.size_bytes ? nlohmann::json(*m.size_bytes) : nlohmann::json(nullptr)},
            {"pubDate", opt(m.pub_date)},
            {"notesMd", opt(m.notes_md)},
            {"mandatory", m.mandatory},
            {"channel", opt(m.channel)},
            {"keyId", opt(m.key_id)},
            {"signedAt", opt(m.signed_at)},
            {"signature", opt(m.signature)}};
  }

 private:
  TempDir home_;
  SignedManifests keys_;
  // One server answers for both the API and the download host.
  FakeHttpsServer server_{{kTestApiHost, kTestDownloadHost}};
};

}  // namespace kovra::testing
