/*
 * Turns an AppError into a bracketed display line, a debug text shaped like a constructor call, or
 * a JSON object. The error's kind decides which fields are read: a timeout uses millis, a sidecar
 * error its code, text and detail. error_object takes its message from display_text for kinds
 * other than SidecarError, so rewording a display line also changes the JSON. The functions keep
 * no state and can be called in any order.
 */
#include "sidecar/errors.hpp"

namespace kovra::sidecar {
namespace {

// Dumping as JSON adds the quotes and escapes inner quotes and line breaks, so the debug text
// stays on one line. dump throws if the text is not valid UTF-8.
std::string quoted(const std::string& s) { return nlohmann::json(s).dump(); }

}  // namespace

std::string display_text(const AppError& e) {
  switch (e.kind) {
    case ErrorKind::Storage:
      return "[STORAGE] " + e.text;
    case ErrorKind::SidecarDown:
      return "[RPC.SIDECAR_DOWN] sidecar 未就绪";
    case ErrorKind::RpcTimeout:
      return "[RPC.TIMEOUT] 请求超时: " + std::to_string(e.millis) + "ms";
    case ErrorKind::InvalidParams:
      return "[RPC.INVALID_PARAMS] " + e.text;
    case ErrorKind::SidecarError:
      return "[RPC.SIDECAR_ERROR] " + e.code + ": " + e.text;
    case ErrorKind::TaskCancelled:
      return "[TASK.CANCELLED] task " + e.text + " cancelled";
    case ErrorKind::AuthRequired:
      return "[AUTH.REQUIRED] " + e.text;
    case ErrorKind::Io:
      return "[IO] " + e.text;
    case ErrorKind::Json:
      return "[JSON] " + e.text;
    case ErrorKind::Internal:
      return "[INTERNAL] " + e.text;
  }
  return "[INTERNAL] " + e.text;
}

std::string debug_text(const AppError& e) {
  switch (e.kind) {
    case ErrorKind::Storage:
      return "Storage(" + quoted(e.text) + ")";
    case ErrorKind::SidecarDown:
      return "SidecarDown";
    case ErrorKind::RpcTimeout:
      return "RpcTimeout(" + std::to_string(e.millis) + ")";
    case ErrorKind::InvalidParams:
      return "InvalidParams(" + quoted(e.text) + ")";
    case ErrorKind::SidecarError:
      return "SidecarError { code: " + quoted(e.code) + ", message: " + quoted(e.text) +
             ", detail: " + (e.detail ? "Some(" + e.detail->dump() + ")" : std::string("None")) +
             " }";
    case ErrorKind::TaskCancelled:
      return "TaskCancelled(" + quoted(e.text) + ")";
    case ErrorKind::AuthRequired:
      return "AuthRequired(" + quoted(e.text) + ")";
    case ErrorKind::Io:
      return "Io(" + quoted(e.text) + ")";
    case ErrorKind::Json:
      return "Json(" + quoted(e.text) + ")";
    case ErrorKind::Internal:
      return "Internal(" + quoted(e.text) + ")";
  }
  return "Internal(" + quoted(e.text) + ")";
}

nlohmann::json error_object(const AppError& e) {
  nlohmann::json o = nlohmann::json::object();
  o["code"] = e.kind == ErrorKind::SidecarError ? e.code : std::string("INTERNAL");
  o["message"] = e.kind == ErrorKind::SidecarError ? e.text : display_text(e);
  if (e.kind == ErrorKind::SidecarError && e.detail) o["detail"] = *e.detail;
  // Only these two kinds are marked recoverable; a SidecarError is not, whatever its code. A
  // timeout with millis 5000 gives code INTERNAL, a message ending in 5000ms, and recoverable
  // true.
  o["recoverable"] = e.kind == ErrorKind::SidecarDown || e.kind == ErrorKind::RpcTimeout;
  return o;
}

}  // namespace kovra::sidecar
