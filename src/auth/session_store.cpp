// The web-account client: the session in memory and in its sealed file, its renewal at the maker's
// web API, the device identifier and the account-state view.
#include "auth/session_store.hpp"

#include <cerrno>
#include <chrono>

#include "app/app_state.hpp"
#include "auth/credentials_file.hpp"
#include "backend_support/text_util.hpp"
#include "backend_support/uuid.hpp"
#include "component_update/component_paths.hpp"
#include "kovra/error_code.hpp"
#include "kovra/json_depth.hpp"
#include "net/service_settings.hpp"
#include "net/small_reply.hpp"

namespace kovra::auth {
namespace {

using nlohmann::json;
using nlohmann::ordered_json;

// These limits matter to more than one caller: a renewal is sent while `refresh_mu_` is held, so
// others that need a renewal, a summary or a sign-out wait for it.
net::HttpClientOptions account_client_options() {
  net::HttpClientOptions o;
  o.user_agent = "Kovra/" + std::string(sidecar::kAppVersion);
  o.connect_timeout = std::chrono::seconds(8);
  o.total_timeout = std::chrono::seconds(30);
  return net::with_service_transport(std::move(o));
}

std::string cut(std::string_view text) { return std::string(sidecar::utf8_prefix(text, 240)); }

}  // namespace

std::string new_device_id() { return "kovra-" + sidecar::random_uuid_v4(); }

std::string http_error_text(const net::HttpError& e) { return cut(e.message); }

// A sign-in demand is shown in its own words, while other errors go through the general display
// form.
std::string app_error_message(const AppError& e) {
  return e.kind == ErrorCode::AuthRequired ? e.text : app_error_display(e);
}

std::string map_auth_server_error(long status, const std::string& body) {
  const std::string code_text = std::to_string(status);
  std::string text(sidecar::trim_ws(body));
  // Puts the body on one line for the message. This happens before parsing, where these characters
  // between JSON tokens are only blank space.
  for (char& c : text)
    if (c == '\r' || c == '\n' || c == '\t') c = ' ';
  if (text.empty()) return "HTTP " + code_text;
  auto parsed = compute::parse_bounded_json(text);
  if (!parsed) return "HTTP " + code_text + " " + cut(text);
  const json& v = *parsed;
  std::string code;
  // Used when the body is JSON but has no `message`, or a blank or non-text one.
  std::string message = "授权服务器拒绝了本次请求";
  if (v.is_object()) {
    if (auto it = v.find("code"); it != v.end() && it->is_string()) code = it->get<std::string>();
    if (auto it = v.find("message");
        it != v.end() && it->is_string() && !is_blank(it->get<std::string>()))
      message = it->get<std::string>();
  }
  if (code == error_code_text(ErrorCode::AuthWrongPassword)) return "网站账号或密码不正确";
  // Without a code the HTTP status is shown. With one, the status is left out: code X1 and message
  // "busy" give "busy (X1)".
  if (code.empty()) return "授权服务器返回异常: HTTP " + code_text + " " + message;
  return message + " (" + code + ")";
}

Result<TokenReply> token_reply_of(const net::SmallReply& reply, bool with_user,
                                  std::string_view failure) {
  // A reply can carry a status and an error together, so the error is checked before the body is
  // parsed.
  if (reply.error)
    return AppError::internal("授权服务器 JSON 解析失败: " + http_error_text(*reply.error));
  KOVRA_TRY(json value, read_auth_json_response(reply.body));
  // Accepts the tokens either at the top level or one level down under `data`. If `data` is
  // present it is used even when it is not an object, and the reader then refuses it.
  if (value.is_object() && value.contains("data")) {
    // Moved out first, because assigning to `value` discards the object that holds it.
    json inner = std::move(value["data"]);
    value = std::move(inner);
  }
  auto tokens = read_token_reply(value, with_user);
  if (!tokens) return AppError::internal(std::string(failure) + tokens.error());
  return std::move(*tokens);
}

Result<json> read_auth_json_response(const std::string& body) {
  auto parsed = compute::parse_bounded_json(body);
  if (!parsed)
    return AppError::internal("授权服务器 JSON 解析失败: " + cut(parsed.error().message));
  return std::move(*parsed);
}

// True does not promise that a renewal is possible: the expiry branch ignores the refresh token,
// so callers check that separately. With no readable expiry, the session counts as due whenever it
// has a refresh token.
bool session_needs_refresh(const AuthCredentials& session) {
  if (session.expires_at) {
    if (auto t = parse_session_time(*session.expires_at)) {
      const auto now = std::chrono::system_clock::now();
      // Due five minutes ahead: at 12:00 a session ending 12:04 is due and one ending 12:06 is
      // not. A past expiry gives a negative difference and is due as well.
      return *t - std::chrono::time_point_cast<std::chrono::microseconds>(now) <=
             std::chrono::seconds(300);
    }
  }
  return !is_blank(session.refresh_token);
}

AuthClient::AuthClient(std::filesystem::path credentials_path, AuthCredentials session)
    : path_(std::move(credentials_path)),
      session_(std::move(session)),
      http_(account_client_options()) {}

AuthCredentials AuthClient::snapshot() const { return copy().session; }

// Session and generation are taken under one lock, so `renew` can later tell whether this very
// session has been replaced.
AuthClient::Copy AuthClient::copy() const {
  std::shared_lock lock(session_mu_);
  return {session_, generation_};
}

// Saved first, so a failed write leaves memory and generation as they were. It does not take
// `refresh_mu_` and may land during a renewal, which notices it by the raised generation.
Result<void> AuthClient::store_session(const AuthCredentials& session) {
  std::unique_lock lock(session_mu_);
  KOVRA_TRY_VOID(save_auth_credentials(path_, session));
  session_ = session;
  ++generation_;
  return {};
}

// Only talks to the server and builds the renewed session; storing it in memory and file is left
// to `renew`.
Result<AuthCredentials> AuthClient::refresh_session(const AuthCredentials& session) const {
  ordered_json body;
  body["deviceId"] = session.device_id;
  body["device_id"] = session.device_id;
  body["refreshToken"] = session.refresh_token;
  body["refresh_token"] = session.refresh_token;
  const auto reply = net::fetch_small(
      http_, net::json_post(net::service_settings().web_api_base + "/sso/refresh", body.dump()));
  // No status means no HTTP answer arrived, so there is only the transport error to report.
  if (!reply.status) {
    return AppError::internal("刷新授权失败: " +
                              http_error_text(reply.error.value_or(net::HttpError{})));
  }
  const long status = *reply.status;
  // Only 401 becomes a demand to sign in again. Other failures are internal errors, and in neither
  // case is the stored session removed.
  if (status == 401) return AppError::auth_required(kSessionExpiredMessage);
  if (status < 200 || status > 299) {
    return AppError::internal("刷新授权失败: " + map_auth_server_error(status, reply.body));
  }
  KOVRA_TRY(const TokenReply tokens_read, token_reply_of(reply, false, "刷新授权响应解析失败: "));
  const TokenReply* tokens = &tokens_read;
  // Starts from the old session, so the user and device stay, and whatever the reply leaves blank
  // or 0 keeps its old value.
  AuthCredentials renewed = session;
  if (!is_blank(tokens->jwt)) renewed.jwt = tokens->jwt;
  if (!is_blank(tokens->refresh_token)) renewed.refresh_token = tokens->refresh_token;
  if (tokens->expires_in != 0) renewed.expires_at = expires_at_from_now(tokens->expires_in);
  return renewed;
}

// Callers hold `refresh_mu_`, so one renewal runs at a time. The request is made before
// `session_mu_` is taken, which lets other threads read the session while the server answers.
Result<AuthCredentials> AuthClient::renew(const Copy& from) {
  KOVRA_TRY(AuthCredentials renewed, refresh_session(from.session));
  std::unique_lock lock(session_mu_);
  if (generation_ != from.generation) {
    // Replaced meanwhile (a device identifier made, or a sign-in or sign-out that did not wait):
    // the renewal is kept only for the same sign-in, carried onto the session as it is now.
    if (session_.refresh_token != from.session.refresh_token || !signed_in(session_))
      return session_;
    // Takes the current session as the base and only the token fields from the renewal. If
    // `ensure_device_id` ran during the request, the generation moved from 4 to 5 but the refresh
    // token is the same, so the new identifier survives.
    AuthCredentials merged = session_;
    merged.jwt = renewed.jwt;
    merged.refresh_token = renewed.refresh_token;
    merged.expires_at = renewed.expires_at;
    renewed = std::move(merged);
  }
  // Written before memory changes: on failure the caller gets the error and the session in memory
  // stays as it was.
  KOVRA_TRY_VOID(save_auth_credentials(path_, renewed));
  session_ = renewed;
  ++generation_;
  return renewed;
}

// Returns the access token, an empty optional when nobody is signed in, or an error when a due
// renewal fails.
Result<std::optional<std::string>> AuthClient::fresh_session() {
  const auto due = [](const AuthCredentials& s) {
    // Without a refresh token a session is never due here, so its access token is handed out even
    // close to or past expiry.
    return session_needs_refresh(s) && !is_blank(s.refresh_token);
  };
  Copy first = copy();
  if (!signed_in(first.session)) return std::optional<std::string>();
  if (!due(first.session)) return std::optional<std::string>(first.session.jwt);
  std::lock_guard one_at_a_time(refresh_mu_);
  // Another renewal, a sign-out or a sign-in may have finished while this one waited.
  Copy now = copy();
  if (!signed_in(now.session)) return std::optional<std::string>();
  // Checked again after the wait: if two threads both found the session due, the second finds the
  // first one's new expiry and returns that token without another request.
  if (!due(now.session)) return std::optional<std::string>(now.session.jwt);
  KOVRA_TRY(const AuthCredentials renewed, renew(now));
  if (!signed_in(renewed)) return std::optional<std::string>();
  return std::optional<std::string>(renewed.jwt);
}

Result<std::optional<std::string>> AuthClient::force_refresh_session(
    const std::optional<std::string>& refused) {
  std::lock_guard one_at_a_time(refresh_mu_);
  Copy now = copy();
  if (!signed_in(now.session)) return std::optional<std::string>();
  // `refused` is the token the caller no longer wants. If the session already holds a different
  // one, it was replaced meanwhile and is returned as it is. Without `refused`, a renewal is
  // always tried.
  if (refused && now.session.jwt != *refused) return std::optional<std::string>(now.session.jwt);
  if (is_blank(now.session.refresh_token)) return AppError::auth_required(kSessionExpiredMessage);
  KOVRA_TRY(const AuthCredentials renewed, renew(now));
  // `renew` may return a session that was signed out during the request, so this is tested again.
  if (!signed_in(renewed)) return std::optional<std::string>();
  return std::optional<std::string>(renewed.jwt);
}

std::string AuthClient::ensure_device_id() {
  // Held from the check to the assignment, so two callers at once get the same identifier.
  std::unique_lock lock(session_mu_);
  if (is_blank(session_.device_id)) {
    session_.device_id = new_device_id();
    ++generation_;
    // The identifier stays in memory even when the file cannot take it.
    static_cast<void>(save_auth_credentials(path_, session_));
  }
  return session_.device_id;
}

Result<ordered_json> AuthClient::auth_state_summary() {
  // Waits for a running renewal, so the view shows its outcome. Locks are taken in the order
  // `refresh_mu_`, then `session_mu_`; reversing it anywhere could deadlock.
  std::lock_guard hold(refresh_mu_);
  Copy now = copy();
  if (!signed_in(now.session)) return state_view(now.session, std::string(kNotSignedInMessage));
  if (session_needs_refresh(now.session) && !is_blank(now.session.refresh_token)) {
    KOVRA_TRY(const AuthCredentials renewed, renew(now));
    return state_view(renewed);
  }
  return state_view(now.session);
}

ordered_json AuthClient::auth_state() {
  // Tested before the summary, so a signed-out view need not wait for `refresh_mu_`.
  const AuthCredentials now = snapshot();
  if (!signed_in(now)) return state_view(now, std::string(kNotSignedInMessage));
  auto summary = auth_state_summary();
  if (summary) return std::move(*summary);
  // A failed renewal still gives a view, with the error as its message. The failed summary built
  // no view, so pending notices were not used up and appear in this one. The snapshot is taken
  // anew because the session may have changed.
  return state_view(snapshot(), app_error_message(summary.error()));
}

ordered_json AuthClient::sign_out_session() {
  // Lets a running renewal finish first; otherwise it could write the session file again after it
  // is removed below.
  std::lock_guard hold(refresh_mu_);
  std::unique_lock lock(session_mu_);
  std::error_code ec;
  std::filesystem::remove(path_, ec);  // a file that cannot be deleted does not stop sign-out
  AuthCredentials empty;
  // The identifier outlives the sign-out in memory, but it is not written to the file here.
  empty.device_id = is_blank(session_.device_id) ? new_device_id() : session_.device_id;
  session_ = std::move(empty);
  ++generation_;
  return state_view(session_, std::string(kSignedOutMessage));
}

// A failed load yields no client. The rewrite also covers a file that was neither an envelope nor
// a readable record, which is then replaced by a sealed empty session.
Result<std::shared_ptr<AuthClient>> load_auth_client(const std::filesystem::path& workspace) {
  const auto path = workspace / kSessionFileName;
  KOVRA_TRY(LoadedCredentials loaded, load_auth_credentials(path));
  // A session found in the clear is sealed at once; when that fails it is still used.
  if (loaded.rewrite) static_cast<void>(save_auth_credentials(path, loaded.session));
  return std::make_shared<AuthClient>(path, std::move(loaded.session));
}

// The pointer is borrowed: `state.auth` keeps ownership, so it must not outlive that.
Result<AuthClient*> auth_client_of(const AppState& state) {
  if (!state.auth) return AppError::internal("初始化授权客户端失败: no web-account client");
  return state.auth.get();
}

// No client, nobody signed in and a failed renewal all come back as nothing, and the error is
// dropped. Callers that need the reason use the client itself. The call can block on a renewal.
std::optional<std::string> current_bearer_token(const AppState& state) {
  if (!state.auth) return std::nullopt;
  auto token = state.auth->fresh_session();
  if (!token) return std::nullopt;
  return *token;
}

}  // namespace kovra::auth
