#include "app/app_error.hpp"

#include <utility>

#include "kovra/text.hpp"

namespace kovra {

AppError AppError::storage(std::string text) {
  return AppError{ErrorKind::Storage, std::move(text), {}, {}, 0, {}};
}
AppError AppError::sidecar_down() { return AppError{ErrorKind::SidecarDown, {}, {}, {}, 0, {}}; }
AppError AppError::rpc_timeout(std::uint64_t millis) {
  return AppError{ErrorKind::RpcTimeout, {}, {}, {}, millis, {}};
}
AppError AppError::invalid_params(std::string text) {
  return AppError{ErrorKind::InvalidParams, std::move(text), {}, {}, 0, {}};
}
AppError AppError::sidecar_error(std::string code, std::string message,
                                 std::optional<nlohmann::json> detail) {
  return AppError{
      ErrorKind::SidecarError, std::move(message), std::move(code), std::move(detail), 0, {}};
}
AppError AppError::task_cancelled(std::string task_id) {
  return AppError{ErrorKind::TaskCancelled, std::move(task_id), {}, {}, 0, {}};
}
AppError AppError::auth_required(std::string text) {
  return AppError{ErrorKind::AuthRequired, std::move(text), {}, {}, 0, {}};
}
AppError AppError::io_error(std::error_code ec) { return io_error(ec, ec.message()); }
AppError AppError::io_error(std::error_code ec, std::string text) {
  return AppError{ErrorKind::Io, std::move(text), {}, {}, 0, ec};
}
AppError AppError::json(std::string text) {
  return AppError{ErrorKind::Json, std::move(text), {}, {}, 0, {}};
}
AppError AppError::internal(std::string text) {
  return AppError{ErrorKind::Internal, std::move(text), {}, {}, 0, {}};
}
AppError AppError::refused(std::string code, std::string text, nlohmann::json detail) {
  return AppError{ErrorKind::Internal, std::move(text), std::move(code), std::move(detail), 0, {}};
}

namespace {

// The code and the shorter tag in front of the display text, one row per kind.
struct KindText {
  std::string_view code;
  std::string_view tag;
};

constexpr KindText kind_text(ErrorKind kind) {
  switch (kind) {
    case ErrorKind::Storage:
      return {"STORAGE.UNKNOWN", "STORAGE"};
    case ErrorKind::SidecarDown:
      return {"RPC.SIDECAR_DOWN", "RPC.SIDECAR_DOWN"};
    case ErrorKind::RpcTimeout:
      return {"RPC.TIMEOUT", "RPC.TIMEOUT"};
    case ErrorKind::InvalidParams:
      return {"RPC.INVALID_PARAMS", "RPC.INVALID_PARAMS"};
    case ErrorKind::SidecarError:
      return {"RPC.SIDECAR_ERROR", "RPC.SIDECAR_ERROR"};
    case ErrorKind::TaskCancelled:
      return {"TASK.CANCELLED", "TASK.CANCELLED"};
    case ErrorKind::AuthRequired:
      return {"AUTH.REQUIRED", "AUTH.REQUIRED"};
    case ErrorKind::Io:
      return {"IO.UNKNOWN", "IO"};
    case ErrorKind::Json:
      return {"JSON.PARSE", "JSON"};
    case ErrorKind::Internal:
      break;
  }
  return {"INTERNAL", "INTERNAL"};
}

// The display text after the tag.
std::string display_body(const AppError& e) {
  switch (e.kind) {
    case ErrorKind::SidecarDown:
      return "sidecar 未就绪";
    case ErrorKind::RpcTimeout:
      return "请求超时: " + std::to_string(e.millis) + "ms";
    case ErrorKind::SidecarError:
      return e.code + ": " + e.text;
    case ErrorKind::TaskCancelled:
      return "task " + e.text + " cancelled";
    default:
      return e.text;
  }
}

}  // namespace

std::string_view error_kind_code(ErrorKind kind) { return kind_text(kind).code; }

std::string app_error_code(const AppError& e) {
  if (e.kind == ErrorKind::SidecarError || (e.kind == ErrorKind::Internal && !e.code.empty()))
    return e.code;
  return std::string(error_kind_code(e.kind));
}

std::string app_error_display(const AppError& e) {
  return "[" + std::string(kind_text(e.kind).tag) + "] " + display_body(e);
}

namespace {

bool starts_with(std::string_view s, std::string_view prefix) {
  return s.substr(0, prefix.size()) == prefix;
}

bool transient_io(const std::error_code& ec) {
  return ec == std::errc::connection_refused || ec == std::errc::connection_reset ||
         ec == std::errc::connection_aborted || ec == std::errc::operation_would_block ||
         ec == std::errc::resource_unavailable_try_again || ec == std::errc::timed_out ||
         ec == std::errc::interrupted;
}

}  // namespace

bool app_error_recoverable(const AppError& e) {
  switch (e.kind) {
    case ErrorKind::SidecarDown:
    case ErrorKind::RpcTimeout:
    case ErrorKind::TaskCancelled:
    case ErrorKind::AuthRequired:
      return true;
    case ErrorKind::Io:
      return transient_io(e.io);
    case ErrorKind::SidecarError:
      return starts_with(e.code, "RPC.") || starts_with(e.code, "TASK.") ||
             compute::equals_ignore_ascii_case(e.code, error_kind_code(ErrorKind::AuthRequired));
    default:
      return false;
  }
}

nlohmann::json app_error_to_json(const AppError& e) {
  nlohmann::json o = nlohmann::json::object();
  o["code"] = app_error_code(e);
  switch (e.kind) {
    case ErrorKind::SidecarError:
    case ErrorKind::AuthRequired:
    case ErrorKind::Internal:
      o["message"] = e.text;
      break;
    default:
      o["message"] = app_error_display(e);
      break;
  }
  if ((e.kind == ErrorKind::SidecarError || e.kind == ErrorKind::Internal) && e.detail)
    o["detail"] = *e.detail;
  o["recoverable"] = app_error_recoverable(e);
  if (e.kind == ErrorKind::AuthRequired) o["suggestion"] = std::string(kAuthSuggestion);
  return o;
}

}  // namespace kovra
