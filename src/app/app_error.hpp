// The back end's one error type, its kinds, and how each kind goes to the page: code, display
// text, whether a retry may help, and the command error object built from them.
#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

#include "kovra/error_code.hpp"

namespace kovra {

// The one error value at the command boundary. Plain data: each kind uses the members its
// constructor fills and leaves the others empty.
struct AppError {
  // A code of the shared list: StorageUnknown, RpcSidecarDown, RpcTimeout, RpcInvalidParams,
  // RpcSidecarError (an engine or web-service error under its own `code`), TaskCancelled,
  // AuthRequired, IoUnknown, JsonParse or Internal, each made by its constructor below.
  ErrorCode kind = ErrorCode::Internal;
  std::string text;                      // payload text; the message of an engine error
  std::string code;                      // engine error code, or an internal refusal's own code
  std::optional<nlohmann::json> detail;  // engine error data, or an internal refusal's reason
  std::uint64_t millis = 0;              // RpcTimeout only
  std::error_code io;                    // the underlying I/O error (Io only)

  static AppError storage(std::string text);
  static AppError sidecar_down();
  static AppError rpc_timeout(std::uint64_t millis);
  static AppError invalid_params(std::string text);
  // `code` as the engine or the web service sent it; ours are codes of the list.
  static AppError sidecar_error(std::string code, std::string message,
                                std::optional<nlohmann::json> detail);
  static AppError sidecar_error(ErrorCode code, std::string message,
                                std::optional<nlohmann::json> detail);
  static AppError task_cancelled(std::string task_id);
  static AppError auth_required(std::string text);
  // The text defaults to the operating system's description of the error.
  static AppError io_error(std::error_code ec);
  static AppError io_error(std::error_code ec, std::string text);
  static AppError json(std::string text);
  static AppError internal(std::string text);
  // An internal failure the page tells apart by its own code ("EA_LIBRARY.VIEWPACK_REJECTED")
  // and the reason in its detail, so it can say why in the page's language.
  static AppError refused(ErrorCode code, std::string text, nlohmann::json detail);
};

inline constexpr std::string_view kAuthSuggestion = "请登录网站账号后重试";

// The error's code as the page sees it ("RPC.TIMEOUT", or an engine error's own code).
std::string app_error_code(const AppError& e);
// "[RPC.TIMEOUT] 请求超时: 30000ms" and its siblings.
std::string app_error_display(const AppError& e);
bool app_error_recoverable(const AppError& e);
// The command error object {code, detail?, message, recoverable, suggestion?}.
nlohmann::json app_error_to_json(const AppError& e);

}  // namespace kovra
