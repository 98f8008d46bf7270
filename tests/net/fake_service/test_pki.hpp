// A throw-away certificate authority and server certificates for the fake HTTPS service.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace kovra::testing {

// A throw-away folder removed with its content on destruction.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// Runs a fixed command line of the test; true when it exited 0.
bool run_command(const std::string& command);

// A certificate authority and one server certificate for the given host names, made with the
// openssl command line at test time.
class TestPki {
 public:
  explicit TestPki(const std::vector<std::string>& hosts);
  const std::filesystem::path& ca_file() const { return ca_cert_; }
  const std::filesystem::path& cert_file() const { return server_cert_; }
  const std::filesystem::path& key_file() const { return server_key_; }
  bool ok() const { return ok_; }

 private:
  TempDir dir_;
  std::filesystem::path ca_cert_, server_cert_, server_key_;
  bool ok_ = false;
};

// An Ed25519 key pair held by the openssl command line, signing independently of our code.
class OpensslSigningKey {
 public:
  OpensslSigningKey();
  bool ok() const { return ok_; }
  // The raw 32-byte public key as unpadded base64url.
  const std::string& public_key_b64url() const { return public_key_; }
  // Signature over the exact bytes of `message`, as unpadded base64url.
  std::string sign_b64url(const std::string& message) const;

 private:
  TempDir dir_;
  std::string public_key_;
  bool ok_ = false;
};

std::string read_file(const std::filesystem::path& p);
void write_file(const std::filesystem::path& p, const std::string& content);

}  // namespace kovra::testing
