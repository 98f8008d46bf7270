// The stored web-account session `wp_pro_auth.json`: an envelope {version 2, protected label,
// data} whose data is the session record sealed by the platform's data protection, base64url
// without padding. A record stored in the clear is read and asked to be rewritten sealed.
#pragma once

#include <filesystem>
#include <string_view>

#include "app/result.hpp"
#include "auth/auth_records.hpp"

namespace kovra::auth {

// The envelope's label stays the one existing files carry, so they remain readable.
inline constexpr std::string_view kProtectedLabel = "windows-dpapi-user";
// Bound to every sealed session as associated data.
inline constexpr std::string_view kSessionEntropy = "mqzo-kx-bel-nyfr-q7t";
inline constexpr const char* kSessionFileName = "wp_pro_auth.json";

struct LoadedCredentials {
  AuthCredentials session;
  bool rewrite = false;  // the file is not sealed and should be written again at once
};

// No file: the empty session. Bytes that are not UTF-8: `Io`. A sealed envelope that does not
// open: the empty session, file untouched. Anything else that is no envelope: read as a clear
// record (else the empty session) with `rewrite` set. A text that begins with a byte-order mark
// is neither an envelope nor a record.
Result<LoadedCredentials> load_auth_credentials(const std::filesystem::path& path);

// Seals the session and replaces the file atomically (private temporary file, synced, renamed).
Result<void> save_auth_credentials(const std::filesystem::path& path,
                                   const AuthCredentials& session);

}  // namespace kovra::auth
