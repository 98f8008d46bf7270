// Our stand-in for the Windows per-user data protection: a random 256-bit key of this user and
// authenticated encryption (XChaCha20-Poly1305) under it, with the caller's entropy as associated
// data. The key lives in the Secret Service when one runs and is unlocked (never prompting), else
// in a file of this user outside the workspace.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/result.hpp"

namespace kovra::platform {

using Bytes = std::vector<std::uint8_t>;

// Where the user's key is kept when no Secret Service holds it: <local app data>/Kovra/protect
// (folder 0700), file "local-secret.key" (0600, 32 bytes). Nothing when no folder can be resolved.
// Protecting and unprotecting repair what they can: a folder of ours opened to others is set back
// to 0700; a key file that can give no key (wrong size, not a regular file, a link, another
// user's, readable by others) is moved aside and, when protecting, a new key made. A folder that
// is another user's, or no folder, is refused with code "PROTECT.KEY_FOLDER" and a text the page
// shows.
std::optional<std::filesystem::path> protection_key_file();

// Encrypts `plain` under the user's key (made on first use). The result is a version byte, the
// 24-byte nonce and the ciphertext with its tag. `entropy` is bound as associated data: the same
// entropy is needed to open it. Errors: `Internal` "本机敏感数据保护失败: {}".
Result<Bytes> protect_bytes(std::string_view plain, std::string_view entropy);
// Opens what `protect_bytes` made. A blob of another key, entropy or version, or one damaged,
// fails; no key is ever made here.
Result<std::string> unprotect_bytes(const Bytes& sealed, std::string_view entropy);

// A repair of the key file told to the user once. `code` names it for the page, which says it
// in its own language: "PROTECT.KEY_REPLACED" (a damaged key file was moved aside, `detail` the
// name it is kept under, and replaced, which signs out the session it had sealed) or
// "PROTECT.KEY_FOLDER_TIGHTENED" (the key folder was open to others, `detail` its former mode
// such as "777", and was set back to 0700). `text` says the same in Chinese.
struct ProtectionNotice {
  std::string code;
  std::string detail;
  std::string text;
};

// The repairs not told yet, oldest first, taken by the first reader; empty when there were none.
std::vector<ProtectionNotice> take_protection_notices();

// The key file's checks, exposed for tests, without any repair: the folder must be a real folder
// of this user with no group or other rights, the file a regular file of this user, no group or
// other rights, of exactly 32 bytes. A missing file gives nothing; one that fails a check is an
// error.
Result<std::optional<Bytes>> read_key_file(const std::filesystem::path& file);

}  // namespace kovra::platform
