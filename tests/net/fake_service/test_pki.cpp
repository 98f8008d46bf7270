// A throw-away certificate authority and server certificates for the fake HTTPS service.
#include "test_pki.hpp"

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>

#include "crypto/base64url.hpp"

namespace kovra::testing {

namespace fs = std::filesystem;

// Makes throw-away keys and certificates by running the openssl command line in temporary folders.
// A key object owns its folder, derives its file paths from it and runs its commands as a chain
// that stops at the first failure, so ok() has to be checked before the files or the public key
// are used. Signing later reads the private key file the constructor left in the folder, so the
// folder lives as long as the object.
TempDir::TempDir() {
  std::string pattern = (fs::temp_directory_path() / "kovra-test-XXXXXX").string();
  // mkdtemp fills in the X characters inside pattern itself and returns that same buffer, so the
  // path is copied out before pattern goes; a null result leaves path_ empty, which the destructor
  // skips.
  char* made = mkdtemp(pattern.data());
  path_ = made != nullptr ? fs::path(made) : fs::path();
}

TempDir::~TempDir() {
  std::error_code ec;
  // The error_code overload reports a failed removal without throwing out of the destructor.
  if (!path_.empty()) fs::remove_all(path_, ec);
}

bool run_command(const std::string& command) {
  return std::system((command + " >/dev/null 2>&1").c_str()) == 0;
}

std::string read_file(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

void write_file(const fs::path& p, const std::string& content) {
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out << content;
}

TestPki::TestPki(const std::vector<std::string>& hosts) {
  const fs::path d = dir_.path();
  ca_cert_ = d / "ca.pem";
  server_cert_ = d / "server.pem";
  server_key_ = d / "server.key";
  std::string san = "subjectAltName=";
  // Hosts a and b give "subjectAltName=DNS:a,DNS:b".
  for (std::size_t i = 0; i < hosts.size(); ++i) san += (i ? ",DNS:" : "DNS:") + hosts[i];
  write_file(d / "ext.cnf", san + "\n");
  const std::string q = "'";
  // The order matters: the last command signs the request of the second with the certificate and
  // key of the first. The list needs at least one host, as front() names the subject.
  ok_ =
      run_command(
          "openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj /CN=kovra-test-ca"
          " -keyout " +
          q + (d / "ca.key").string() + q + " -out " + q + ca_cert_.string() + q) &&
      run_command("openssl req -newkey rsa:2048 -nodes -subj /CN=" + hosts.front() + " -keyout " +
                  q + server_key_.string() + q + " -out " + q + (d / "server.csr").string() + q) &&
      run_command("openssl x509 -req -days 2 -in " + q + (d / "server.csr").string() + q + " -CA " +
                  q + ca_cert_.string() + q + " -CAkey " + q + (d / "ca.key").string() + q +
                  " -CAcreateserial -extfile " + q + (d / "ext.cnf").string() + q + " -out " + q +
                  server_cert_.string() + q);
}

OpensslSigningKey::OpensslSigningKey() {
  const fs::path d = dir_.path();
  const std::string key = (d / "signing.pem").string();
  const std::string pub = (d / "public.der").string();
  ok_ = run_command("openssl genpkey -algorithm ed25519 -out '" + key + "'") &&
        run_command("openssl pkey -in '" + key + "' -pubout -outform DER -out '" + pub + "'");
  if (!ok_) return;
  std::string der = read_file(pub);
  if (der.size() < 32) {
    ok_ = false;
    return;
  }
  // The DER form of an Ed25519 public key is a fixed header followed by the raw key, so the last
  // 32 bytes are the key.
  std::vector<std::uint8_t> raw(der.end() - 32, der.end());
  public_key_ = crypto::base64url_encode(raw);
}

std::string OpensslSigningKey::sign_b64url(const std::string& message) const {
  const fs::path d = dir_.path();
  // Each call overwrites the same message and signature files, so calls on one object must not
  // overlap.
  write_file(d / "message.bin", message);
  if (!run_command("openssl pkeyutl -sign -rawin -inkey '" + (d / "signing.pem").string() +
                   "' -in '" + (d / "message.bin").string() + "' -out '" +
                   (d / "signature.bin").string() + "'"))
    return {};
  std::string sig = read_file(d / "signature.bin");
  std::vector<std::uint8_t> raw(sig.begin(), sig.end());
  return crypto::base64url_encode(raw);
}

}  // namespace kovra::testing
