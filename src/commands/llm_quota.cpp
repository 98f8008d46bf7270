// The platform AI quota: the exchange with the quota service, reservations and refunds, the
// status command with its local estimate from `llm_daily_quota.json`, and the AI-key commands
// that only say the key is the platform's.
#include "commands/llm_quota.hpp"

#include <ctime>
#include <mutex>

#include "app/app_state.hpp"
#include "app/logging.hpp"
#include "auth/session_store.hpp"
#include "backend_support/file_util.hpp"
#include "backend_support/json_fields.hpp"
#include "backend_support/text_util.hpp"
#include "commands/command_bodies.hpp"
#include "component_update/component_paths.hpp"
#include "kovra/error_code.hpp"
#include "kovra/json_depth.hpp"
#include "net/service_settings.hpp"
#include "net/small_reply.hpp"

namespace kovra::commands {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using nlohmann::ordered_json;

// 4 << 20 is 4194304 bytes. recorded_use treats a larger record file as holding no record, not as
// an error.
constexpr std::uint64_t kQuotaFileLimit = std::uint64_t{4} << 20;

void warn(const std::string& line) { log_target(kLogStrategyAnalysis)->warn("{}", line); }

// Builds the wording used for a member of the wrong JSON type. An `ok` that is not a boolean ends
// in "expected a boolean for `ok`", so the log line names the member at fault.
std::string type_error(const json& v, const char* key, const char* expected) {
  return std::string("invalid type: ") + sidecar::json_type_name(v) + ", expected " + expected +
         " for `" + key + "`";
}

// Reads through 64 bits first, so that a number too large for the 32-bit counters is refused
// instead of being cut down by the cast. 4294967295 passes; 4294967296 fails with an out-of-range
// error. `out` is written only on success.
bool read_u32(const json& obj, const char* key, std::uint32_t& out, std::string& error) {
  std::uint64_t v = 0;
  if (!sidecar::FieldReader{obj, error}.u64(key, v)) return false;
  if (v > 0xFFFFFFFFull) {
    error = std::string("invalid value: integer out of range for `") + key + "`";
    return false;
  }
  out = static_cast<std::uint32_t>(v);
  return true;
}

bool read_text(const json& obj, const char* key, bool required, std::string& out,
               std::string& error) {
  return sidecar::FieldReader{obj, error}.string(key, required, out);
}

// Fills `q` member by member and stops at the first one that fails, leaving its reason in `error`.
// On false `q` may be half filled, so callers must drop it.
bool read_quota(const json& v, LlmQuotaStatus& q, std::string& error) {
  if (!v.is_object()) {
    error = type_error(v, "quota", "struct LlmQuotaStatus");
    return false;
  }
  // The chain short-circuits, so `error` describes the first bad member in this order. Only
  // `source` is passed as not required.
  if (!read_text(v, "tier", true, q.tier, error) || !read_text(v, "label", true, q.label, error) ||
      !read_u32(v, "limit", q.limit, error) || !read_u32(v, "used", q.used, error) ||
      !read_u32(v, "remaining", q.remaining, error) ||
      !read_text(v, "resetAt", true, q.reset_at, error) ||
      !read_text(v, "source", false, q.source, error))
    return false;
  auto it = v.find("authenticated");
  if (it == v.end()) {
    error = "missing field `authenticated`";
    return false;
  }
  if (!it->is_boolean()) {
    error = type_error(*it, "authenticated", "a boolean");
    return false;
  }
  q.authenticated = it->get<bool>();
  return true;
}

// Turns a reply body into a RemoteQuotaResponse, or into the text of the first problem found. The
// parse is bounded because the body comes from the network.
Expected<RemoteQuotaResponse, std::string> read_remote(const std::string& body) {
  auto parsed = compute::parse_bounded_json(body);
  if (!parsed) return std::move(parsed.error().message);
  const json& v = *parsed;
  if (!v.is_object()) return type_error(v, "reply", "struct RemoteQuotaResponse");
  RemoteQuotaResponse r;
  std::string error;
  if (!read_text(v, "reservationId", false, r.reservation_id, error) ||
      !read_text(v, "code", false, r.code, error) ||
      !read_text(v, "message", false, r.message, error))
    return error;
  // An absent quota and a null one both leave `r.quota` empty, which callers must test for. A
  // quota that is present but malformed fails the whole reply.
  if (auto it = v.find("quota"); it != v.end() && !it->is_null()) {
    LlmQuotaStatus q;
    if (!read_quota(*it, q, error)) return error;
    r.quota = std::move(q);
  }
  // Without an `ok` member the flag stays false. reserve_ai_quota insists on true, while the
  // status command looks only at the quota.
  if (auto it = v.find("ok"); it != v.end()) {
    if (!it->is_boolean()) return type_error(*it, "ok", "a boolean");
    r.ok = it->get<bool>();
  }
  return r;
}

// Keeps the HTTP status beside the parsed reply, since call_quota_service needs both to decide on
// a retry and to pick the error class.
struct Exchange {
  long status = 0;
  RemoteQuotaResponse reply;
};

// Sends one POST and parses the answer. An HTTP error status is still a success here, as long as
// its body is readable JSON of the expected shape; the caller sorts statuses out.
Result<Exchange> parse_remote_quota(const net::HttpClient& client, const std::string& url,
                                    const std::string& body,
                                    const std::optional<std::string>& token) {
  const auto reply = net::fetch_small(client, net::json_post(url, body, token));
  // No status means that no HTTP answer arrived, so the service counts as unavailable. A status
  // together with an error means that the answer began but could not be taken in, which is
  // reported as a parse failure.
  if (!reply.status) {
    return AppError::internal("AI 额度服务暂时不可用: " +
                              reply.error.value_or(net::HttpError{}).message);
  }
  if (reply.error) return AppError::internal("AI 额度响应解析失败: " + reply.error->message);
  auto parsed = read_remote(reply.body);
  if (!parsed) return AppError::internal("AI 额度响应解析失败: " + parsed.error());
  return Exchange{*reply.status, std::move(*parsed)};
}

// Needs two signs: an auth failure (status 401 or an "auth." code) and a mention of expiry in the
// code or message. A 403 with code "AUTH.TOKEN_EXPIRED" qualifies; a 401 that says nothing of
// expiry does not, so it triggers no refresh.
bool expired_token_reply(long status, const RemoteQuotaResponse& r) {
  const std::string code = sidecar::ascii_lower(r.code);
  return (status == 401 || code.starts_with("auth.")) &&
         (code.find("expired") != std::string::npos ||
          sidecar::ascii_lower(r.message).find("token expired") != std::string::npos);
}

// Puts the tier's label and daily limit into the message and attaches the full quota as detail, so
// the receiver can show the numbers without another call.
AppError quota_exceeded_error(const LlmQuotaStatus& q) {
  return AppError::sidecar_error(ErrorCode::AiQuotaExceeded,
                                 "今日 AI 额度已用完（" + q.label + "每天 " +
                                     std::to_string(q.limit) + " 次），明天 00:00 后恢复。",
                                 json(quota_json(q)));
}

// std::tm counts years from 1900 and months from 0, so tm_year 125, tm_mon 0, tm_mday 9 gives
// "2025-01-09". The ten characters and the NUL fit the 16-byte buffer.
std::string date_text(const std::tm& t) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", t.tm_year + 1900, t.tm_mon + 1, t.tm_mday);
  return buf;
}

// localtime_r fills the caller's own struct, unlike localtime, whose shared buffer another thread
// could overwrite.
std::tm local_now() {
  const std::time_t now = std::time(nullptr);
  std::tm t{};
  localtime_r(&now, &t);
  return t;
}

// The local record file: records keyed "user:…" or "device:…", each {date, used}.
Result<std::optional<std::uint32_t>> recorded_use(const fs::path& file, const std::string& key,
                                                  const std::string& today) {
  std::string text;
  if (auto ec = sidecar::read_small_file(file, kQuotaFileLimit, text)) {
    // A missing or oversized file means no recorded use, so the estimate starts from zero. Other
    // read errors are passed on to the caller.
    if (*ec == std::errc::no_such_file_or_directory) return std::optional<std::uint32_t>();
    if (*ec == std::errc::file_too_large) return std::optional<std::uint32_t>();
    return AppError::internal("读取 AI 额度记录失败: " + ec->message());
  }
  auto parsed = compute::parse_bounded_json(text);
  if (!parsed) return std::optional<std::uint32_t>();
  json& v = *parsed;
  if (!v.is_object() || !v.contains("records") || !v["records"].is_object())
    return std::optional<std::uint32_t>();
  std::optional<std::uint32_t> found;
  // Goes through every record instead of looking the key up, because one unreadable record voids
  // the whole store, even when the wanted record was already found. A record from another day is
  // read but does not count, which is how the estimate resets at midnight.
  for (const auto& [k, rec] : v["records"].items()) {
    std::string date, error;
    std::uint32_t used = 0;
    if (!rec.is_object() || !read_text(rec, "date", true, date, error) ||
        !read_u32(rec, "used", used, error))
      return std::optional<std::uint32_t>();  // a store that does not read is an empty one
    if (k == key && date == today) found = used;
  }
  return found;
}

// A function-local static is built on first use, and C++ makes that construction thread-safe.
// local_estimate holds the lock while it reads the record file.
std::mutex& quota_record_mutex() {
  static std::mutex mu;
  return mu;
}

// Works out a quota without the service, from the session and today's record. The session picks
// the key and the limit: 20 a day signed in, 5 otherwise. It only reads the record file and never
// changes it.
Result<LlmQuotaStatus> local_estimate(const AppState& state) {
  const auth::AuthCredentials session =
      state.auth ? state.auth->snapshot() : auth::AuthCredentials{};
  const bool in = auth::signed_in(session);
  std::string key;
  LlmQuotaStatus q;
  if (in) {
    // Id 0 stands for an unknown user. The key then falls back to the device id but keeps its
    // "user:" prefix, so it stays apart from the signed-out record of the same device.
    const std::uint64_t id = session.last_user ? session.last_user->id : 0;
    key = "user:" + (id != 0 ? std::to_string(id) : session.device_id);
    q.tier = "authenticated";
    q.label = "已登录用户";
    q.limit = 20;
  } else {
    const std::string device(sidecar::trim_ws(session.device_id));
    key = "device:" + (device.empty() ? std::string("local-device") : device);
    q.tier = "anonymous";
    q.label = "未登录用户";
    q.limit = 5;
  }
  std::lock_guard lock(quota_record_mutex());
  KOVRA_TRY(const auto used,
            recorded_use(state.workspace_dir() / "llm_daily_quota.json", key, local_today()));
  // The clamp keeps the unsigned subtraction below from wrapping. A recorded 27 against a limit of
  // 20 becomes used 20, remaining 0.
  q.used = used ? std::min(*used, q.limit) : 0;
  q.remaining = q.limit - q.used;
  q.reset_at = next_reset_at();
  q.authenticated = in;
  q.source = "local";
  return q;
}

// Deletes the key file from the workspace if there is one; having nothing to delete is a success,
// so repeated calls are harmless.
Result<void> clear_legacy_ai_key_file(const fs::path& workspace) {
  const fs::path file = workspace / "glm_api_key.json";
  std::error_code ec;
  // symlink_status looks at the entry itself, so a link whose target is gone is still found. The
  // remove below likewise deletes the link and not its target.
  if (!fs::exists(fs::symlink_status(file, ec))) return {};
  // remove returns false without an error when the file vanished after the check above; only a
  // real error is reported.
  if (!fs::remove(file, ec) && ec)
    return AppError::internal("清除 AI Key 安全存储失败: " + ec.message());
  return {};
}

}  // namespace

// ordered_json keeps the insertion order for the page. An empty source is left out instead of
// being sent as an empty string.
ordered_json quota_json(const LlmQuotaStatus& q) {
  ordered_json o;
  o["tier"] = q.tier;
  o["label"] = q.label;
  o["limit"] = q.limit;
  o["used"] = q.used;
  o["remaining"] = q.remaining;
  o["resetAt"] = q.reset_at;
  o["authenticated"] = q.authenticated;
  if (!q.source.empty()) o["source"] = q.source;
  return o;
}

// substr from position 0 accepts a code shorter than five characters, so "AUTH" or an empty code
// simply compares unequal.
bool is_auth_code(std::string_view code) {
  return sidecar::ascii_lower(code.substr(0, 5)) == "auth.";
}

// A sign-in failure can arrive as the AuthRequired kind or as a coded service error, so both forms
// are tested.
bool is_auth_failure(const AppError& e) {
  return e.kind == ErrorCode::AuthRequired ||
         (e.kind == ErrorCode::RpcSidecarError && is_auth_code(e.code));
}

AppError platform_ai_login_expired() {
  return AppError::auth_required("登录已过期，请在设置页重新登录网站账号后再使用平台 AI。");
}

AppError quota_server_unavailable(std::string reason) {
  return AppError::sidecar_error(ErrorCode::AiQuotaServerUnavailable,
                                 "平台 AI 服务暂时不可用，请稍后重试。",
                                 json{{"reason", std::move(reason)}});
}

std::string local_today() { return date_text(local_now()); }

std::string next_reset_at() {
  std::tm t = local_now();
  // The day may run past the end of the month: mktime normalises 32 January to 1 February, and
  // rolls the year over in the same way.
  t.tm_mday += 1;
  t.tm_hour = 12;  // away from a daylight-saving edge
  // -1 lets mktime work out whether daylight saving applies on the new day instead of carrying
  // over today's flag.
  t.tm_isdst = -1;
  std::tm next = t;
  if (std::mktime(&next) == static_cast<std::time_t>(-1)) next = local_now();
  return date_text(next) + " 00:00";
}

// Settles the session, posts once, retries once after an expired token, then sorts the final reply
// into a result or an error class. Callers pass amount 0 to ask and 1 to reserve or refund.
Result<RemoteQuotaResponse> call_quota_service(const AppState& state, std::string_view path,
                                               std::uint32_t amount,
                                               const std::optional<std::string>& reservation_id) {
  KOVRA_TRY(auth::AuthClient * account, auth::auth_client_of(state));
  net::HttpClientOptions o;
  o.connect_timeout = std::chrono::seconds(6);
  o.total_timeout = std::chrono::seconds(6);
  const net::HttpClient client(net::with_service_transport(std::move(o)));

  ordered_json body;
  body["amount"] = amount;
  body["appVersion"] = sidecar::kAppVersion;
  body["deviceId"] = account->ensure_device_id();
  body["reservationId"] = reservation_id.value_or("");
  // Taken before the refresh below, so that a failed refresh is judged by the state in which the
  // call began.
  const bool was_signed_in = auth::signed_in(account->snapshot());

  std::optional<std::string> token;
  // A session may come back without a token, and the request then goes out without one. A failed
  // refresh ends the call for an auth failure or a signed-in user; a signed-out user goes on
  // anonymously.
  if (auto fresh = account->fresh_session()) {
    token = std::move(*fresh);
  } else {
    const AppError& e = fresh.error();
    if (is_auth_failure(e)) return fresh.take_error();
    if (was_signed_in) {
      return AppError::internal("登录状态刷新失败，无法读取平台 AI 额度: " + app_error_display(e));
    }
  }

  const std::string url = net::service_settings().web_api_base + std::string(path);
  const std::string text = body.dump();
  KOVRA_TRY(Exchange ex, parse_remote_quota(client, url, text, token));
  // Only a request that carried a token can be retried. The same body is sent again under the
  // renewed token, and the second reply is not tested for expiry, so there is no loop. If no token
  // comes back, the first reply stands.
  if (token && expired_token_reply(ex.status, ex.reply)) {
    KOVRA_TRY(const auto renewed, account->force_refresh_session(token));
    if (renewed) {
      KOVRA_TRY(Exchange again, parse_remote_quota(client, url, text, renewed));
      ex = std::move(again);
    }
  }

  if (ex.status >= 200 && ex.status <= 299) return std::move(ex.reply);
  const RemoteQuotaResponse& r = ex.reply;
  // Both spellings of an exhausted quota are handled before the prefix test below, so the user
  // gets the message with label and limit and not the service's own text.
  if (r.code == error_code_text(ErrorCode::AiQuotaServiceExceeded) ||
      r.code == error_code_text(ErrorCode::AiQuotaExceeded)) {
    if (r.quota) return quota_exceeded_error(*r.quota);
    LlmQuotaStatus fallback;
    fallback.tier = "anonymous";
    fallback.label = "当前用户";
    fallback.reset_at = next_reset_at();
    fallback.source = "server";
    return quota_exceeded_error(fallback);
  }
  if (r.code.starts_with("AI_QUOTA.") || r.code.starts_with("AUTH.")) {
    // All AUTH codes collapse into one sign-in-again error. AI_QUOTA codes keep their own code,
    // with the HTTP status standing in for an empty message.
    if (is_auth_code(r.code)) return platform_ai_login_expired();
    std::optional<json> detail;
    if (r.quota) detail = json(quota_json(*r.quota));
    return AppError::sidecar_error(
        r.code, r.message.empty() ? "AI 额度服务返回 HTTP " + std::to_string(ex.status) : r.message,
        std::move(detail));
  }
  return AppError::internal("AI 额度服务返回异常: HTTP " + std::to_string(ex.status) + " " +
                            r.code + " " + r.message);
}

// Returns a reservation only if the service sent a quota, ok = true and a non-blank id. Sign-in
// errors and AI_QUOTA errors pass through; other failures become "server unavailable", with the
// cause logged and kept as the reason.
Result<QuotaReservation> reserve_ai_quota(const AppState& state) {
  auto call = call_quota_service(state, "/kovra/ai-quota/reserve", 1, std::nullopt);
  if (!call) {
    AppError e = call.take_error();
    if (e.kind == ErrorCode::AuthRequired) return e;
    if (e.kind == ErrorCode::RpcSidecarError && is_auth_code(e.code))
      return platform_ai_login_expired();
    if (e.kind == ErrorCode::RpcSidecarError &&
        (e.code == error_code_text(ErrorCode::AiQuotaExceeded) || e.code.starts_with("AI_QUOTA.")))
      return e;
    const std::string display = app_error_display(e);
    warn("llm_quota_reserve_server_fallback: " + display);
    return quota_server_unavailable(display);
  }
  const RemoteQuotaResponse& r = *call;
  if (!r.quota) {
    warn("llm_quota_reserve_missing_quota_from_server");
    return quota_server_unavailable("AI 额度服务响应缺少额度信息");
  }
  // The id is what platform_ai_chat sends and refund_ai_quota gives back, so a blank one cannot
  // count as a reservation.
  if (r.ok && !auth::is_blank(r.reservation_id))
    return QuotaReservation{r.reservation_id, *r.quota};
  warn("llm_quota_reserve_bad_server_response: code=" + r.code + " message=" + r.message);
  return quota_server_unavailable("AI 额度服务响应不完整");
}

// Gives one request back under its reservation id. A failure is only logged, which leaves the
// caller free to return the error that led to the refund.
void refund_ai_quota(const AppState& state, const QuotaReservation& reservation) {
  auto call = call_quota_service(state, "/kovra/ai-quota/refund", 1, reservation.reservation_id);
  if (!call) warn("llm_quota_refund_server_failed: " + app_error_display(call.error()));
}

// Prefers the service's figures. A reply without a quota, or a failure other than a sign-in
// failure, falls back to the local estimate, whose source "local" tells the two apart.
Result<CommandValue> kovra_llm_quota_status(const CommandContext& ctx) {
  const AppState& state = *ctx.state;
  auto call = call_quota_service(state, "/kovra/ai-quota/status", 0, std::nullopt);
  if (call && call->quota) return CommandValue(quota_json(*call->quota));
  if (call) {
    warn("llm_quota_status_missing_quota_from_server");
  } else {
    // A sign-in failure is shown to the user, since a local estimate would hide the need to sign
    // in again.
    if (is_auth_failure(call.error())) return call.take_error();
    warn("llm_quota_status_server_fallback: " + app_error_display(call.error()));
  }
  KOVRA_TRY(const LlmQuotaStatus q, local_estimate(state));
  return CommandValue(quota_json(q));
}

namespace {

// `saved` is false in every answer, since no key is kept. Status and save also add
// `platformManaged`; clear leaves it out.
ordered_json key_result(bool with_platform) {
  ordered_json o;
  if (with_platform) o["platformManaged"] = true;
  o["saved"] = false;
  return o;
}

}  // namespace

Result<CommandValue> kovra_llm_api_key_status(const CommandContext&) {
  return CommandValue(key_result(true));
}

// The key is read by the dispatcher and dropped here: never stored, logged or sent.
Result<CommandValue> kovra_llm_api_key_save(const CommandContext& ctx) {
  KOVRA_TRY_VOID(clear_legacy_ai_key_file(ctx.state->workspace_dir()));
  return CommandValue(key_result(true));
}

// Removes the same old key file as the save command, so either one leaves the workspace without
// it.
Result<CommandValue> kovra_llm_api_key_clear(const CommandContext& ctx) {
  KOVRA_TRY_VOID(clear_legacy_ai_key_file(ctx.state->workspace_dir()));
  return CommandValue(key_result(false));
}

}  // namespace kovra::commands
