// The platform AI's daily quota at the maker's web API: the common exchange with its one
// expired-token retry and its error classes, reserving and refunding one request, and the quota
// errors the AI commands pass on.
#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "app/result.hpp"

namespace kovra {
class AppState;
}

namespace kovra::commands {

inline constexpr std::string_view kLogStrategyAnalysis =
    "kovra_shell_lib::commands::strategy_analysis";

struct LlmQuotaStatus {
  std::string tier, label;
  std::uint32_t limit = 0, used = 0, remaining = 0;
  std::string reset_at;
  bool authenticated = false;
  std::string source;
};

nlohmann::ordered_json quota_json(const LlmQuotaStatus& q);

struct RemoteQuotaResponse {
  std::string reservation_id, code, message;
  std::optional<LlmQuotaStatus> quota;
  bool ok = false;
};

struct QuotaReservation {
  std::optional<std::string> reservation_id;
  LlmQuotaStatus quota;
};

// True when the code begins with "AUTH.", ASCII case ignored.
bool is_auth_code(std::string_view code);
// AUTH.REQUIRED "登录已过期，请在设置页重新登录网站账号后再使用平台 AI。".
AppError platform_ai_login_expired();
// AI_QUOTA.SERVER_UNAVAILABLE "平台 AI 服务暂时不可用，请稍后重试。" with {reason}.
AppError quota_server_unavailable(std::string reason);
// True for AUTH.REQUIRED and for a coded error whose code is an AUTH code.
bool is_auth_failure(const AppError& e);

// One logical call at `path` ("/kovra/ai-quota/status", "/reserve", "/refund").
Result<RemoteQuotaResponse> call_quota_service(const AppState& state, std::string_view path,
                                               std::uint32_t amount,
                                               const std::optional<std::string>& reservation_id);
Result<QuotaReservation> reserve_ai_quota(const AppState& state);
void refund_ai_quota(const AppState& state, const QuotaReservation& reservation);

// "YYYY-MM-DD" of the local day, and the next day's followed by " 00:00".
std::string local_today();
std::string next_reset_at();

}  // namespace kovra::commands
