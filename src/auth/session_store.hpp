// The web-account client: the session in memory and in its sealed file, its renewal at the
// maker's web API, the device identifier and the account-state view. Every user of the web
// account reaches the session through this class.
//
// Renewals run one at a time (under the refresh lock, as sign-in and sign-out do), and a session
// is written to memory and file together under the session lock, only when nothing replaced it
// since the renewal copied it: a renewal never lands on top of a sign-out or a newer sign-in.
#pragma once

#include <filesystem>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <shared_mutex>
#include <string>

#include "app/result.hpp"
#include "auth/auth_records.hpp"
#include "net/http_client.hpp"
#include "net/small_reply.hpp"

namespace kovra {
class AppState;
}

namespace kovra::auth {

inline constexpr const char* kNotSignedInMessage =
    "未登录网站账号；软件核心功能可直接使用，登录后可用于同步、社区和测评更新订阅";
inline constexpr const char* kSignedOutMessage = "已退出登录";
inline constexpr const char* kSessionExpiredMessage = "登录已过期，请重新登录";

class AuthClient {
 public:
  AuthClient(std::filesystem::path credentials_path, AuthCredentials session);

  const std::filesystem::path& credentials_path() const { return path_; }
  const net::HttpClient& http() const { return http_; }

  // A copy of the session as it is now.
  AuthCredentials snapshot() const;

  // The access token, renewed first when it is due and a refresh token exists; nothing when
  // signed out. Never clears the session. The bearer token of every signed-in web request.
  Result<std::optional<std::string>> fresh_session();
  // Renews whatever the remaining validity. When `refused` names the token the service turned
  // down and the session already holds another one (renewed meanwhile), that one is returned.
  Result<std::optional<std::string>> force_refresh_session(
      const std::optional<std::string>& refused = std::nullopt);
  // The device identifier, made ("kovra-" and a UUID) and saved when the session has none.
  std::string ensure_device_id();

  // The account-state view; a failed renewal becomes the view's message.
  nlohmann::ordered_json auth_state();
  // The same, with a failed renewal as the error.
  Result<nlohmann::ordered_json> auth_state_summary();
  // Deletes the file and keeps only the device identifier. Never fails.
  nlohmann::ordered_json sign_out_session();

  // Sign-in holds this for its whole run.
  std::unique_lock<std::mutex> hold_refresh_lock() { return std::unique_lock(refresh_mu_); }
  // Replaces the session (file first, then memory); the caller holds the refresh lock.
  Result<void> store_session(const AuthCredentials& session);

  // One renewal request for `session`: the renewed copy, not stored.
  Result<AuthCredentials> refresh_session(const AuthCredentials& session) const;

 private:
  struct Copy {
    AuthCredentials session;
    std::uint64_t generation = 0;
  };
  Copy copy() const;
  // Renews `from` and stores the result unless the session changed since `from` was copied;
  // then the session as it stands wins. The caller holds the refresh lock.
  Result<AuthCredentials> renew(const Copy& from);

  std::filesystem::path path_;
  mutable std::shared_mutex session_mu_;
  AuthCredentials session_;
  std::uint64_t generation_ = 0;  // raised at every replacement of the session
  std::mutex refresh_mu_;
  net::HttpClient http_;
};

// Due for renewal: the expiry is at most 300 s away (or past); without an expiry, whenever a
// refresh token is held.
bool session_needs_refresh(const AuthCredentials& session);

// Loads the stored session of the workspace (sealing one found in the clear) and makes the
// client. A session file that cannot be read as text is the error.
Result<std::shared_ptr<AuthClient>> load_auth_client(const std::filesystem::path& workspace);

// The state's web-account client; `Internal` when the state was built without one.
Result<AuthClient*> auth_client_of(const AppState& state);

// The current bearer token of the signed-in session (renewed first when due), for clients of the
// maker's web API; nothing when signed out, when the state has no web-account client or when the
// renewal failed.
std::optional<std::string> current_bearer_token(const AppState& state);

// Texts the account commands share: a client error cut to 240 characters, the message of a
// non-2xx reply of the account service, and a reply body read as JSON.
std::string http_error_text(const net::HttpError& e);
std::string map_auth_server_error(long status, const std::string& body);
Result<nlohmann::json> read_auth_json_response(const std::string& body);
// The tokens of a 2xx reply: read as JSON, the data envelope removed, the members read; a reader
// failure is `Internal` with `failure` before its text.
Result<TokenReply> token_reply_of(const net::SmallReply& reply, bool with_user,
                                  std::string_view failure);
// For `AuthRequired` its message alone; for every other kind its display text.
std::string app_error_message(const AppError& e);
// "kovra-" and a random UUID.
std::string new_device_id();

}  // namespace kovra::auth
