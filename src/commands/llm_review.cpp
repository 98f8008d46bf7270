// The platform AI review: the engine composes the material, one quota request is reserved at the
// maker's web API, the AI chat runs under the user's session, and a failed chat gives the
// reservation back. An AI key from the page is never used or sent.
#include <cmath>

#include "app/app_state.hpp"
#include "auth/session_store.hpp"
#include "backend_support/text_util.hpp"
#include "commands/command_bodies.hpp"
#include "commands/llm_quota.hpp"
#include "component_update/component_paths.hpp"
#include "engine_link/engine_call.hpp"
#include "kovra/json_depth.hpp"
#include "net/service_settings.hpp"
#include "net/small_reply.hpp"

namespace kovra::commands {
namespace {

using nlohmann::json;

// An AI answer is text and its evidence; far below this.
constexpr std::size_t kChatReplyLimit = std::size_t{8} << 20;

// Members copied from the engine's payload into a successful chat reply when the reply lacks them,
// so the page also gets the evidence and settings behind the answer.
constexpr const char* kCopiedMembers[] = {"evidence", "account_count",    "provider",
                                          "model",    "reasoning_effort", "review_strength"};

// Only an absent argument takes the fallback; an empty text that was given is kept as it is.
json text_or(const CommandArgs& a, std::size_t i, const char* fallback) {
  return a.has(i) ? json(a.text(i)) : json(fallback);
}

// The selection, the model choice and the balance, from the argument at `first` on (account,
// project, filter, provider, apiKey, model, initialBalance, reasoningEffort, reviewStrength).
json review_params(const CommandArgs& a, std::size_t first) {
  // Absent account, project and filter become explicit nulls, so the engine receives every member
  // each time. `first` shifts all positions: with 0 the balance is argument 6, with 1 it is
  // argument 7.
  json p = json::object();
  p["account_id"] = a.has(first) ? json(a.text(first)) : json(nullptr);
  p["project_id"] = a.has(first + 1) ? json(a.text(first + 1)) : json(nullptr);
  p["filter"] = a.has(first + 2) ? a.json(first + 2) : json(nullptr);
  p["provider"] = text_or(a, first + 3, "gpt");
  // first + 4 is the AI key: read by the dispatcher, dropped here.
  p["model"] = text_or(a, first + 5, "");
  const double balance = a.has(first + 6) ? a.number(first + 6) : 10000.0;
  // JSON has no form for infinity or NaN, so such a balance is passed as null. An absent balance
  // has already become 10000.
  p["initial_balance"] = std::isfinite(balance) ? json(balance) : json(nullptr);
  p["reasoning_effort"] = text_or(a, first + 7, "");
  p["review_strength"] = text_or(a, first + 8, "");
  return p;
}

// Gives the trimmed string member, or an empty text when the reply is no object, lacks the key or
// holds another type. Error replies can thus be examined without checking their shape first.
std::string reply_text(const json& reply, const char* key) {
  if (!reply.is_object()) return {};
  auto it = reply.find(key);
  if (it == reply.end() || !it->is_string()) return {};
  return std::string(sidecar::trim_ws(it->get_ref<const std::string&>()));
}

// Higher reasoning efforts get 210 seconds and the rest 150. Case and outer blanks are ignored, so
// " High " gets 210; a missing or non-string effort gets 150.
std::chrono::seconds chat_timeout(const json& payload) {
  std::string effort;
  if (auto it = payload.find("reasoning_effort"); it != payload.end() && it->is_string())
    effort = sidecar::ascii_lower(sidecar::trim_ws(it->get_ref<const std::string&>()));
  const bool long_run =
      effort == "max" || effort == "high" || effort == "xhigh" || effort == "x-high";
  return std::chrono::seconds(long_run ? 210 : 150);
}

// The body stays raw JSON, since a successful one is handed to the page nearly unchanged.
struct ChatReply {
  long status = 0;
  json body;
};

// One POST with a raised reply limit. Like the quota exchange, it treats an HTTP error status as a
// success if the body parses, and leaves the judgement to platform_ai_chat.
Result<ChatReply> send_chat(const net::HttpClient& client, const std::string& url,
                            const std::string& body, const std::optional<std::string>& token) {
  const auto reply = net::fetch_small(client, net::json_post(url, body, token), kChatReplyLimit);
  if (!reply.status || reply.error) {
    return AppError::internal("平台 AI 服务暂时不可用: " +
                              reply.error.value_or(net::HttpError{}).message);
  }
  auto parsed = compute::parse_bounded_json(reply.body);
  if (!parsed) return AppError::internal("平台 AI 响应解析失败: " + parsed.error().message);
  return ChatReply{*reply.status, std::move(*parsed)};
}

// Runs the chat under an existing reservation, with at most one retry after an expired token. It
// never refunds by itself: platform_review does that for every error returned from here, including
// those raised before anything is sent.
Result<json> platform_ai_chat(const AppState& state, const QuotaReservation& reservation,
                              const json& payload) {
  if (!reservation.reservation_id)
    return quota_server_unavailable("平台 AI 必须使用服务端额度票据");
  net::HttpClientOptions o;
  o.connect_timeout = chat_timeout(payload);
  o.total_timeout = chat_timeout(payload);
  const net::HttpClient client(net::with_service_transport(std::move(o)));
  // Must come before the members are added below: nlohmann's operator[] with a text key throws on
  // an array or a plain value.
  if (!payload.is_object()) return AppError::internal("平台 AI 请求 payload 格式异常");
  KOVRA_TRY(auth::AuthClient * account, auth::auth_client_of(state));

  // A copy, because the untouched payload is needed again after the reply to fill in missing
  // members.
  json body = payload;
  body["deviceId"] = account->ensure_device_id();
  body["appVersion"] = sidecar::kAppVersion;
  body["reservationId"] = *reservation.reservation_id;
  const bool authenticated = account->auth_state()["authenticated"].get<bool>();

  std::optional<std::string> token;
  // A failed refresh stops a signed-in user here instead of silently sending the request without a
  // token.
  if (auto fresh = account->fresh_session()) {
    token = std::move(*fresh);
  } else {
    if (is_auth_failure(fresh.error())) return fresh.take_error();
    if (authenticated)
      return AppError::internal("登录状态刷新失败: " + app_error_display(fresh.error()));
  }

  const std::string url = net::service_settings().web_api_base + "/kovra/ai/chat";
  const std::string text = body.dump();
  KOVRA_TRY(ChatReply reply, send_chat(client, url, text, token));
  {
    // Lowercased copies serve the expiry test only; the error branches below read the texts again
    // in their original case.
    const std::string code = sidecar::ascii_lower(reply_text(reply.body, "code"));
    const std::string message = sidecar::ascii_lower(reply_text(reply.body, "message"));
    if (token && (reply.status == 401 || code.starts_with("auth.")) &&
        (code.find("expired") != std::string::npos ||
         message.find("token expired") != std::string::npos)) {
      // The retry sends the same text, so it runs on the same reservation and takes no second one.
      KOVRA_TRY(const auto renewed, account->force_refresh_session(token));
      if (renewed) {
        KOVRA_TRY(ChatReply again, send_chat(client, url, text, renewed));
        reply = std::move(again);
      }
    }
  }

  json& r = reply.body;
  if (reply.status >= 200 && reply.status <= 299 && r.is_object()) {
    auto ok = r.find("ok");
    // A 2xx status alone is not enough: the reply must also say ok = true. Otherwise it goes on to
    // the error branches, and the caller refunds.
    if (ok != r.end() && ok->is_boolean() && ok->get<bool>()) {
      for (const char* key : kCopiedMembers) {
        auto from = payload.find(key);
        // What the service sent wins; the payload only fills gaps.
        if (from != payload.end() && !r.contains(key)) r[key] = *from;
      }
      return std::move(r);
    }
  }
  const std::string code = reply_text(r, "code");
  const std::string message = reply_text(r, "message");
  if (code.starts_with("AUTH.")) return platform_ai_login_expired();
  // Coded AI errors keep their code and carry the whole reply as detail. Anything else becomes an
  // internal error that quotes status, code and message.
  if (code.starts_with("AI_")) {
    return AppError::sidecar_error(
        code, message.empty() ? "平台 AI 服务返回 HTTP " + std::to_string(reply.status) : message,
        r);
  }
  return AppError::internal("平台 AI 服务返回异常: HTTP " + std::to_string(reply.status) + " " +
                            code + " " + message);
}

// The flow every review command shares: sign-in check, payload, reservation, chat, refund.
Result<CommandValue> platform_review(const AppState& state, const char* method, json params) {
  // The order protects the quota: a signed-out user is stopped before the engine works, and an
  // engine failure comes before the reservation, so neither costs a request. From the reservation
  // on, a failed chat must be refunded.
  KOVRA_TRY(auth::AuthClient * account, auth::auth_client_of(state));
  if (!account->auth_state()["authenticated"].get<bool>())
    return AppError::auth_required("请先登录网站账号后使用平台 AI。");
  KOVRA_TRY(const json payload, sidecar::call_engine(state, method, std::move(params)));
  KOVRA_TRY(const QuotaReservation reservation, reserve_ai_quota(state));
  auto reply = platform_ai_chat(state, reservation, payload);
  // The refund's own outcome is not returned, so the user sees why the chat failed.
  if (!reply) {
    refund_ai_quota(state, reservation);
    return reply.take_error();
  }
  json out = std::move(*reply);
  // The figures are those returned with the reservation, and they replace any `quota` member in
  // the reply. The reply is known to be an object, because platform_ai_chat accepts nothing else.
  out["quota"] = json(quota_json(reservation.quota));
  return CommandValue(std::move(out));
}

}  // namespace

Result<CommandValue> kovra_llm_analyze(const CommandContext& ctx) {
  return platform_review(*ctx.state, "llm.analyze_payload", review_params(ctx.args, 0));
}

Result<CommandValue> kovra_llm_ask(const CommandContext& ctx) {
  // The question is argument 0, so the shared arguments start at 1.
  json params = review_params(ctx.args, 1);
  params["question"] = ctx.args.text(0);
  return platform_review(*ctx.state, "llm.ask_payload", std::move(params));
}

// Compares finished reports, so it sends no account, filter or balance. Argument 2 is not read or
// passed on.
Result<CommandValue> kovra_llm_compare(const CommandContext& ctx) {
  json params = json::object();
  params["reports"] = ctx.args.json(0);
  params["provider"] = text_or(ctx.args, 1, "gpt");
  params["model"] = text_or(ctx.args, 3, "");
  return platform_review(*ctx.state, "llm.compare_payload", std::move(params));
}

}  // namespace kovra::commands
