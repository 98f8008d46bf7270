// The sidecar's names for the back end's error constructors, and the texts its logs use.
#include "backend_support/errors.hpp"

namespace kovra::sidecar {
namespace {

// Renders an error value as one line of log text: the kind selects a variant name, and what that
// kind carries follows it. Texts go through JSON string encoding, so quotes and line breaks arrive
// escaped and a message cannot split the line. They must be valid UTF-8, since dump() throws
// otherwise.
std::string quoted(const std::string& s) { return nlohmann::json(s).dump(); }

}  // namespace

std::string debug_text(const AppError& e) {
  switch (e.kind) {
    case ErrorCode::StorageUnknown:
      return "Storage(" + quoted(e.text) + ")";
    case ErrorCode::RpcSidecarDown:
      return "SidecarDown";
    case ErrorCode::RpcTimeout:
      return "RpcTimeout(" + std::to_string(e.millis) + ")";
    case ErrorCode::RpcInvalidParams:
      return "InvalidParams(" + quoted(e.text) + ")";
    case ErrorCode::RpcSidecarError:
      // A missing detail prints as None, so code E1 with text busy gives SidecarError { code:
      // "E1", message: "busy", detail: None }.
      return "SidecarError { code: " + quoted(e.code) + ", message: " + quoted(e.text) +
             ", detail: " + (e.detail ? "Some(" + e.detail->dump() + ")" : std::string("None")) +
             " }";
    case ErrorCode::TaskCancelled:
      return "TaskCancelled(" + quoted(e.text) + ")";
    case ErrorCode::AuthRequired:
      return "AuthRequired(" + quoted(e.text) + ")";
    case ErrorCode::IoUnknown:
      return "Io(" + quoted(e.text) + ")";
    case ErrorCode::JsonParse:
      return "Json(" + quoted(e.text) + ")";
    // Kinds without a case above also print as Internal, so that name alone does not tell the
    // kind.
    default:
      return "Internal(" + quoted(e.text) + ")";
  }
}

}  // namespace kovra::sidecar
