// The web-account commands: sign-in, the account state, its renewal and sign-out.
#include <cstdlib>

#include "app/app_state.hpp"
#include "auth/session_store.hpp"
#include "backend_support/text_util.hpp"
#include "commands/command_bodies.hpp"
#include "component_update/component_paths.hpp"
#include "engine_link/sidecar_manager.hpp"
#include "net/service_settings.hpp"
#include "net/small_reply.hpp"

namespace kovra::commands {
namespace {

using nlohmann::json;
using nlohmann::ordered_json;

// Signs a web account in and out and reports its state, with the session itself kept by the
// `AuthClient` that each command first obtains from the application state. Sign-in posts the
// credentials with a device id and name, turns the reply into tokens, and stores a session only
// after every check has passed. Sign-out ends the session first and then stops the engine.
std::optional<std::string> env_text(const char* name) {
  const char* v = std::getenv(name);
  if (v == nullptr || !sidecar::is_valid_utf8(v)) return std::nullopt;
  return std::string(v);
}

// The computer's name, "/" and the user's name when one is set; the Windows variable names are
// kept, so a name set for the application reads the same everywhere.
std::string login_device_name() {
  // "PC1" and "ann" give "PC1/ann". The "Windows" fallback covers an unset or non-UTF-8 value but
  // not an empty one, which is used as it is.
  std::string name = env_text("COMPUTERNAME").value_or("Windows");
  if (auto user = env_text("USERNAME"); user && !auth::is_blank(*user)) name += "/" + *user;
  return name;
}

}  // namespace

Result<CommandValue> kovra_auth_login(const CommandContext& ctx) {
  KOVRA_TRY(auth::AuthClient * client, auth::auth_client_of(*ctx.state));
  // Held until the command returns, so the exchange with the server and the storing of the new
  // session happen under one lock.
  const auto hold = client->hold_refresh_lock();
  const json& payload = ctx.args.json(0);
  const std::string username(
      sidecar::trim_ws(payload.at("username").get_ref<const std::string&>()));
  // Taken exactly as typed: spaces may belong to a password, whereas the user name above is
  // trimmed. A missing or non-string member throws from `at` or `get_ref`.
  const std::string& password = payload.at("password").get_ref<const std::string&>();
  if (username.empty() || password.empty()) return AppError::invalid_params("请输入网站账号和密码");

  const std::string device_id = client->ensure_device_id();
  ordered_json body;
  body["username"] = username;
  body["password"] = password;
  body["deviceId"] = device_id;
  body["deviceName"] = login_device_name();
  body["appVersion"] = sidecar::kAppVersion;
  const auto reply = net::fetch_small(
      client->http(),
      net::json_post(net::service_settings().web_api_base + "/sso/login", body.dump()));
  // No status means that no HTTP reply arrived, so this is a connection failure and not a refusal
  // by the server.
  if (!reply.status) {
    return AppError::internal("连接授权服务器失败: " +
                              auth::http_error_text(reply.error.value_or(net::HttpError{})));
  }
  const long status = *reply.status;
  if (status == 401) return AppError::auth_required("网站账号或密码不正确");
  if (status < 200 || status > 299) {
    constexpr std::string_view kPrefix = "授权服务器返回异常: ";
    const std::string text = auth::map_auth_server_error(status, reply.body);
    // The mapped text may already begin with the prefix; the test keeps it from appearing twice.
    return AppError::internal(text.starts_with(kPrefix) ? text : std::string(kPrefix) + text);
  }
  KOVRA_TRY(const auth::TokenReply tokens, auth::token_reply_of(reply, true, "授权响应解析失败: "));
  if (auth::is_blank(tokens.jwt)) return AppError::internal("授权响应缺少登录令牌");

  auth::AuthCredentials session;
  session.jwt = tokens.jwt;
  session.refresh_token = tokens.refresh_token;
  // A reply without a user still signs in, with id 0 and an empty profile.
  session.user_id = tokens.user ? tokens.user->id : 0;
  session.device_id = device_id;
  session.expires_at = auth::expires_at_from_now(tokens.expires_in);
  session.last_user = tokens.user.value_or(auth::UserProfile{});
  // A failed store ends the command here, so the page is not shown a session that was not kept.
  KOVRA_TRY_VOID(client->store_session(session));
  return CommandValue(auth::state_view(session));
}

Result<CommandValue> kovra_auth_state(const CommandContext& ctx) {
  KOVRA_TRY(auth::AuthClient * client, auth::auth_client_of(*ctx.state));
  return CommandValue(client->auth_state());
}

Result<CommandValue> kovra_auth_refresh(const CommandContext& ctx) {
  KOVRA_TRY(auth::AuthClient * client, auth::auth_client_of(*ctx.state));
  return command_value(client->auth_state_summary());
}

Result<CommandValue> kovra_auth_logout(const CommandContext& ctx) {
  KOVRA_TRY(auth::AuthClient * client, auth::auth_client_of(*ctx.state));
  ordered_json view = client->sign_out_session();
  if (ctx.state->sidecar) sidecar::stop_sidecar(*ctx.state->sidecar);
  return CommandValue(std::move(view));
}

}  // namespace kovra::commands
