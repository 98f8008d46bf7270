// The error codes the engine's request layer puts on the wire, each spelt out in one place.
#pragma once

#include <string_view>

namespace kovra::engine::rpc {

enum class WireCode {
  ParseError,
  InvalidRequest,
  InvalidParams,
  MethodNotFound,
  Unauthorized,
  Internal
};

constexpr std::string_view wire_code_text(WireCode code) {
  switch (code) {
    case WireCode::ParseError:
      return "RPC.PARSE_ERROR";
    case WireCode::InvalidRequest:
      return "RPC.INVALID_REQUEST";
    case WireCode::InvalidParams:
      return "RPC.INVALID_PARAMS";
    case WireCode::MethodNotFound:
      return "RPC.METHOD_NOT_FOUND";
    case WireCode::Unauthorized:
      return "RPC.UNAUTHORIZED";
    case WireCode::Internal:
      return "INTERNAL";
  }
  return "INTERNAL";
}

}  // namespace kovra::engine::rpc
