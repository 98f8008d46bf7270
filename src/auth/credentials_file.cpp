// The stored web-account session `wp_pro_auth.json`.
#include "auth/credentials_file.hpp"

#include <sys/stat.h>

#include <cerrno>

#include "app/logging.hpp"
#include "backend_support/file_util.hpp"
#include "backend_support/text_util.hpp"
#include "crypto/base64url.hpp"
#include "platform/protected_storage.hpp"

namespace kovra::auth {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

constexpr std::string_view kLogAuth = "kovra_shell_lib::auth";

// A session is a few hundred bytes; anything far larger is not one of ours.
constexpr std::uint64_t kFileLimit = std::uint64_t{1} << 20;

// The sealed record inside a well-formed envelope, or nothing when the text is no envelope
// (or a version, label or data it does not accept).
std::optional<std::string> envelope_data(const std::string& text) {
  auto parsed = parse_strict(text);
  if (!parsed || !parsed->is_object()) return std::nullopt;
  const json& v = *parsed;
  auto version = v.find("version");
  auto label = v.find("protected");
  auto data = v.find("data");
  if (version == v.end() || label == v.end() || data == v.end()) return std::nullopt;
  if (!version->is_number_unsigned() || version->get<std::uint64_t>() > 255 ||
      !label->is_string() || !data->is_string())
    return std::nullopt;
  if (version->get<std::uint64_t>() != 2 || label->get<std::string>() != kProtectedLabel)
    return std::nullopt;
  const std::string trimmed(sidecar::trim_ws(data->get<std::string>()));
  if (trimmed.empty()) return std::nullopt;
  return trimmed;
}

std::optional<AuthCredentials> open_sealed(const std::string& data) {
  auto bytes = crypto::base64url_decode(data);
  if (!bytes) return std::nullopt;
  auto plain = platform::unprotect_bytes(*bytes, kSessionEntropy);
  if (!plain) return std::nullopt;
  auto record = parse_strict(*plain);
  if (!record) return std::nullopt;
  auto session = read_credentials(*record);
  if (!session) return std::nullopt;
  return std::move(*session);
}

}  // namespace

Result<LoadedCredentials> load_auth_credentials(const fs::path& path) {
  struct stat st {};
  if (::lstat(path.c_str(), &st) != 0) return LoadedCredentials{};
  std::string text;
  sidecar::UniqueFd fd;
  if (auto ec = sidecar::read_small_file(path, kFileLimit, text, fd, st)) {
    if (*ec == std::errc::file_too_large) return LoadedCredentials{{}, true};
    // A FIFO, device or link in its place is no session file; reading it could block the start.
    return AppError::io_error(*ec,
                              "cannot read " + path.filename().string() + ": " + ec->message());
  }
  // The file holds the session sealed, but it is the user's alone all the same: modes loosened
  // from outside are set back.
  if ((st.st_mode & 077) != 0 && st.st_uid == ::geteuid() && ::fchmod(fd.get(), 0600) == 0)
    log_target(kLogAuth)->warn("the session file was open to other users; set back to 0600");
  fd.reset();
  if (!sidecar::is_valid_utf8(text))
    return AppError::io_error(std::make_error_code(std::errc::illegal_byte_sequence),
                              "stream did not contain valid UTF-8");
  if (auto data = envelope_data(text)) {
    auto session = open_sealed(*data);
    return LoadedCredentials{session ? std::move(*session) : AuthCredentials{}, false};
  }
  LoadedCredentials out;
  out.rewrite = true;
  if (auto record = parse_strict(text)) {
    if (auto session = read_credentials(*record)) out.session = std::move(*session);
  }
  return out;
}

Result<void> save_auth_credentials(const fs::path& path, const AuthCredentials& session) {
  std::error_code ec;
  fs::create_directories(path.parent_path(), ec);
  if (ec) return AppError::io_error(ec);
  std::string record;
  try {
    record = credentials_json(session).dump();
  } catch (const json::exception& e) {
    return AppError::json(e.what());
  }
  KOVRA_TRY(const auto sealed, platform::protect_bytes(record, kSessionEntropy));
  nlohmann::ordered_json envelope;
  envelope["version"] = 2;
  envelope["protected"] = kProtectedLabel;
  envelope["data"] = crypto::base64url_encode(sealed);
  if (auto w = sidecar::write_file_atomically(path, envelope.dump(2)))
    return AppError::io_error(*w);
  return {};
}

}  // namespace kovra::auth
