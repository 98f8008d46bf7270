// The workspace's own Ed25519 key pair (libsodium), which signs the profile records the engine
// stores so that a changed record is detected when it is read. It is made on first use and kept
// in the workspace as a file only its owner may read (mode 0600); the secret half never leaves
// that file and this process, and is never written to a log or a result.
#pragma once

#include <sodium.h>

#include <array>
#include <filesystem>
#include <string>
#include <string_view>

#include "common/result.hpp"

namespace kovra::engine {

inline constexpr std::string_view kWorkspaceKeyFile = "profile_signing.key";

class WorkspaceKey {
 public:
  // Reads the key file of `workspace`, or makes it when there is none. A file that is not a
  // regular file of the key's size fails; one readable by others is narrowed to 0600 first.
  static Result<WorkspaceKey> load_or_create(const std::filesystem::path& workspace);

  WorkspaceKey(const WorkspaceKey& other) = default;
  WorkspaceKey& operator=(const WorkspaceKey& other) = default;
  ~WorkspaceKey();

  // The detached signature of `message`, base64url without padding.
  std::string sign(std::string_view message) const;
  // Whether `signature` (as `sign` writes it) is this key's signature of `message`.
  bool verify(std::string_view message, std::string_view signature) const;
  // The public half, base64url without padding.
  std::string public_key() const;
  // A short name of the key: 16 hexadecimal digits of the BLAKE2b hash of the public half.
  std::string fingerprint() const;

 private:
  WorkspaceKey() = default;
  std::array<unsigned char, crypto_sign_SECRETKEYBYTES> secret_{};
};

// Base64url without padding, and its reverse (false for a text that is not such).
std::string base64url(std::string_view bytes);
bool from_base64url(std::string_view text, std::string& bytes);

}  // namespace kovra::engine
