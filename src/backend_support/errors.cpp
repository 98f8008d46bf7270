#include "backend_support/errors.hpp"

namespace kovra::sidecar {
namespace {

std::string quoted(const std::string& s) { return nlohmann::json(s).dump(); }

}  // namespace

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

}  // namespace kovra::sidecar
